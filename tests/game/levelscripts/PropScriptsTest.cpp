// Props with their own behaviour: blend-shape animation, a bridge that fills without gaps, a growing
// hole, hit marks on a wall, clocks that follow the frame step, and glass and chests that break open.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/CameraImpulse.h"
#include "engine/tween/Tweens.h"
#include "game/levelscripts/props/BreakProps.h"
#include "game/levelscripts/props/BuildProps.h"
#include "game/levelscripts/props/CameraProps.h"
#include "game/levelscripts/props/OnChangePosition.h"
#include "game/levelscripts/props/ShapeProps.h"
#include "game/levelscripts/props/SimpleProps.h"
#include "tests/game/levelscripts/ScriptScene.h"

namespace game {
namespace {

constexpr float kStep = 0.02f;

struct PropFixture : test::ScriptScene {
    // Rounds to the nearest count because a quotient such as 0.6 / 0.02 can land just under 30 in
    // float, and plain truncation would lose a step.
    void Run(float seconds, float dt = kStep) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) scene->Tick(dt);
    }
    /// A renderer on a one-triangle mesh whose `shapes` blend shapes each lift vertex 0 by 1.
    engine::MeshRenderer* Morphable(const char* name, int shapes) {
        engine::MeshData d;
        d.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        d.indices = {0, 2, 1};
        for (int i = 0; i < shapes; ++i)
            d.blendShapes.push_back({"S" + std::to_string(i), {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}}, {}});
        auto* r = Object(name)->AddComponent<engine::MeshRenderer>();
        r->mesh = std::make_shared<const engine::Mesh>(std::move(d));
        return r;
    }
};

// --- blend shapes --------------------------------------------------------------------------------

TEST_F(PropFixture, FatGrowsByItsSpeedAndCompletesOnceAtFull) {
    // The weight is capped at 100: a speed of 30 goes 30, 60, 90, 100 and needs four calls. The
    // smallest speed shows that completion must accept a sum just short of 100, otherwise it would
    // take one call more.
    struct Case {
        float blendSpeed;
        int callsToFull;
    } cases[] = {{25, 4}, {30, 4}, {100, 1}, {250, 1}, {0.1f, 1000}};  // 0.1 × 1000 in float is 99.999
    for (const Case& c : cases) {
        auto* fat = Morphable("Fat", 1)->Object().AddComponent<Fat>();
        fat->blendSpeed = c.blendSpeed;
        int calls = 0;
        // The limit of 5000 ends the loop with a failed count rather than a hang if the shape
        // never completes.
        while (!fat->Completed() && calls < 5000) {
            fat->AddBlend();
            ++calls;
        }
        EXPECT_EQ(calls, c.callsToFull) << c.blendSpeed;
        EXPECT_FLOAT_EQ(BlendShapeWeightOf(fat->GetComponent<engine::Renderer>(), 0), 100)
            << "never past full";
        fat->AddBlend();
        EXPECT_FLOAT_EQ(BlendShapeWeightOf(fat->GetComponent<engine::Renderer>(), 0), 100);
        scene->DestroyImmediate(&fat->Object());
    }
}

// With no shape to drive there is no weight that could reach full, so even a speed of 100 must not
// report completion.
TEST_F(PropFixture, FatWithoutBlendShapesNeverCompletes) {
    auto* fat = Morphable("Thin", 0)->Object().AddComponent<Fat>();
    fat->blendSpeed = 100;
    fat->AddBlend();
    EXPECT_FALSE(fat->Completed());
}

