// 100 humanoid ragdolls (11 capsule and box bodies, 10 character joints each) dropped on a plane,
// 300 steps of 0.02 s: our physics layer against the same world built directly on Bullet.
// BM_OursVersusRawBullet runs both in one process and reports both rates and their ratio.

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <ctime>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

using namespace engine;

constexpr int kRagdolls = 100;
constexpr int kSteps = 300;
constexpr float kDt = 0.02f;

// One row of the ragdoll table that both worlds are built from. The parent is a row index, or -1
// for the root, and must come before its children, because the builders look it up in an array
// they are still filling.
struct Part {
    const char* name;
    int parent;
    glm::vec3 position;  // standing pose, ragdoll space
    bool box;
    // A capsule's height includes both round ends. Its axis is 0 for X or 1 for Y, kept as a float
    // and cast back to int.
    glm::vec3 size;  // box: edge lengths; capsule: radius, height, axis
    float mass;
    // The builders subtract position to get the joint point relative to the body. That needs no
    // rotation because the parts share one orientation in the standing pose.
    glm::vec3 anchor;  // joint point with the parent, ragdoll space
    glm::vec3 twist, swing;
};

// Both builders use a literal 11 for their arrays and loops, so a row added or removed here means
// changing those too.
const Part kParts[] = {
    {"Pelvis", -1, {0, 1.0f, 0}, true, {0.35f, 0.2f, 0.2f}, 3, {}, {}, {}},
    {"Chest", 0, {0, 1.35f, 0}, true, {0.4f, 0.4f, 0.22f}, 3, {0, 1.12f, 0}, {0, 1, 0}, {1, 0, 0}},
    {"Head", 1, {0, 1.72f, 0}, false, {0.12f, 0.3f, 1}, 1, {0, 1.56f, 0}, {0, 1, 0}, {1, 0, 0}},
    {"UpperArmL",
     1,
     {-0.37f, 1.45f, 0},
     false,
     {0.06f, 0.32f, 0},
     1,
     {-0.2f, 1.45f, 0},
     {1, 0, 0},
     {0, 0, 1}},
    {"ForearmL",
     3,
     {-0.69f, 1.45f, 0},
     false,
     {0.05f, 0.3f, 0},
     0.8f,
     {-0.53f, 1.45f, 0},
     {1, 0, 0},
     {0, 0, 1}},
    {"UpperArmR", 1, {0.37f, 1.45f, 0}, false, {0.06f, 0.32f, 0}, 1, {0.2f, 1.45f, 0}, {1, 0, 0}, {0, 0, 1}},
    {"ForearmR",
     5,
     {0.69f, 1.45f, 0},
     false,
     {0.05f, 0.3f, 0},
     0.8f,
     {0.53f, 1.45f, 0},
     {1, 0, 0},
     {0, 0, 1}},
    {"ThighL", 0, {-0.1f, 0.67f, 0}, false, {0.08f, 0.45f, 1}, 2, {-0.1f, 0.9f, 0}, {0, 1, 0}, {1, 0, 0}},
    {"ShinL", 7, {-0.1f, 0.22f, 0}, false, {0.07f, 0.42f, 1}, 1.5f, {-0.1f, 0.44f, 0}, {0, 1, 0}, {1, 0, 0}},
    {"ThighR", 0, {0.1f, 0.67f, 0}, false, {0.08f, 0.45f, 1}, 2, {0.1f, 0.9f, 0}, {0, 1, 0}, {1, 0, 0}},
    {"ShinR", 9, {0.1f, 0.22f, 0}, false, {0.07f, 0.42f, 1}, 1.5f, {0.1f, 0.44f, 0}, {0, 1, 0}, {1, 0, 0}},
};
// Degrees, used on both sides of zero: twist runs from -20 to 20. RawWorld converts them to
// radians for Bullet.
constexpr float kTwist = 20, kSwing1 = 30, kSwing2 = 30;

