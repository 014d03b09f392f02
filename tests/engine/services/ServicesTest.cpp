/*
 * Tests mesh shattering and cutting, camera shake and follow, haptics and the store review prompt
 * without a renderer or physics. For the mesh tests, a fixture fills MeshBackend with functions
 * that read from and record to a plain component: the services fetch a mesh through it, hand back
 * the pieces, and the tests measure volume, closedness and velocity. The other scene tests build
 * their own SceneFixture and step it with Frame() or Simulate(). The mesh backend, the shatter
 * settings, the haptics switch and the review presenter are shared by the whole program, so the
 * tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/services/CameraImpulse.h"
#include "engine/services/FollowCamera.h"
#include "engine/services/Haptics.h"
#include "engine/services/MeshBackend.h"
#include "engine/services/MeshCutter.h"
#include "engine/services/MeshGeometry.h"
#include "engine/services/MeshShatter.h"
#include "engine/services/ServiceTypes.h"
#include "engine/services/StoreReview.h"
#include "engine/ui/Button.h"
#include "tests/engine/core/SceneFixture.h"
#include "tests/engine/services/TestMeshes.h"

namespace engine {
namespace {

using test::SceneFixture;

// Stands in for a mesh renderer and a rigid body.
struct FakeMesh : Component {
    // The outer surface and the faces made by a cut are kept apart, so that the cut can have its
    // own material. A piece is closed only when both are taken together; `cap` stays null on a
    // mesh that was never cut.
    std::shared_ptr<const MeshData> mesh, cap;
    std::shared_ptr<const Material> capMaterial;
    // Set only by the backend's addBody, together with the velocity, so it tells whether a piece
    // was handed to physics.
    bool hasBody = false;
    glm::vec3 velocity{0};
};

struct MeshServices : ::testing::Test {
    SceneFixture f;
    MeshServices() {
        // A fixed seed makes everything drawn from Random the same on each run.
        Random::InitState(3);
        auto& b = MeshBackend::Current();
        // Returns null for an object without a FakeMesh; this is how the test with the empty
        // object gets its "shows no mesh" case.
        b.meshOf = [](SceneObject& o) -> std::shared_ptr<const MeshData> {
            auto* m = o.GetComponent<FakeMesh>();
            return m ? m->mesh : nullptr;
        };
        // Adds the component to a new piece and reuses the one on a cut target or a pooled
        // fragment, so an object never ends up with two.
        b.show = [](SceneObject& o, SceneObject&, std::shared_ptr<const MeshData> body,
                    std::shared_ptr<const MeshData> cap, std::shared_ptr<const Material> mat) {
            auto* m = o.GetComponent<FakeMesh>();
            if (!m) m = o.AddComponent<FakeMesh>();
            m->mesh = std::move(body);
            m->cap = std::move(cap);
            m->capMaterial = std::move(mat);
        };
        // Uses the component without checking for it, so an object has to go through show before
        // it is given a body.
        b.addBody = [](SceneObject& o, const MeshData&, glm::vec3 v) {
            auto* m = o.GetComponent<FakeMesh>();
            m->hasBody = true;
            m->velocity = v;
        };
    }
    // Replaces the lambdas with a default backend, so tests outside this fixture do not run into
    // the fake one.
    ~MeshServices() override { MeshBackend::Current() = MeshBackend(); }
    SceneObject* Prop(MeshData mesh, glm::vec3 position = glm::vec3(0)) {
        SceneObject* o = f.scene->CreateObject("Vase");
        o->GetTransform().SetPosition(position);
        o->AddComponent<FakeMesh>()->mesh = std::make_shared<MeshData>(std::move(mesh));
        return o;
    }
    // Adds the two parts because neither encloses the piece alone. The figure comes from the mesh
    // data, so the object's scale does not count.
    static float Volume(SceneObject& o) {
        auto* m = o.GetComponent<FakeMesh>();
        return MeshVolume(*m->mesh) + (m->cap ? MeshVolume(*m->cap) : 0);
    }
};

TEST_F(MeshServices, ShatterThrowsTaggedFragmentsOfTheWholeVolumeOutward) {
    SceneObject* vase = Prop(test::Sphere(0.5f), {0, 1, 0});
    float original = MeshVolume(*vase->GetComponent<FakeMesh>()->mesh);
    auto fragments = MeshShatter::Shatter(*vase, 12, 5);
    ASSERT_EQ(fragments.size(), 12u);
    EXPECT_FALSE(vase->ActiveSelf());
    float total = 0;
    for (SceneObject* frag : fragments) {
        EXPECT_TRUE(frag->CompareTag(MeshShatter::kFragmentTag));
        auto* m = frag->GetComponent<FakeMesh>();
        ASSERT_TRUE(m && m->hasBody);
        total += Volume(*frag);
        // The offset from the vase's centre at (0, 1, 0). A positive dot product means the
        // velocity points less than 90 degrees away from straight outward.
        glm::vec3 out = frag->GetTransform().Position() - glm::vec3(0, 1, 0);
        EXPECT_GT(glm::dot(m->velocity, out), 0) << "pushed away from the middle";
        EXPECT_TRUE(IsClosedMesh({m->mesh.get(), m->cap.get()}));
    }
    // Together the fragments must fill the original to within 5 percent: none missing, none
    // overlapping by much.
    EXPECT_NEAR(total, original, original * 0.05f);

    // Fragment counts stay within 8..24.
    EXPECT_EQ(MeshShatter::Shatter(*Prop(test::Box()), 3, 1).size(), 8u);
    EXPECT_EQ(MeshShatter::Shatter(*Prop(test::Box()), 100, 1).size(), 24u);
}

TEST_F(MeshServices, FragmentPoolDeactivatesAllAndReusesItsObjects) {
    MeshShatter::Shatter(*Prop(test::Box()), 10, 1);
    EXPECT_EQ(MeshShatter::ActiveFragments(*f.scene), 10);
    MeshShatter::DeactivateAllFragments();
    EXPECT_EQ(MeshShatter::ActiveFragments(*f.scene), 0);
    // Found after the first shatter, which creates it, and kept for the counts below. Inactive
    // fragments remain its children, so the child count is the size of the pool.
    SceneObject* root = f.scene->Find("ShatterFragments");
    ASSERT_TRUE(root);
    MeshShatter::Shatter(*Prop(test::Box()), 10, 1);
    // Without reuse there would be 20.
    EXPECT_EQ(root->Children().size(), 10u) << "the second shatter reused the pooled fragments";

    // Ten fragments are active at this point and four more shatters ask for 40. That makes 50
    // against a limit of 30, so 20 have to be taken back from earlier shatters.
    MeshShatter::Config().maxFragments = 30;
    for (int i = 0; i < 4; ++i) MeshShatter::Shatter(*Prop(test::Box()), 10, 1);
    EXPECT_EQ(root->Children().size(), 30u) << "beyond the cap the oldest fragments are recycled";
    EXPECT_EQ(MeshShatter::ActiveFragments(*f.scene), 30);
    MeshShatter::Config() = MeshShatter::Settings();
}

TEST_F(MeshServices, ShatteringNothingWarns) {
    LogCapture log;
    SceneObject* empty = f.scene->CreateObject("Empty");
    EXPECT_TRUE(MeshShatter::Shatter(*empty).empty());
    // A target that cannot be shattered stays active; only a successful shatter hides it.
    EXPECT_TRUE(empty->ActiveSelf());
    EXPECT_TRUE(log.Has(LogType::Warning, "MeshShatter.Shatter: 'Empty' shows no mesh; nothing to shatter"));
}

TEST_F(MeshServices, CutterReturnsBothClosedPiecesWithTheTargetFirst) {
    // The box reaches from (0, 0, 0) to (2, 1, 1). Turned by 90 degrees its depth of 1 lies along
    // world x, from 10 to 11, so the plane at 10.5 cuts it in half. The plane is given in world
    // space while the mesh is local, so the cutter has to take rotation and uneven scale into
    // account.
    SceneObject* log = Prop(test::Box(glm::vec3(0), glm::vec3(2, 1, 1)), {10, 0, 0});
    log->GetTransform().SetEulerAngles({0, 90, 0});
    log->GetTransform().SetLocalScale({1, 2, 1});
    float original = MeshVolume(*log->GetComponent<FakeMesh>()->mesh);
    auto cap = std::make_shared<const Material>();
    // World plane x = 10.5 crosses the rotated, scaled log half a unit into its depth.
    auto pieces = MeshCutter::Cut(*log, {10.5f, 0, 0}, {1, 0, 0}, cap);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], log);
    // The new piece takes the target's name and scale; its mesh is in the same local space, so
    // another scale would change its size.
    EXPECT_EQ(pieces[1]->Name(), "Vase");
    EXPECT_EQ(pieces[1]->GetTransform().LocalScale(), glm::vec3(1, 2, 1));
    float total = 0;
    for (SceneObject* p : pieces) {
        auto* m = p->GetComponent<FakeMesh>();
        EXPECT_EQ(m->capMaterial, cap);
        EXPECT_TRUE(IsClosedMesh({m->mesh.get(), m->cap.get()}));
        total += Volume(*p);
    }
    EXPECT_NEAR(total, original, original * 0.01f);
    // The normal points along +X, so the target keeps the half with the larger x, and the other
    // half goes to the new object.
    EXPECT_NEAR(Volume(*log), original / 2, 1e-4f) << "the front side stays on the target";

    // The plane misses the log, so the result holds just the target, with no second piece.
    auto missed = MeshCutter::Cut(*log, {50, 0, 0}, {1, 0, 0}, cap);
    EXPECT_EQ(missed, std::vector<SceneObject*>{log});

    SceneObject* whole = Prop(test::Box());
    // With keepTarget the target still comes first but is left whole, and the two halves follow as
    // new objects. The unit box is cut at y = 0, and the halves together make up its volume of 1.
    auto kept = MeshCutter::Cut(*whole, {0, 0, 0}, {0, 1, 0}, cap, /*keepTarget=*/true);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_NEAR(Volume(*whole), 1, 1e-5f) << "kept unchanged";
    EXPECT_NEAR(Volume(*kept[1]) + Volume(*kept[2]), 1, 1e-4f);
}