TEST_F(PropFixture, DragonSweepsEveryShapeUpAndDownWithinTheWeightRange) {
    // The sweeps use random values, so a fixed seed makes each run see the same ones.
    engine::Random::InitState(7);
    auto* r = Morphable("Dragon", 3);
    r->Object().AddComponent<Dragon>();
    float lo[3] = {100, 100, 100}, hi[3] = {0, 0, 0};
    bool fell[3] = {false, false, false};
    for (int f = 0; f < 80; ++f) {  // 1.6 s: each sweep takes at most 0.5 s
        scene->Tick(kStep);
        for (int i = 0; i < 3; ++i) {
            float w = r->GetBlendShapeWeight(i);
            ASSERT_GE(w, 0) << "shape " << i;
            ASSERT_LE(w, 100) << "shape " << i;
            // A low weight counts only after the shape has been near full. The weights start low,
            // so without the first condition the opening frames would already pass as a way back
            // down.
            if (hi[i] > 95 && w < 5) fell[i] = true;
            lo[i] = std::min(lo[i], w);
            hi[i] = std::max(hi[i], w);
        }
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(hi[i], 95) << "shape " << i << " reaches full";
        EXPECT_TRUE(fell[i]) << "shape " << i << " comes back down (yoyo)";
    }
    // The drawn mesh follows the weight: vertex 0 rises by the sum of weights / 100.
    float sum = r->GetBlendShapeWeight(0) + r->GetBlendShapeWeight(1) + r->GetBlendShapeWeight(2);
    // The three vertices lie at y = 0 and each shape lifts only vertex 0, so the top of the bounds
    // is exactly the summed lift.
    EXPECT_NEAR(r->WorldBounds().max.y, sum / 100, 1e-4f);
}

TEST_F(PropFixture, WeightTweensAreInterpolatedAndClampedByTheRenderer) {
    // An ease that overshoots (OutBack) must not push a weight past 100, nor an undershoot below 0.
    struct Case {
        engine::Ease ease;
        float from, to;
        float atHalf;  // expected weight half-way (NaN: only the range is checked)
    } cases[] = {{engine::Ease::Linear, 0, 100, 50},
                 {engine::Ease::Linear, 100, 20, 60},
                 {engine::Ease::OutBack, 0, 100, NAN},
                 {engine::Ease::InBack, 100, 0, NAN}};
    for (const Case& c : cases) {
        auto* r = Morphable("Face", 1);
        r->SetBlendShapeWeight(0, c.from);
        // The tween keeps its getter and setter for later frames, so they capture a checked
        // reference instead of the raw pointer.
        engine::Ref<engine::MeshRenderer> ref(r);
        engine::Tweens::To(
            r->Object(), [ref] { return ref->GetBlendShapeWeight(0); },
            [ref](float w) { ref->SetBlendShapeWeight(0, w); }, c.to, 1.0f)
            .SetEase(c.ease);
        // Sixty frames are 1.2 s, a little longer than the tween, so the last value read is the
        // final one.
        for (int f = 0; f < 60; ++f) {
            scene->Tick(kStep);
            float w = r->GetBlendShapeWeight(0);
            ASSERT_GE(w, 0);
            ASSERT_LE(w, 100);
            // Frame 24 is the 25th tick, 0.5 s into the tween. The tolerance of 1.5 is smaller
            // than one frame's change in either linear case (2 and 1.6), so being a frame early or
            // late is noticed.
            if (f == 24 && !std::isnan(c.atHalf)) {
                EXPECT_NEAR(w, c.atHalf, 1.5f);
            }
        }
        EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), c.to);
        scene->DestroyImmediate(&r->Object());
    }
}

// Only the fraction of the hue counts: 2.5 gives the same cyan as 0.5, and -1/3 wraps up to 2/3,
// blue. Each sixth of the circle is a pure or an evenly mixed colour, which is why the table steps
// by sixths.
TEST(RainbowHue, CyclesRedGreenBlueAndWraps) {
    struct Case {
        float hue;
        glm::vec4 colour;
    } cases[] = {{0, {1, 0, 0, 1}},    {1.0f / 6, {1, 1, 0, 1}},  {1.0f / 3, {0, 1, 0, 1}},
                 {0.5f, {0, 1, 1, 1}}, {2.0f / 3, {0, 0, 1, 1}},  {5.0f / 6, {1, 0, 1, 1}},
                 {1.0f, {1, 0, 0, 1}}, {-1.0f / 3, {0, 0, 1, 1}}, {2.5f, {0, 1, 1, 1}}};
    for (const Case& c : cases) {
        glm::vec4 got = Rainbow::HueColor(c.hue);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], c.colour[i], 1e-4f) << "hue " << c.hue << " channel " << i;
    }
}

// --- the bridge and the hole -------------------------------------------------------------------