/// Where ragdoll `i` stands: a 10 x 10 grid, lifted and tilted so each one topples differently.
void Placement(int i, glm::vec3& position, glm::quat& rotation) {
    // The remainder picks the column and the integer division the row; subtracting 11.25 centres
    // the 22.5 wide grid. Ragdoll 37 is in column 7, row 3, so x = 6.25 and z = -3.75.
    position = glm::vec3((i % 10) * 2.5f - 11.25f, 0.3f, (i / 10) * 2.5f - 11.25f);
    // Ragdoll 37 gets the angles 20, 289 and 0. They depend on the index alone, so both worlds and
    // repeated runs start from identical poses.
    rotation = EulerToQuat(glm::vec3(10.0f + (i % 7) * 5.0f, (i * 37) % 360, (i % 5) * 4.0f - 8.0f));
}

// --- our layer -------------------------------------------------------------------------------------

struct OurWorld {
    // The world pointer below is borrowed from this scene, so Step must not be called once the
    // scene is reset.
    std::unique_ptr<Scene> scene;
    PhysicsWorld* world = nullptr;

    OurWorld() {
        Time::Reset();
        PhysicsSettings::Instance().Reset();
        scene = std::make_unique<Scene>("Bench");
        world = &scene->GetSystem<PhysicsWorld>();
        SceneObject* ground = scene->CreateObject("Ground");
        ground->GetTransform().SetPosition(glm::vec3(0, -0.5f, 0));
        // Full edge lengths: a slab 1 thick centred at -0.5 has its top at y = 0. RawWorld gives
        // Bullet the halves of the same numbers.
        ground->AddComponent<BoxCollider>()->SetSize(glm::vec3(100, 1, 100));
        for (int r = 0; r < kRagdolls; ++r) {
            glm::vec3 at;
            glm::quat turn;
            Placement(r, at, turn);
            SceneObject* root = scene->CreateObject("Ragdoll" + std::to_string(r));
            root->GetTransform().SetPositionAndRotation(at, turn);
            SceneObject* parts[11];
            for (int i = 0; i < 11; ++i) {
                const Part& p = kParts[i];
                Transform* parent = p.parent < 0 ? &root->GetTransform() : &parts[p.parent]->GetTransform();
                SceneObject* o = scene->CreateObject(p.name, parent);
                // The pose is set in world space, so nesting the part under its parent does not
                // shift it. RawWorld uses the same expression.
                o->GetTransform().SetPositionAndRotation(at + turn * p.position, turn);
                if (p.box) {
                    o->AddComponent<BoxCollider>()->SetSize(p.size);
                } else {
                    auto* c = o->AddComponent<CapsuleCollider>();
                    c->SetRadius(p.size.x);
                    c->SetHeight(p.size.y);
                    c->SetDirection(static_cast<int>(p.size.z));
                }
                o->AddComponent<RigidBody>()->SetMass(p.mass);
                if (p.parent >= 0) {
                    auto* j = o->AddComponent<CharacterJoint>();
                    j->SetConnectedBody(parts[p.parent]->GetComponent<RigidBody>());
                    // Relative to this part: the left forearm's elbow is at -0.53 + 0.69 = 0.16
                    // along x.
                    j->SetAnchor(p.anchor - p.position);
                    j->SetAxis(p.twist);
                    j->SetSwingAxis(p.swing);
                    j->SetLowTwistLimit({-kTwist});
                    j->SetHighTwistLimit({kTwist});
                    j->SetSwing1Limit({kSwing1});
                    j->SetSwing2Limit({kSwing2});
                }
                parts[i] = o;
            }
        }
        // RawWorld's constructor also takes one step, so both worlds enter the timed loop equally
        // far into the fall.
        world->Step(kDt);  // builds the Bullet side
    }
    void Step() { world->Step(kDt); }
};

// --- raw Bullet ------------------------------------------------------------------------------------

btVector3 Bt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
btQuaternion Bt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }

