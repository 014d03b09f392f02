/*
 * Holds the process-wide list of named key factories and builds the key object from it.
 * Registration has to come before Instantiate, which tries the factories in list order and moves
 * on when one returns null.
 */
#include "kit/AdKeys.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace kit {
namespace {

std::vector<std::pair<std::string, std::function<std::unique_ptr<AdKeys>()>>>& Registry() {
    static std::vector<std::pair<std::string, std::function<std::unique_ptr<AdKeys>()>>> registry;
    return registry;
}

}  // namespace

std::unique_ptr<AdKeys> AdKeys::Instantiate() {
    for (auto& [name, create] : Registry())
        if (auto keys = create()) return keys;
    engine::Log::Error(
        "AdKeys: no game ad keys are registered (AdKeys::RegisterSubclass); the empty keys are used");
    return std::make_unique<AdKeys>();
}

void AdKeys::RegisterSubclass(std::string name, std::function<std::unique_ptr<AdKeys>()> create) {
    for (auto& entry : Registry()) {
        if (entry.first == name) {
            // The entry keeps its place in the list, so replacing a factory does not change which
            // name is tried first.
            entry.second = std::move(create);
            return;
        }
    }
    Registry().emplace_back(std::move(name), std::move(create));
}

void AdKeys::ClearRegistry() { Registry().clear(); }

}  // namespace kit