TEST_F(PropFixture, BridgeFillsTheFirstEmptySlotSoItNeverHasAGap) {
    // Slots shown at the start ('#') and the shown pattern after each placed brick.
    struct Case {
        const char* start;
        int bricks;
        const char* after;
        int placed;
    } cases[] = {
        {"#....", 2, "###..", 2}, {".....", 5, "#####", 5},
        {"#.#..", 1, "###..", 1},  // a hole left by the designer is filled first
        {"###", 4, "###", 0},      // full: bricks stay where they are
        {"", 1, "", 0},
    };
    for (const Case& c : cases) {
        auto* bridgeObject = Object("Bridge");
        auto* bridge = bridgeObject->AddComponent<xo_63_bridge>();
        // One character per slot, so the empty text builds a bridge with no slots at all.
        std::string start = c.start;
        for (size_t i = 0; i < start.size(); ++i) {
            auto* slot = scene->CreateObject("Slot" + std::to_string(i), &bridgeObject->GetTransform());
            slot->SetActive(start[i] == '#');
            bridge->myBricks.emplace_back(slot);
        }
        int placed = 0;
        std::vector<engine::SceneObject*> bricks;
        for (int b = 0; b < c.bricks; ++b) {
            auto* brick = Object("Brick");
            bricks.push_back(brick);
            // The result says whether a slot was filled. The brick itself must agree: hidden when
            // it was used, still active when there was no room.
            if (bridge->PlaceBrick(*brick)) {
                ++placed;
                EXPECT_FALSE(brick->ActiveSelf()) << "a placed brick disappears";
            } else {
                EXPECT_TRUE(brick->ActiveSelf()) << "a brick with no room stays";
            }
        }
        std::string shown;
        for (auto& slot : bridge->myBricks) shown += slot->ActiveSelf() ? '#' : '.';
        EXPECT_EQ(shown, c.after) << c.start;
        EXPECT_EQ(placed, c.placed) << c.start;
        // Clears the bricks and the bridge, so the next pattern starts without leftovers in the
        // shared scene.
        for (auto* b : bricks) scene->DestroyImmediate(b);
        scene->DestroyImmediate(bridgeObject);
    }
}