// Builds a joint frame with x as its first axis and y made perpendicular to it. The arguments go
// in row by row, so the axes end up as columns. The inputs must be non-zero and not parallel, or
// normalising divides by zero.
btMatrix3x3 Basis(glm::vec3 x, glm::vec3 y) {
    x = glm::normalize(x);
    y = glm::normalize(y - x * glm::dot(y, x));
    glm::vec3 z = glm::cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// Turns a drag that scales velocity by 1 / (1 + drag * dt) per step into Bullet's damping, which
// scales it by (1 - damping)^dt. Drag 0.05 at 0.02 s gives 1 - (1 / 1.001)^50, about 0.0487. dt
// must not be zero.
float DampingFor(float drag, float dt) {
    return static_cast<float>(1.0 - std::pow(1.0 / (1.0 + drag * dt), 1.0 / dt));
}

struct RawWorld {
    // Declaration order matters: the world keeps pointers to the four members before it, and
    // bodies point to shapes. Destruction runs in reverse, so joints go before bodies and bodies
    // before shapes.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    RawWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Split impulse pushes overlapping bodies apart without adding that push to their
        // velocities.
        world.getSolverInfo().m_splitImpulse = 1;
        world.getSolverInfo().m_numIterations = 10;
        auto* groundShape = new btBoxShape(btVector3(50, 0.5f, 50));
        shapes.emplace_back(groundShape);
        // Mass 0 makes the ground static. Without a motion state the pose is set directly on the
        // body, here and for the parts.
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, groundShape);
        groundInfo.m_friction = 0.6f;
        bodies.emplace_back(new btRigidBody(groundInfo));
        bodies.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addRigidBody(bodies.back().get());
        for (int r = 0; r < kRagdolls; ++r) {
            glm::vec3 at;
            glm::quat turn;
            Placement(r, at, turn);
            btRigidBody* parts[11];
            for (int i = 0; i < 11; ++i) {
                const Part& p = kParts[i];
                btCollisionShape* shape;
                if (p.box) {
                    auto* box = new btBoxShape(Bt(p.size * 0.5f));
                    // A quarter of the shortest edge, capped at 0.04. The pelvis would get 0.2 *
                    // 0.25 = 0.05 and is capped.
                    box->setMargin(std::min(0.04f, std::min({p.size.x, p.size.y, p.size.z}) * 0.25f));
                    shape = box;
                } else {
                    // Bullet wants the length between the cap centres: an upper arm of height 0.32
                    // and radius 0.06 gives 0.2. The clamp turns a capsule shorter than its caps
                    // into a sphere.
                    float cylinder = std::max(0.0f, p.size.y - 2 * p.size.x);
                    int axis = static_cast<int>(p.size.z);
                    shape = axis == 0
                                ? static_cast<btCollisionShape*>(new btCapsuleShapeX(p.size.x, cylinder))
                                : new btCapsuleShape(p.size.x, cylinder);
                }
                shapes.emplace_back(shape);
                btVector3 inertia;
                // Bullet takes zero inertia as unable to turn, so without this the parts would
                // fall but not rotate.
                shape->calculateLocalInertia(p.mass, inertia);
                btRigidBody::btRigidBodyConstructionInfo info(p.mass, nullptr, shape, inertia);
                info.m_friction = 0.6f;
                auto* body = new btRigidBody(info);
                body->setWorldTransform(btTransform(Bt(turn), Bt(at + turn * p.position)));
                // The constructor left this second pose at the origin, so it has to follow the
                // world pose set above.
                body->setInterpolationWorldTransform(body->getWorldTransform());
                body->setDamping(0, DampingFor(0.05f, kDt));
                btVector3 lo, hi;
                shape->getAabb(btTransform::getIdentity(), lo, hi);
                btVector3 half = (hi - lo) * 0.5f;
                // Half the thinnest extent sets the continuous collision values. The pelvis has
                // 0.1, so it sweeps a sphere of 0.09 once it moves more than 0.05 in a step, which
                // is 2.5 m/s.
                float inner = std::max(0.005f, std::min({half.x(), half.y(), half.z()}));
                body->setCcdSweptSphereRadius(inner * 0.9f);
                body->setCcdMotionThreshold(inner * 0.5f);
                bodies.emplace_back(body);
                world.addRigidBody(body);
                parts[i] = body;
                // The root has no joint, but it is already stored in parts for its children to
                // find.
                if (p.parent < 0) continue;
                btTransform frameA(Basis(p.twist, p.swing), Bt(p.anchor - p.position));
                // The same joint frame seen from the parent, so the joint starts with no error to
                // correct. The left elbow is at 0.16 in the forearm and -0.16 in the upper arm.
                btTransform frameB =
                    parts[p.parent]->getWorldTransform().inverse() * body->getWorldTransform() * frameA;
                auto* joint =
                    new btGeneric6DofSpring2Constraint(*body, *parts[p.parent], frameA, frameB, RO_XYZ);
                // Equal lower and upper limits lock an axis, so the joint can rotate but not pull
                // apart.
                joint->setLinearLowerLimit(btVector3(0, 0, 0));
                joint->setLinearUpperLimit(btVector3(0, 0, 0));
                float t = glm::radians(kTwist), s1 = glm::radians(kSwing1), s2 = glm::radians(kSwing2);
                // The order follows the columns of Basis: x is the twist axis, y the swing axis
                // and z the one perpendicular to both.
                joint->setAngularLowerLimit(btVector3(-t, -s1, -s2));
                joint->setAngularUpperLimit(btVector3(t, s1, s2));
                joints.emplace_back(joint);
                // Passing true turns off collision between the two joined bodies, so contacts do
                // not fight the joint when they bend into each other.
                world.addConstraint(joint, true);
            }
        }
        // Zero substeps makes Bullet take exactly one step of the given length, with no leftover
        // time carried over.
        world.stepSimulation(kDt, 0, kDt);
    }
    ~RawWorld() {
        // The world is destroyed after these vectors, so it must let go of joints and bodies while
        // they still exist.
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    // The same world includes the layer's default angular speed limit (7 rad/s), applied the same way.
    void Step() {
        world.stepSimulation(kDt, 0, kDt);
        for (auto& b : bodies) {
            if (!b->isActive()) continue;
            btVector3 w = b->getAngularVelocity();
            // Comparing squares (49 = 7 * 7) avoids a square root for slow bodies. A spin of 10
            // rad/s is scaled by 0.7, which keeps its axis.
            if (w.length2() > 49.0f) b->setAngularVelocity(w * (7.0f / w.length()));
        }
    }
};

