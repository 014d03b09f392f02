/*
 * Registers asset loaders, tying .txt and .json files to a text loader that logs a failed read and
 * returns null.
 */
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::shared_ptr<const TextAsset> LoadTextAsset(const std::filesystem::path& file, const std::string& path) {
    std::string error;
    auto text = Resources::ReadFile(file, Resources::kMaxTextBytes, error);
    if (!text) {
        Log::Error("TextAsset '" + path + "': " + error);
        return nullptr;
    }
    // The asset's name is the part after the last slash, extension included: "Docs/intro.txt"
    // gives "intro.txt".
    auto slash = path.rfind('/');
    return std::make_shared<const TextAsset>(
        TextAsset{slash == std::string::npos ? path : path.substr(slash + 1), path, std::move(*text)});
}
}  // namespace

void RegisterTemplateLoader();

void RegisterAssetTypes() {
    Resources::RegisterLoader<TextAsset>({".txt", ".json"}, LoadTextAsset, true);
    RegisterTemplateLoader();
}

}  // namespace engine
