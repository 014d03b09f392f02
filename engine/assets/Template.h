#pragma once
// Templates: JSON object trees that build scene objects (levels, enemies, hands, screens).
//
// A node: {"name", "active", "layer" (number or layer name), "tag", "position", "rotation" (Euler
// degrees), "scale", "components": [{"type": "...", "enabled"?, field: value...}], "children": [...]}.
// Keys starting with "//" are comments. A node without a name is called after its file (the root) or
// "Object". A node may instead be {"template": "Templates/Enemy", ...overrides}: the nested root's
// name, active, layer, tag, position, rotation and scale are replaced, "components" entries are
// matched by type (the first unmatched component of that type takes the entry's fields; no match adds
// a component), and "children" are added after the nested root's own.
// References {"ref": "Child/Grandchild"} are paths from the root of the file that holds them ("" is
// that root), so a nested template's own references keep pointing inside it.
//
// An instance is built whole while inactive, every field and reference is bound, and only then is it
// activated, so Awake sees its fields and a failure leaves nothing behind. Its root keeps which
// template node built each of its objects, so a live object can be cloned from its node again.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"

namespace engine {

/// A parsed template asset (.json under the resource root).
/// Instances keep the template they were built from (shared), so their objects can be cloned.
/// The tree is held through a pointer so that including this header does not parse the JSON library.
struct Template : std::enable_shared_from_this<Template> {
    Template();
    Template(std::string path, nlohmann::json root);
    Template(Template&&) noexcept;
    Template& operator=(Template&&) noexcept;
    ~Template();
    std::string path;                      // resource path
    std::unique_ptr<nlohmann::json> root;  // never null
};

class Templates {
  public:
    /// Builds an instance of the template at `path` under `parent` (null: scene root), keeping the
    /// template's local placement; the instance is named "<Name>(Clone)". Returns null, with one error
    /// line naming the file, node path and field, when anything fails; nothing is left half-built.
    static SceneObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    static SceneObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    /// As Instantiate, but the root keeps the template's own name (scenes, tests).
    static SceneObject* InstantiateNamed(const Template& tmpl, Transform* parent, bool cloneSuffix);

    /// Clones a live object that a template built (what Instantiate of a scene object does): its
    /// template node is built again under `parent` (null: scene root); references that point inside
    /// the object point into the copy, those outside it at the original's targets. The copy takes the
    /// original's local placement and own active state and is named "<Name>(Clone)". Returns null, with
    /// one error line, when the object was not built from a shared template or cannot be rebuilt.
    static SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);

    /// True when the template at `path` loads and would build (development checks). Builds it in a
    /// scratch scene, so no callback of the template's components runs.
    static bool CanInstantiate(std::string_view path);

    /// The error of the last failed Instantiate or CanInstantiate (empty after a success).
    static const std::string& LastError();

    /// Physics installs this so templates may name layers ("layer": "Player"); it returns the layer
    /// number, or -1 for an unknown name. Until it is set, layer names fail to load.
    static void SetLayerNameResolver(std::function<int(std::string_view)> resolver);

    /// Limits that keep a hostile file from exhausting the stack or memory.
    static constexpr int kMaxDepth = 256;                  // nodes below the root, nesting included
    static constexpr size_t kMaxBytes = 16 * 1024 * 1024;  // one template file
    static constexpr size_t kMaxNodes = 100000;            // one instance, all nested templates expanded
};

/// Registers the template asset loader and the engine's core component types.
void RegisterAssetTypes();

}  // namespace engine
