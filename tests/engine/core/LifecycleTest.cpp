/*
 * Checks when a scene calls the hooks of its components, and how active state, destruction and
 * exceptions change that. A SceneFixture steps the scene frame by frame while Recorder components
 * append the hooks they receive to a Timeline, which the test compares with an expected list or
 * searches. AddComponent, SetActive and Frame can all add entries, so a test clears the list when
 * it wants to compare just the calls of the next step. Locals are destroyed in reverse order,
 * which is why a Timeline is declared before its fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using test::SceneFixture;

// Records every lifecycle call as "name:Hook", in one timeline shared by all recorders.
struct Timeline {
    // In call order across all recorders, so comparing the whole vector checks the order as well
    // as the presence of calls.
    std::vector<std::string> calls;
    bool Contains(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

// Holds the Timeline by reference, so the Timeline must live until the component has reported its
// OnDestroy.
class Recorder : public Component {
  public:
    Recorder(Timeline& t, std::string n) : timeline(t), name(std::move(n)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void Update() override {
        // Recorded before the callback runs, so an onUpdate that throws or destroys something
        // still leaves its Update entry.
        Add("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void Add(const char* hook) { timeline.calls.push_back(name + ":" + hook); }
    Timeline& timeline;
    std::string name;
    // Optional; an empty function is skipped. It lets a test act in the middle of the update pass.
    std::function<void()> onUpdate;
};

TEST(Lifecycle, FrameOrderFromCreationToDestroy) {
    Timeline t;  // outlives the scene, which reports OnDestroy into it
    SceneFixture f;
    SceneObject* o = f.scene->CreateObject("A");
    o->AddComponent<Recorder>(t, "A");
    // No frame has run yet: Awake and OnEnable happen inside AddComponent, while Start waits for
    // the first frame.
    EXPECT_EQ(t.calls, (std::vector<std::string>{"A:Awake", "A:OnEnable"}));
    t.calls.clear();
    f.Frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(t.calls, (std::vector<std::string>{"A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate"}));
    t.calls.clear();
    f.scene->Destroy(o);
    EXPECT_TRUE(t.calls.empty()) << "destroy is deferred to the end of the frame";
    // A frame of zero length adds no fixed step but still reaches the end of the frame, where the
    // pending destroy is carried out.
    f.Frame(0.0f);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"A:OnDisable", "A:OnDestroy"}))
        << "an object being destroyed gets no further updates";
}

TEST(Lifecycle, InactiveObjectAwakesOnlyWhenActivated) {
    Timeline t;  // outlives the scene, which reports OnDestroy into it
    SceneFixture f;
    SceneObject* parent = f.scene->CreateObject("P");
    parent->SetActive(false);
    // The child's own flag stays on; it is inactive solely through its parent.
    SceneObject* child = f.scene->CreateObject("C", &parent->GetTransform());
    child->AddComponent<Recorder>(t, "C");
    f.Frame();
    EXPECT_TRUE(t.calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"C:Awake", "C:OnEnable"}));
    // One more off and on cycle: Awake stays at 1, OnEnable goes from 1 to 2, and OnDisable is
    // called once.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(t.Count("C:Awake"), 1);
    EXPECT_EQ(t.Count("C:OnEnable"), 2);
    EXPECT_EQ(t.Count("C:OnDisable"), 1);
}

TEST(Lifecycle, ActiveInHierarchyFollowsAncestorsReparentingAndNewChildren) {
    Timeline t;
    SceneFixture f;
    auto make = [&](const char* name, SceneObject* parent) {
        SceneObject* o = f.scene->CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        o->AddComponent<Recorder>(t, name);
        return o;
    };
    SceneObject* a = make("A", nullptr);
    SceneObject* b = make("B", a);
    SceneObject* c = make("C", b);
    // D carries no Recorder, so switching it adds entries for the objects below it but none of its
    // own.
    SceneObject* d = f.scene->CreateObject("D");
    d->SetActive(false);
    SceneObject* e = make("E", d);
    // One digit per object in the order A, B, C, D, E, so "11100" means that D and E are inactive.
    auto active = [&] {
        std::string s;
        for (SceneObject* o : {a, b, c, d, e}) s += o->ActiveInHierarchy() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(active(), "11100");
    a->SetActive(false);
    EXPECT_EQ(active(), "00000");
    // C moves from one inactive branch to another, so its state must not change on the way.
    c->GetTransform().SetParent(&e->GetTransform());
    EXPECT_EQ(active(), "00000");
    t.calls.clear();
    d->SetActive(true);
    EXPECT_EQ(active(), "00111");
    // E was created under the inactive D and wakes here for the first time. C already woke under
    // A, so it gets OnEnable without a second Awake.
    EXPECT_EQ(t.calls, (std::vector<std::string>{"E:Awake", "E:OnEnable", "C:OnEnable"}));
    // B is switched off while A already keeps it inactive. Its own flag must be remembered, so
    // that switching A on leaves B off.
    b->SetActive(false);
    a->SetActive(true);
    EXPECT_EQ(active(), "10111");
    EXPECT_FALSE(make("F", b)->ActiveInHierarchy());
    EXPECT_TRUE(make("G", e)->ActiveInHierarchy());
    c->GetTransform().SetParent(&b->GetTransform());
    EXPECT_EQ(active(), "10011");
    // The list was cleared before C was enabled under E, so this entry can come only from the move
    // below the inactive B.
    EXPECT_TRUE(t.Contains("C:OnDisable"));
}

// The new active state must reach the whole subtree before the first Awake runs, or a parent's
// Awake would see its child as still inactive.
TEST(Lifecycle, AwakeSeesTheWholeSubtreeActive) {
    SceneFixture f;
    SceneObject* parent = f.scene->CreateObject("P");
    parent->SetActive(false);
    SceneObject* child = f.scene->CreateObject("C", &parent->GetTransform());
    struct Peek : Component {
        SceneObject* child = nullptr;
        bool childActive = false;
        void Awake() override { childActive = child->ActiveInHierarchy(); }
    };
    Peek* peek = parent->AddComponent<Peek>();
    // Can be set after AddComponent because the parent is inactive: Awake, which dereferences the
    // pointer, waits for SetActive below.
    peek->child = child;
    parent->SetActive(true);
    EXPECT_TRUE(peek->childActive);
}

TEST(Lifecycle, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
    Timeline t;  // outlives the scene, which reports OnDestroy into it
    SceneFixture f;
    auto* r = f.scene->CreateObject("A")->AddComponent<Recorder>(t, "A");
    // Awake has already run inside AddComponent. Disabling before the first frame holds back
    // Start, which must then come once the component is enabled again.
    r->SetEnabled(false);
    f.Frame();
    EXPECT_FALSE(t.Contains("A:Update"));
    EXPECT_FALSE(t.Contains("A:Start"));
    r->SetEnabled(true);
    f.Frame();
    EXPECT_TRUE(t.Contains("A:Start"));
    EXPECT_TRUE(t.Contains("A:Update"));
}

TEST(Lifecycle, DestroyDuringUpdateKeepsFrameGoingAndRefReadsNullAfter) {
    Timeline t;  // outlives the scene, which reports OnDestroy into it
    SceneFixture f;
    auto* a = f.scene->CreateObject("A")->AddComponent<Recorder>(t, "A");
    auto* b = f.scene->CreateObject("B")->AddComponent<Recorder>(t, "B");
    // Taken while B is alive. After the frame the raw pointer b dangles, so the checks go through
    // the two Refs.
    Ref<Recorder> refB(b);
    Ref<SceneObject> objB(&b->Object());
    // Runs in A's Update, before B has had its own in the same frame. B is marked at once and
    // removed at the end of the frame.
    a->onUpdate = [&] { f.scene->Destroy(&b->Object()); };
    f.Frame();
    EXPECT_FALSE(t.Contains("B:Update")) << "an object being destroyed gets no further callbacks";
    EXPECT_TRUE(t.Contains("B:OnDestroy"));
    EXPECT_FALSE(refB);
    EXPECT_FALSE(objB);
    EXPECT_EQ(f.scene->Roots().size(), 1u);
}

TEST(Lifecycle, DestroyingParentDestroysChildrenAndTheirRefs) {
    SceneFixture f;
    SceneObject* p = f.scene->CreateObject("P");
    SceneObject* c = f.scene->CreateObject("C", &p->GetTransform());
    Ref<SceneObject> child(c);
    f.scene->Destroy(p);
    EXPECT_TRUE(child) << "still readable until the end of the frame";
    // The mark reaches the children inside Destroy, although the objects are removed later.
    EXPECT_TRUE(child->IsDestroying());
    f.Frame();
    EXPECT_FALSE(child);
}

TEST(Lifecycle, ExceptionInCallbackIsLoggedAndFrameGoesOn) {
    Timeline t;  // outlives the scene, which reports OnDestroy into it
    SceneFixture f;
    auto* a = f.scene->CreateObject("A")->AddComponent<Recorder>(t, "A");
    f.scene->CreateObject("B")->AddComponent<Recorder>(t, "B");
    a->onUpdate = [] { throw std::runtime_error("boom"); };
    // Has to exist before the frame runs in order to catch the entry.
    LogCapture log;
    Log::SetEchoToStderr(false);
    f.Frame();
    Log::SetEchoToStderr(true);
    EXPECT_TRUE(log.Has(LogType::Exception, "boom"));
    // Reads the last entry, so nothing may be logged after the exception. Its stack text has to
    // name the hook that threw.
    EXPECT_NE(log.Entries().back().stackText.find("Update"), std::string::npos);
    EXPECT_TRUE(t.Contains("B:Update"));
    // The exception ends just that one call; the same component still gets its later hooks in the
    // same frame.
    EXPECT_TRUE(t.Contains("A:LateUpdate"));
}

TEST(Lifecycle, FixedStepsFollowScaledTime) {
    struct Case {
        float timeScale;
        float frame;
        int frames;
        int expectedSteps;
    };
    // Steps are scaled time divided by 0.02 s: 60 frames of 1/60 s make 1 s and 50 steps, and 100
    // frames of 0.02 s at scale 0.1 make 0.2 s and 10 steps. The capped frame gives 0.333 / 0.02 =
    // 16.7, of which 16 whole steps run.
    for (Case c : {Case{1, 0.02f, 10, 10}, Case{1, 1 / 60.f, 60, 50}, Case{0.1f, 0.02f, 100, 10},
                   Case{0, 0.02f, 50, 0}, Case{1, 1.0f, 1, 16}}) {  // 1 s frame capped to 1/3 s
        Timeline t;
        SceneFixture f;
        f.scene->CreateObject("A")->AddComponent<Recorder>(t, "A");
        // Set after the fixture is built, because its constructor resets Time. Its destructor
        // resets it again, so the scale does not leak into the next case.
        Time::SetTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) f.Frame(c.frame);
        EXPECT_EQ(t.Count("A:FixedUpdate"), c.expectedSteps)
            << "scale " << c.timeScale << " frame " << c.frame;
    }
}

TEST(Lifecycle, ComponentQueries) {
    Timeline t;  // outlives the scene, which reports OnDestroy into it
    SceneFixture f;
    SceneObject* root = f.scene->CreateObject("Root");
    SceneObject* mid = f.scene->CreateObject("Mid", &root->GetTransform());
    SceneObject* leaf = f.scene->CreateObject("Leaf", &mid->GetTransform());
    leaf->AddComponent<Recorder>(t, "Leaf");
    mid->SetActive(false);
    // The search skips inactive objects unless true is passed. Leaf's own flag is on, but Mid
    // makes it inactive.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 1u);
    mid->SetActive(true);
    EXPECT_EQ(f.scene->FindObjectsOfType<Recorder>().size(), 1u);
    // The search upwards begins at the object itself, so Leaf finds its own component.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), leaf->GetComponent<Recorder>());
    EXPECT_EQ(f.scene->Find("Root/Mid/Leaf"), leaf);
    EXPECT_EQ(f.scene->Find("Root/Nope"), nullptr);
}

}  // namespace
}  // namespace engine