TEST_F(PropFixture, FallingBricksBuildTheBridgeInOrderAndItCollapsesOnCue) {
    auto* bridgeObject = Object("Bridge", {0, 0, 0});
    auto* bridge = bridgeObject->AddComponent<xo_63_bridge>();
    auto* slots = scene->CreateObject("Slots", &bridgeObject->GetTransform());
    bridge->bricksParent = engine::Ref<engine::SceneObject>(slots);
    for (int i = 0; i < 4; ++i) {
        auto* slot = scene->CreateObject("Slot" + std::to_string(i), &slots->GetTransform());
        slot->GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
        slot->AddComponent<engine::BoxCollider>()->SetSize({0.9f, 0.4f, 1});
        // Only the first slot is solid at the start, so the bricks have something to land on while
        // the other three are open.
        slot->SetActive(i == 0);
        bridge->myBricks.emplace_back(slot);
    }
    // Three bricks land on the first slot in the same step.
    for (int i = 0; i < 3; ++i) {
        // The bricks are 0.2 wide and start at x = -0.3, 0 and 0.3, all above the first slot,
        // which spans -0.45 to 0.45. Simultaneous landings must still fill three different slots.
        auto* brick = Object("Loose", {-0.3f + 0.3f * i, 0.6f, 0});
        brick->GetTransform().SetLocalScale({0.2f, 0.2f, 0.2f});
        brick->AddComponent<engine::BoxCollider>();
        brick->AddComponent<engine::RigidBody>()->SetVelocity({0, -2, 0});
        brick->AddComponent<xo_63_bricks>();
    }
    Run(0.6f);
    // Four, because the count includes the slot that was already shown before the three bricks
    // landed.
    EXPECT_EQ(bridge->PlacedCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(bridge->myBricks[i]->ActiveSelf()) << "slot " << i;

    bridge->DisenabledBricks();
    Run(0.5f);
    for (auto& slot : bridge->myBricks) {
        // The slots were built with colliders only, so the bodies found here were added by the
        // collapse. Half a second of free fall is more than 1 unit, enough to pass the -0.5 check.
        auto* body = slot->GetComponent<engine::RigidBody>();
        ASSERT_TRUE(body) << slot->Name();
        EXPECT_LT(slot->GetTransform().Position().y, -0.5f) << slot->Name() << " falls";
    }
}

// Each new body multiplies the scale by 1.1, so three give 1.331 although each goes in twice. From
// 4.0 the product 4.4 is cut to 4.3, and a hole that is already larger, 5, is not shrunk to the
// limit.
TEST_F(PropFixture, HoleGrowsTenPercentPerNewBodyUpToItsLimit) {
    struct Case {
        float startScale;
        int bodies;
        int repeats;  // times each body goes in
        float expected;
    } cases[] = {{1, 1, 1, 1.1f}, {1, 3, 2, 1.331f}, {4.0f, 1, 1, 4.3f}, {4.3f, 2, 1, 4.3f}, {5, 1, 1, 5}};
    for (const Case& c : cases) {
        auto* disc = Object("Disc");
        disc->GetTransform().SetLocalScale(glm::vec3(c.startScale));
        auto* gate = Object("Gate");
        gate->AddComponent<engine::BoxCollider>()->SetTrigger(true);
        auto* hole = gate->AddComponent<xo_65_hole>();
        hole->hole = engine::Ref<engine::SceneObject>(disc);
        std::vector<engine::SceneObject*> bodies;
        for (int b = 0; b < c.bodies; ++b) {
            // The bodies wait far above the gate and the scene is not ticked, so the direct calls
            // below are the only entries the hole sees.
            auto* o = Object("Body", {0, 10.0f + b, 0});
            auto* col = o->AddComponent<engine::BoxCollider>();
            o->AddComponent<engine::RigidBody>();
            bodies.push_back(o);
            for (int r = 0; r < c.repeats; ++r) hole->OnTriggerEnter(*col);
        }
        EXPECT_NEAR(disc->GetTransform().LocalScale().x, c.expected, 1e-3f)
            << c.startScale << " x" << c.bodies;
        // Growth must be the same on x and z, or the hole would become an oval.
        EXPECT_NEAR(disc->GetTransform().LocalScale().z / disc->GetTransform().LocalScale().x, 1, 1e-5f);
        for (auto* o : bodies) scene->DestroyImmediate(o);
        scene->DestroyImmediate(gate);
        scene->DestroyImmediate(disc);
    }
}

TEST(GroundCut, SurfaceIsTheOutlineMinusTheHoleAndFacesUp) {
    struct Case {
        glm::vec2 size, centre;
        float radius;
        float expectedRadius;  // after clipping to the outline
    } cases[] = {{{10, 10}, {0, 0}, 1, 1},
                 {{10, 4}, {3, -0.5f}, 1, 1},
                 {{10, 4}, {4.5f, 0}, 1, 0.45f},  // pushed against the edge: smaller, never through it
                 {{6, 6}, {0, 0}, 0, 0}};
    for (const Case& c : cases) {
        engine::MeshData d = OnChangePosition::CutHole(c.size, c.centre, c.radius, 32);
        float area = 0;
        // Half the y part of the cross product is a triangle's area seen from above, and its sign
        // tells which way the triangle faces. Summing it measures the surface and checks the
        // winding together.
        for (size_t t = 0; t < d.indices.size(); t += 3) {
            glm::vec3 a = d.positions[d.indices[t]], b = d.positions[d.indices[t + 1]],
                      e = d.positions[d.indices[t + 2]];
            glm::vec3 n = glm::cross(b - a, e - a);
            EXPECT_GE(n.y, -1e-6f) << "triangle " << t / 3 << " faces down";
            area += 0.5f * n.y;
        }
        // The hole is a polygon with 32 sides, not a true circle. For radius 1 it covers about
        // 3.121 instead of 3.142, a difference larger than the tolerance used below.
        float polygon = 0.5f * 32 * c.expectedRadius * c.expectedRadius * std::sin(2 * 3.14159265f / 32);
        EXPECT_NEAR(area, c.size.x * c.size.y - polygon, 0.02f) << c.centre.x << "," << c.centre.y;
        for (auto& p : d.positions) {
            // Measures from the centre kept at least 0.1 inside the outline, so the check does not
            // depend on a centre placed closer to the edge.
            float r = glm::distance(glm::vec2(p.x, p.z),
                                    glm::clamp(c.centre, -c.size * 0.5f + 0.1f, c.size * 0.5f - 0.1f));
            // The middle of a polygon side is nearer to the centre than its corners by a factor of
            // cos(π / 32), about 0.995, so a vertex lying on a side is still accepted.
            EXPECT_GE(r, c.expectedRadius * std::cos(3.14159265f / 32) - 1e-3f) << "a vertex inside the hole";
            EXPECT_LE(std::abs(p.x), c.size.x / 2 + 1e-4f);
            EXPECT_LE(std::abs(p.z), c.size.y / 2 + 1e-4f);
        }
    }
}

TEST_F(PropFixture, MovedHoleStaysInItsRangeAndRecutsTheGroundOnlyWhenMoved) {
    auto* ground = Object("Ground");
    ground->AddComponent<engine::MeshRenderer>();
    auto* collider = ground->AddComponent<engine::MeshCollider>();
    auto* holeObject = Object("Hole", {0, 0, 0});
    // Inactive until the ground and the limits are set, so the script wakes up with its final
    // values.
    holeObject->SetActive(false);
    auto* hole = holeObject->AddComponent<OnChangePosition>();
    hole->ground = engine::Ref<engine::SceneObject>(ground);
    hole->min = -2;
    hole->max = 2;
    hole->initialScale = 1;
    holeObject->SetActive(true);
    scene->Tick(kStep);
    EXPECT_EQ(hole->Rebuilds(), 1);
    // A convex shape would close over the hole, and bodies could no longer fall through it.
    EXPECT_FALSE(collider->Convex()) << "the ground keeps its hole in physics";
    scene->Tick(kStep);
    EXPECT_EQ(hole->Rebuilds(), 1) << "standing still cuts nothing";
    // Outside the allowed range on purpose: x is brought back to 2, and since that differs from
    // the old position the ground is cut exactly once more.
    holeObject->GetTransform().SetPosition({5, 0, 0});
    scene->Tick(kStep);
    EXPECT_FLOAT_EQ(holeObject->GetTransform().Position().x, 2);
    EXPECT_EQ(hole->Rebuilds(), 2);
    // A body dropped over the hole falls through; one dropped beside it lands.
    auto drop = [&](glm::vec3 at) {
        auto* o = Object("Ball", at);
        o->GetTransform().SetLocalScale(glm::vec3(0.3f));
        o->AddComponent<engine::BoxCollider>();
        o->AddComponent<engine::RigidBody>();
        return o;
    };
    // Dropped at x = 2, where the hole ended up, and not at the 5 that was asked for.
    auto* through = drop({2, 1, 0});
    auto* beside = drop({-3, 1, 0});
    Run(1.0f);
    // Free fall from y = 1 covers nearly 5 units in a second, so a ball that passes the hole is
    // well below -1.
    EXPECT_LT(through->GetTransform().Position().y, -1);
    EXPECT_GT(beside->GetTransform().Position().y, 0);
}

// --- hit marks -----------------------------------------------------------------------------------

TEST_F(PropFixture, WallPaintsDiscsInTheHittingMaterialsColour) {
    struct Material {
        const char* name;
        glm::vec4 mask;
    } materials[] = {{"mat_R", MultiHitColorOnHit::mask_R},
                     {"mat_G", MultiHitColorOnHit::mask_G},
                     {"Props/mat_B", MultiHitColorOnHit::mask_B},
                     {"Enemy_Red", MultiHitColorOnHit::mask_N},
                     {"", MultiHitColorOnHit::mask_N}};
    // The marker counts even behind a path, as in Props/mat_B. A colour word alone, as in
    // Enemy_Red, gives the mask that paints nothing.
    for (const Material& m : materials) EXPECT_EQ(MultiHitColorOnHit::MaskFor(m.name), m.mask) << m.name;

    auto* wallObject = Object("Wall", {0, 0, 5});
    wallObject->SetActive(false);  // fields first, as a template sets them
    // The wall is 4 units wide and has 64 pixels across, so one unit is 16 pixels and the wall's
    // centre falls on pixel (32, 32).
    wallObject->GetTransform().SetLocalScale({4, 4, 1});
    auto* wall = wallObject->AddComponent<MultiHitColorOnHit>();
    wall->textureResolution = 64;
    wall->radius = 3;
    wallObject->SetActive(true);
    // The mask is stored row by row with four bytes per pixel; the first byte is red.
    auto red = [&](int x, int y) { return wall->Mask()[(static_cast<size_t>(y) * 64 + x) * 4]; };
    auto marked = [&] {
        int n = 0;
        // Starts at the fourth byte and steps by four, so a pixel counts as marked by its alpha
        // whatever colour was painted.
        for (size_t i = 3; i < wall->Mask().size(); i += 4) n += wall->Mask()[i] > 0;
        return n;
    };
    ASSERT_EQ(wall->Mask().size(), 64u * 64 * 4);
    EXPECT_EQ(marked(), 0) << "the mask starts cleared";

    wall->Paint({0, 0, 5}, MultiHitColorOnHit::mask_R);  // the centre of the wall
    EXPECT_EQ(red(32, 32), 255);
    // These are the whole-number offsets with dx² + dy² ≤ 9, rim included.
    EXPECT_EQ(marked(), 29) << "a disc of radius 3 covers 29 pixels";
    wall->Paint({1, 1, 5}, MultiHitColorOnHit::mask_N);  // none paints nothing
    EXPECT_EQ(marked(), 29);
    wall->Paint({-2, -2, 5}, MultiHitColorOnHit::mask_G);  // the corner: clipped, no overrun
    EXPECT_EQ(wall->Mask()[1], 255) << "pixel (0, 0) is green";
    // The disc is centred on pixel (0, 0), so only offsets with both parts zero or more survive: 4
    // + 3 + 3 + 1 = 11. Without clipping, negative columns or rows would write outside the mask or
    // into neighbouring rows.
    EXPECT_EQ(marked(), 29 + 11);
    wall->Paint({30, 0, 5}, MultiHitColorOnHit::mask_B);  // off the wall
    EXPECT_EQ(marked(), 29 + 11);
}

// --- clocks --------------------------------------------------------------------------------------

TEST_F(PropFixture, FootstepImpulsesKeepTimeWhateverTheFrameStep) {
    // Each step divides the 0.1 s interval into whole frames, for example 0.1 / 0.02 = 5. Summed
    // floats can end a hair below 0.1, and the impulse must still come on that frame and not on
    // the next.
    struct Case {
        float dt;
        int firstFrame;  // frame of the first impulse (1-based)
    } cases[] = {{0.02f, 5}, {1.0f / 60, 6}, {0.0166667f, 6}, {0.05f, 2}, {0.1f, 1}};
    for (const Case& c : cases) {
        auto* walker = Object("Walker");
        walker->AddComponent<engine::CameraImpulseSource>();
        auto* walk = walker->AddComponent<WalkWithImpluse>();
        walk->_duration = 0.1f;
        int first = 0;
        for (int f = 1; f <= static_cast<int>(std::lround(1.0f / c.dt)); ++f) {
            scene->Tick(c.dt);
            if (!first && walk->Fired() > 0) first = f;
        }
        EXPECT_EQ(first, c.firstFrame) << "dt " << c.dt;
        // Being a frame late each time would also lose beats over the second, so the total checks
        // that lateness does not build up.
        EXPECT_EQ(walk->Fired(), 10) << "ten steps a second at dt " << c.dt;
        scene->DestroyImmediate(walker);
    }
}

// --- breaking open -------------------------------------------------------------------------------

TEST_F(PropFixture, GlassBreaksOnceReleasingItsDebrisForThreeSeconds) {
    auto* glassObject = Object("Glass", {0, 1, 0});
    auto* pane = Object("Pane", {0, 1, 0});
    glassObject->GetTransform().SetParent(&pane->GetTransform(), true);
    auto* glass = glassObject->AddComponent<BreakableGlass>();
    glass->pane = engine::Ref<engine::SceneObject>(pane);
    std::vector<engine::Ref<engine::SceneObject>> pieces;
    for (int i = 0; i < 3; ++i) {
        auto* shard = scene->CreateObject("Shard", &pane->GetTransform());
        shard->GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
        shard->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        auto* body = shard->AddComponent<engine::RigidBody>();
        // The shards are kinematic and hidden until the break, so the speed checked later can only
        // appear once the script has shown and released them.
        body->SetKinematic(true);
        shard->SetActive(false);
        glass->debris.emplace_back(body);
        // Separate references, because the shards begin as children of the pane. They must be
        // detached before the pane is removed or they would vanish with it.
        pieces.emplace_back(shard);
    }
    engine::Ref<engine::SceneObject> paneRef(pane);
    scene->Tick(kStep);
    glass->GlassBroken();
    // Called in the same frame, before the pane has been removed, so the script itself has to
    // remember that it is already broken.
    glass->GlassBroken();  // a second hit changes nothing
    scene->Tick(kStep);
    EXPECT_FALSE(paneRef) << "the pane is removed";
    for (auto& p : pieces) {
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->ActiveInHierarchy());
        EXPECT_LT(p->GetComponent<engine::RigidBody>()->Velocity().z, -7) << "pushed towards the camera";
    }
    // Together with the tick after the break this makes 2.82 s. The next run brings it to 3.12 s,
    // so the two checks lie on either side of the 3 s limit.
    Run(2.8f);
    for (auto& p : pieces) EXPECT_TRUE(p) << "still there before 3 s";
    Run(0.3f);
    for (auto& p : pieces) EXPECT_FALSE(p) << "removed after 3 s";
}