TEST(CameraImpulse, ShakesListenersInReachAndSettles) {
    SceneFixture f;
    auto* source = f.scene->CreateObject("Bomb")->AddComponent<CameraImpulseSource>();
    // The camera is about 8.2 units from the source: outside the impact radius of 5, but within 5
    // + 5 = 10. The second listener, at 50, is far out of reach.
    source->impactRadius = 5;
    source->dissipationDistance = 5;
    SceneObject* cam = f.scene->CreateObject("Camera");
    cam->GetTransform().SetPosition({0, 2, -8});
    cam->AddComponent<CameraImpulseListener>();
    SceneObject* far = f.scene->CreateObject("Far");
    far->GetTransform().SetPosition({0, 0, 50});
    far->AddComponent<CameraImpulseListener>();
    f.Frame();
    Time::SetTimeScale(0);  // impulses run on real time
    source->GenerateImpulseWithForce(3);
    float moved = 0;
    for (int i = 0; i < 6; ++i) {
        f.Frame();
        // Keeps the largest offset over several frames, since a shake may pass through its rest
        // position in any single one.
        moved = std::max(moved, glm::length(cam->GetTransform().Position() - glm::vec3(0, 2, -8)));
    }
    EXPECT_GT(moved, 0.01f);
    EXPECT_EQ(far->GetTransform().Position(), glm::vec3(0, 0, 50)) << "beyond the dissipation distance";
    cam->GetTransform().SetPosition({1, 2, -8});  // someone else moves the camera mid-shake
    f.Simulate(0.3f);
    // When the shake ends the camera must be where it was moved to, not back at its old place. The
    // listener therefore has to take away only its own offset instead of restoring a saved
    // position.
    EXPECT_NEAR(glm::length(cam->GetTransform().Position() - glm::vec3(1, 2, -8)), 0, 1e-5f);
    // A finished impulse is also dropped by the system.
    EXPECT_EQ(f.scene->GetSystem<CameraImpulseSystem>().ActiveCount(), 0u);
}

