#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

using ReportsTest = PhysicsFixture;

}  // namespace
}  // namespace engine::test