TEST_F(PropFixture, ChestLiftsItsContentWithCollidersOffForAMoment) {
    auto* chestObject = Object("Chest");
    auto* lid = scene->CreateObject("Lid", &chestObject->GetTransform());
    auto* content = scene->CreateObject("Gold", &chestObject->GetTransform());
    auto* collider = content->AddComponent<engine::BoxCollider>();
    auto* chest = chestObject->AddComponent<HitableChest>();
    chest->lid = engine::Ref<engine::SceneObject>(lid);
    chest->content = engine::Ref<engine::SceneObject>(content);
    chest->liftOffset = {0, 1, 0};
    chest->duration = 0.5f;
    // Lets the chest go through its start before it is hit.
    scene->Tick(kStep);
    chest->OnHit();
    scene->Tick(kStep);
    EXPECT_FALSE(collider->Enabled()) << "the content passes through the lid";
    Run(0.2f);
    EXPECT_TRUE(collider->Enabled()) << "and is solid again after 0.2 s";
    Run(0.4f);
    EXPECT_NEAR(content->GetTransform().LocalPosition().y, 1, 1e-3f);
    // A rotation and its negated quaternion are the same orientation, so the absolute dot product
    // is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(lid->GetTransform().LocalRotation(), engine::EulerToQuat({-110, 0, 0}))), 1,
                1e-4f)
        << "the lid stands open";
    chest->OnHit();
    // Longer than a whole lift. A chest that opened again would have raised its content by another
    // unit, to 2.
    Run(0.6f);
    EXPECT_NEAR(content->GetTransform().LocalPosition().y, 1, 1e-3f) << "a chest opens once";
}

