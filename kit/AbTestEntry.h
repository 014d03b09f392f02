#pragma once
// AbTestEntry: one declared A/B test, a name and its groups.

#include <string>
#include <vector>

namespace kit {

struct AbTestEntry {
    /// Position of the test's value in the saved list, 0..99.
    int index = -1;
    /// The test name; saved values read "<prefix>_<group>".
    std::string prefix;
    /// The groups in declaration order; the first is the fallback of unassigned look-ups.
    std::vector<std::string> values;

    AbTestEntry() = default;
    AbTestEntry(int index, std::string prefix, std::vector<std::string> values)
        : index(index), prefix(std::move(prefix)), values(std::move(values)) {}

    /// A test with the two groups "on" and "off".
    static AbTestEntry CreateBool(int index, std::string prefix) {
        return AbTestEntry(index, std::move(prefix), {"on", "off"});
    }
};

}  // namespace kit