TEST(FollowCamera, FollowsZoomsAndStopsWhenDisabled) {
    SceneFixture f;
    SceneObject* hand = f.scene->CreateObject("Hand");
    SceneObject* cam = f.scene->CreateObject("Main Camera");
    auto* rig = f.scene->CreateObject("Rig")->AddComponent<FollowCamera>();
    rig->follow = Ref<SceneObject>(hand);
    rig->camera = Ref<SceneObject>(cam);
    rig->followOffset = {0, 1, -5};
    auto* lens = cam->AddComponent<Camera>();
    hand->GetTransform().SetPosition({2, 0, 0});
    f.Frame();
    // The hand at (2, 0, 0) plus the offset (0, 1, -5).
    EXPECT_EQ(cam->GetTransform().Position(), glm::vec3(2, 1, -5));
    rig->SetEnabled(false);
    hand->GetTransform().SetPosition({4, 0, 0});
    f.Frame();
    EXPECT_EQ(cam->GetTransform().Position(), glm::vec3(2, 1, -5))
        << "a disabled rig leaves the camera alone";
    rig->SetEnabled(true);
    // Time stands still from here on, so the zoom of 0.2 seconds can finish within the simulated
    // 0.3 only on real time. Meanwhile the undamped rig brings the camera to the hand at x = 4,
    // the starting point for the damping checks.
    Time::SetTimeScale(0);
    rig->Zoom(10, 0.2f);
    f.Simulate(0.3f);
    EXPECT_FLOAT_EQ(rig->fieldOfView, 10) << "zooms on real time";
    EXPECT_FLOAT_EQ(lens->fieldOfView, 10) << "the camera takes the rig's field of view";
    rig->damping = 1;
    hand->GetTransform().SetPosition({10, 0, 0});
    f.Frame();
    EXPECT_FLOAT_EQ(cam->GetTransform().Position().x, 4) << "a damped rig holds still while paused";
    Time::SetTimeScale(1);
    f.Frame();
    float x = cam->GetTransform().Position().x;
    // With time running again, one frame moves the camera from 4 towards the hand at 10 without
    // reaching it.
    EXPECT_GT(x, 4);
    EXPECT_LT(x, 10) << "damped: part of the way";
    LogCapture log;
    rig->Zoom(-5);
    EXPECT_TRUE(log.HasContaining(LogType::Error, "FollowCamera.Zoom: refused a field of view of -5"));
}