TEST_F(PropFixture, PlaceInBoxScattersChildrenInsideItsBoxAndSaysWhenItHasNone) {
    auto* box = Object("Pen", {10, 0, 0});
    auto* collider = box->AddComponent<engine::BoxCollider>();
    collider->SetSize({2, 1, 4});
    // Moves the box up by half its height, so in the world it spans x 9 to 11, y 0 to 1 and z -2
    // to 2. The limits below would fail if the object's position or the collider's centre were
    // ignored.
    collider->SetCenter({0, 0.5f, 0});
    for (int i = 0; i < 20; ++i) scene->CreateObject("Toy", &box->GetTransform());
    auto* place = box->AddComponent<PlaceInBox>();
    place->Execute();
    for (int i = 0; i < 20; ++i) {
        glm::vec3 p = box->GetTransform().GetChild(i)->Position();
        EXPECT_LE(std::abs(p.x - 10), 1.0f);
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 1.0f);
        EXPECT_LE(std::abs(p.z), 2.0f);
    }
    auto* bare = Object("Bare")->AddComponent<PlaceInBox>();
    // Must exist before Execute, since it can only catch messages logged while it is alive.
    engine::LogCapture log;
    bare->Execute();
    EXPECT_TRUE(
        log.Has(engine::LogType::Warning,
                "PlaceInBox on 'Bare': no BoxCollider on the object; the children stay where they are"));
}

}  // namespace
}  // namespace game