// Thread CPU time, so other processes on a busy machine do not land in one side's figure.
double ThreadSeconds() {
    // Counts the calling thread alone, so work done on other threads would not show up. A single
    // value means nothing; callers subtract two.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Kept out of line so an instruction counter (scripts/bench.sh runs one under callgrind) can collect
// exactly the steps of each world.
template <class World>
[[gnu::noinline]] void RunSteps(World& w) {
    for (int i = 0; i < kSteps; ++i) w.Step();
}

template <class World>
double TimeSteps() {
    // Building happens before the clock starts, and w is destroyed after the return value is
    // computed, so the result covers the steps alone.
    World w;
    double start = ThreadSeconds();
    RunSteps(w);
    return ThreadSeconds() - start;
}

void BM_OurLayer(benchmark::State& state) {
    // Log output would add its own cost to the measured time. The echo stays off afterwards.
    Log::SetEchoToStderr(false);
    for (auto _ : state) {
        state.PauseTiming();
        OurWorld w;
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) w.Step();
        state.PauseTiming();
        // Frees the scene while the clock is stopped; left to the end of the block, that work
        // would be timed.
        w.scene.reset();
        state.ResumeTiming();
    }
    // The library multiplies this by the iteration count and divides by the measured time, so 5
    // iterations count as 1500 steps.
    state.counters["steps_per_s"] = benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RawBullet(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // On the heap so that it can be destroyed before timing resumes.
        auto w = std::make_unique<RawWorld>();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) w->Step();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["steps_per_s"] = benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate);
}

// Both worlds in turn within each iteration, so machine noise hits both alike.
void BM_OursVersusRawBullet(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    double ours = 0, raw = 0;
    for (auto _ : state) {
        raw += TimeSteps<RawWorld>();
        ours += TimeSteps<OurWorld>();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["ours_steps_per_s"] = kSteps * n / ours;
    state.counters["raw_steps_per_s"] = kSteps * n / raw;
    // Seconds over seconds: 1.2 means our layer needs 20% more CPU time than raw Bullet. The
    // benchmark's own time also includes building the worlds, so these counters are the figures to
    // read.
    state.counters["ratio"] = ours / raw;
}

// Each world once: the run an instruction counter measures (time on a shared machine swings by
// several per cent from process to process; the instructions retired do not).
void BM_OnceEach(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    for (auto _ : state) {
        TimeSteps<RawWorld>();
        TimeSteps<OurWorld>();
    }
}

}  // namespace

// A fixed count keeps the library from choosing its own, so RunSteps runs once for each world.
BENCHMARK(BM_OnceEach)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OurLayer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawBullet)->Unit(benchmark::kMillisecond)->Iterations(5);
// The machine may be busy: repeat and read the median ratio.
BENCHMARK(BM_OursVersusRawBullet)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