TEST(ServiceTypes, TemplatesWireTheCameraRigAndImpulses) {
    SceneFixture f;
    // Both registrations have to come before Instantiate(), which looks up the component types
    // named in the JSON.
    RegisterAssetTypes();
    RegisterServiceTypes();
    // The rig refers to its siblings by name. Instantiation must turn these references into the
    // objects created for this copy, which the pointer comparison below checks for the hand.
    Template t{"Templates/Rig", nlohmann::json::parse(R"({"name": "Player", "children": [
        {"name": "Hand"}, {"name": "Main Camera", "components": [{"type": "CameraImpulseListener", "gain": 2}]},
        {"name": "Rig", "components": [{"type": "FollowCamera", "follow": {"ref": "Hand"}, "camera": {"ref": "Main Camera"},
                                        "followOffset": [0, 1, -4], "damping": 0.5, "fieldOfView": 50}]},
        {"name": "Bomb", "components": [{"type": "CameraImpulseSource", "duration": 0.3, "defaultVelocity": [0, 0, 1]}]}]})")};
    SceneObject* player = Templates::Instantiate(t);
    ASSERT_TRUE(player);
    auto* rig = player->GetTransform().Find("Rig")->Object().GetComponent<FollowCamera>();
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->follow.Get(), &player->GetTransform().Find("Hand")->Object());
    EXPECT_EQ(rig->fieldOfView, 50);
    EXPECT_EQ(rig->followOffset, glm::vec3(0, 1, -4));
    auto* source = player->GetTransform().Find("Bomb")->Object().GetComponent<CameraImpulseSource>();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->defaultVelocity, glm::vec3(0, 0, 1));
    EXPECT_EQ(
        player->GetTransform().Find("Main Camera")->Object().GetComponent<CameraImpulseListener>()->gain, 2);
    // Looks the method up by name in the type information and calls it without arguments, the way
    // data-driven events do.
    const MethodInfo* m = source->Type()->FindMethod("GenerateImpulse");
    ASSERT_TRUE(m) << "level events can fire the impulse";
    m->invoke(*source, {});
    EXPECT_EQ(f.scene->GetSystem<CameraImpulseSystem>().ActiveCount(), 1u);
}

