// The shared math and text helpers.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/core/MathUtil.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Suggest.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

void ExpectNear(glm::vec3 a, glm::vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(LookRotation, TurnsForwardOntoTheDirectionWithUpNearUp) {
    struct Case {
        glm::vec3 forward, up;
        glm::vec3 expectedUp;  // where +Y ends up
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}, {0, 1, 0}},   // identity
        {{1, 0, 0}, {0, 1, 0}, {0, 1, 0}},   // turned right
        {{0, 0, -5}, {0, 1, 0}, {0, 1, 0}},  // not unit length
        {{1, 1, 0}, {0, 1, 0}, glm::normalize(glm::vec3(-1, 1, 0))},
        {{0, 0, 1}, {1, 0, 0}, {1, 0, 0}},   // a rolled up vector
        {{0, 1, 0}, {0, 1, 0}, {0, 0, 1}},   // straight up: world +Z is taken as up
        {{0, -1, 0}, {0, 1, 0}, {0, 0, 1}},  // straight down
        {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}},   // along an up of +Z: +Y is taken instead
    };
    for (const Case& c : cases) {
        glm::quat q = engine::LookRotation(c.forward, c.up);
        ASSERT_TRUE(engine::IsFinite(q));
        ExpectNear(q * glm::vec3(0, 0, 1), glm::normalize(c.forward), "forward");
        ExpectNear(q * glm::vec3(0, 1, 0), c.expectedUp, "up");
        // Left-handed basis: +X = up x forward.
        ExpectNear(q * glm::vec3(1, 0, 0), glm::cross(c.expectedUp, glm::normalize(c.forward)), "right");
    }
}

TEST(LookRotation, DegenerateForwardGivesIdentity) {
    for (glm::vec3 forward :
         {glm::vec3(0), glm::vec3(1e-8f, 0, 0), glm::vec3(kNaN, 0, 1), glm::vec3(0, kInf, 0)}) {
        glm::quat q = engine::LookRotation(forward);
        EXPECT_EQ(q, glm::quat(1, 0, 0, 0));
    }
    // A broken up vector falls back to world up rather than poisoning the rotation.
    glm::quat q = engine::LookRotation({1, 0, 0}, glm::vec3(kNaN));
    ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0}, "up");
}

TEST(IsFinite, EveryComponentCounts) {
    EXPECT_TRUE(engine::IsFinite(glm::vec3(1, -2, 3e30f)));
    EXPECT_TRUE(engine::IsFinite(glm::quat(1, 0, 0, 0)));
    for (int i = 0; i < 4; ++i) {
        glm::vec4 v(0);
        v[i] = kNaN;
        EXPECT_FALSE(engine::IsFinite(v)) << i;
        v[i] = -kInf;
        EXPECT_FALSE(engine::IsFinite(v)) << i;
        glm::quat q(1, 0, 0, 0);
        q[i] = kInf;
        EXPECT_FALSE(engine::IsFinite(q)) << i;
    }
}

TEST(Trim, RemovesAsciiWhiteSpaceAtBothEnds) {
    struct Case {
        std::string_view in, out;
    };
    const Case cases[] = {
        {"", ""},
        {" \t\r\n\v\f", ""},
        {"a", "a"},
        {"  a b  ", "a b"},
        {"\tLevel01\r", "Level01"},
        {"x\n\n", "x"},
        {"\xA0x\xA0", "\xA0x\xA0"},  // a Latin-1 no-break space byte is not white space here
    };
    for (const Case& c : cases) EXPECT_EQ(engine::Trim(c.in), c.out) << '"' << c.in << '"';
}

TEST(DidYouMean, SuggestsOnlyALikelyMisspelling) {
    const std::vector<std::string> names = {"RigidBody", "BoxCollider", "position",
                                            "mass",      "Level05",     "Level15"};
    struct Case {
        const char* name;
        const char* closest;  // "" = no suggestion
    };
    const Case cases[] = {
        {"RigidBdy", "RigidBody"},   // a letter left out
        {"rigidbody", "RigidBody"},  // only the letter case differs
        {"postion", "position"},     // a letter left out of a short name
        {"mas", "mass"},             // one letter of a four-letter name
        {"Levle05", "Level05"},      // two letters swapped; Level15 is one edit further
        {"Level5", ""},              // another number is another level, not a misspelling
        {"ms", ""},                  // half the letters differ
        {"SphereCollider", ""},      // shares a suffix, nothing more
        {"", ""},                    // nothing to go on
        {"RigidBody", ""},           // an exact match is not a misspelling
    };
    for (const Case& c : cases) EXPECT_EQ(engine::ClosestName(c.name, names), c.closest) << c.name;
    EXPECT_EQ(engine::DidYouMean("BoxColider", names), " (did you mean 'BoxCollider'?)");
    EXPECT_EQ(engine::DidYouMean("Nothing", names), "");
    EXPECT_EQ(engine::ClosestName("RigidBdy", {}), "");
}

}  // namespace