TEST(Haptics, EmphasisIsLoggedAndClamped) {
    LogCapture log;
    int before = Haptics::PlayedCount();
    Haptics::PlayEmphasis(0.2f, 0);
    EXPECT_TRUE(log.Has(LogType::Log, "Haptics: emphasis amplitude=0.20 frequency=0.00"));
    // Values outside 0 to 1 are clamped: 3 becomes 1 and -1 becomes 0.
    Haptics::PlayEmphasis(3, -1);
    EXPECT_EQ(Haptics::Last().amplitude, 1);
    EXPECT_EQ(Haptics::Last().frequency, 0);
    // Not a number cannot be clamped, so the request is dropped. The count stays at the two valid
    // calls.
    Haptics::PlayEmphasis(std::nanf(""), 0);
    EXPECT_EQ(Haptics::PlayedCount(), before + 2);
    Haptics::SetEnabled(false);
    // Requests made while haptics are off are not counted either.
    Haptics::PlayEmphasis(0.5f, 0.5f);
    EXPECT_EQ(Haptics::PlayedCount(), before + 2);
    Haptics::SetEnabled(true);
}

// Carries no data; it only gives the coroutines a component to run on.
struct Host : Component {};

TEST(StoreReview, FinishesWhenThePromptCloses) {
    SceneFixture f;
    auto* host = f.scene->CreateObject("Kit")->AddComponent<Host>();
    bool done = false;
    // `done` turns true once the review request has finished. The coroutine reads its captures
    // from the lambda object, so `run` has to stay alive as long as a started routine may still
    // resume.
    auto run = [&]() -> Routine {
        co_yield StoreReview::CoRequestReview();
        done = true;
    };
    bool wasHeadless = App::IsHeadless();
    App::SetHeadless(true);
    host->StartCoroutine(run());
    // Checked without stepping a frame: the routine runs to its end inside StartCoroutine().
    EXPECT_TRUE(done) << "headless: no prompt, done at once";

    App::SetHeadless(false);
    std::function<void()> close;
    // The presenter stores the callback instead of calling it, so the test decides when the prompt
    // closes.
    StoreReview::SetPresenter([&](std::function<void()> c) { close = std::move(c); });
    done = false;
    host->StartCoroutine(run());
    f.Simulate(0.2f);
    EXPECT_FALSE(done);
    EXPECT_TRUE(StoreReview::PromptOpen());
    // The callback only closes the prompt; the waiting routine goes on in the next frame, hence
    // the Frame() before the check.
    close();
    f.Frame();
    EXPECT_TRUE(done);
    StoreReview::SetPresenter(nullptr);

    // Windowed without a presenter: the built-in overlay, closed by its button.
    done = false;
    host->StartCoroutine(run());
    f.Frame();
    SceneObject* prompt = f.scene->Find("StoreReviewPrompt");
    ASSERT_TRUE(prompt);
    EXPECT_FALSE(done);
    Transform* closeButton = prompt->GetTransform().Find("Panel/Close");
    ASSERT_TRUE(closeButton);
    // Fires the button's event directly, standing in for a tap. The next frame must both finish
    // the routine and remove the overlay.
    closeButton->Object().GetComponent<Button>()->onClick.Invoke();
    f.Frame();
    EXPECT_TRUE(done);
    EXPECT_FALSE(f.scene->Find("StoreReviewPrompt")) << "the overlay goes with the prompt";
    App::SetHeadless(wasHeadless);
}

}  // namespace
}  // namespace engine
