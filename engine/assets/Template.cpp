/*
 * Turns JSON template files into trees of scene objects, and builds copies of objects that came
 * from them. LoadTemplate parses a file and stops there; nested templates are opened while an
 * instance is built. Builder then walks the nodes depth first, merging for each node a stack of
 * layers from the innermost template to the outermost override, and puts references aside until
 * the tree exists. The root stays inactive until those are bound. A finished instance may keep the
 * nodes that built it, which is what cloning works from. The last error and layer resolver are
 * unlocked statics.
 */
#include "engine/assets/Template.h"

#include <algorithm>
#include <deque>
#include <span>

#include "engine/assets/JsonDepth.h"
#include "engine/assets/JsonRead.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Suggest.h"

namespace engine {

Template::Template() : root(std::make_unique<nlohmann::json>()) {}
Template::Template(std::string path, nlohmann::json root)
    : path(std::move(path)), root(std::make_unique<nlohmann::json>(std::move(root))) {}
Template::Template(Template&&) noexcept = default;
Template& Template::operator=(Template&&) noexcept = default;
Template::~Template() = default;

namespace {

using nlohmann::json;

// Empty until SetLayerNameResolver is called; ReadLayer tests for that before calling it.
std::function<int(std::string_view)>& LayerResolver() {
    static std::function<int(std::string_view)> resolver;
    return resolver;
}

// Rewritten by every attempt to instantiate, clone or dry-run, and empty after a success.
// LoadTemplate leaves it alone: it may run on a worker, and this string has no lock.
std::string& LastErrorText() {
    static std::string text;
    return text;
}

// JSON nesting allowed in a file: two levels per node (object, children array) plus room for values.
constexpr int kMaxJsonDepth = Templates::kMaxDepth * 2 + 32;

// Registered as thread-safe, so it keeps to its arguments, locals and the log. It does not follow
// "template" keys; a broken nested reference shows up when an instance is built.
std::shared_ptr<const Template> LoadTemplate(const std::filesystem::path& file, const std::string& path) {
    std::string error;
    auto text = Resources::ReadFile(file, Templates::kMaxBytes, error);
    if (!text) {
        Log::Error(path + ": " + error);
        return nullptr;
    }
    // Counted on the raw text, so a file nested too deeply is refused before a tree is built from
    // it.
    if (JsonBracketDepth(*text) > kMaxJsonDepth) {
        Log::Error(path + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " brackets");
        return nullptr;
    }
    auto tmpl = std::make_shared<Template>();
    tmpl->path = path;
    try {
        *tmpl->root = json::parse(*text);
    } catch (const json::exception& e) {
        Log::Error(path + ": not valid JSON: " + e.what());
        return nullptr;
    }
    if (!tmpl->root->is_object()) {
        Log::Error(path + ": the top level must be an object (the root node)");
        return nullptr;
    }
    return tmpl;
}

std::string LastPart(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

/// A registered class that does not override Type() cannot be found by type name (references and
/// event targets that name it); say so once per type.
void WarnUntyped(const TypeInfo& type) {
    static std::vector<const TypeInfo*> warned;
    if (std::find(warned.begin(), warned.end(), &type) != warned.end()) return;
    warned.push_back(&type);
    Log::Warning("Templates: component type '" + type.name +
                 "' does not return its TypeInfo from Type(); add "
                 "'const TypeInfo* Type() const override { return TypeOf<" +
                 type.name + ">(); }'");
}

bool IsComment(const std::string& key) { return key.rfind("//", 0) == 0; }

// CheckKeys refuses keys outside this list, so a new node key has to be added here as well as read
// in the builder.
const char* const kNodeKeys[] = {"name",     "active", "layer",      "tag",      "position",
                                 "rotation", "scale",  "components", "children", "template"};

/// A template file being expanded; references in it are relative to its root's object. In a clone,
/// references of a file whose root lies outside the cloned object that lead into the object (their
/// path starts with `redirectPrefix`) are looked up below the copy instead.
struct Scope {
    std::string file;
    // Null until BuildNode has created the object for the file's root node; references are
    // resolved after that.
    SceneObject* root = nullptr;
    // Position in Builder::scopes_. Saved layers store this number, since a pointer would not
    // outlive the builder.
    size_t index = 0;
    bool redirect = false;
    std::string redirectPrefix;  // "" with `redirect`: every path
    SceneObject* redirectRoot = nullptr;
};

/// What an instance keeps to clone its objects: the template nodes (held alive) that built each
/// object, in build order, and the files' scopes.
struct InstanceSource {
    // A Scope as it is stored with the instance. Raw pointers become Ref, because the objects may
    // be gone by the time someone clones; Clone tests for that.
    struct SourceScope {
        std::string file;
        Ref<SceneObject> root;
        bool redirect = false;
        std::string redirectPrefix;
        Ref<SceneObject> redirectRoot;
    };
    struct SourceLayer {
        // Points into the JSON tree of a template in `held`, which is what keeps it valid.
        const json* node;
        size_t scope;
    };
    struct Node {
        // `firstLayer` and `layerCount` mark a run in `layers`. `subtreeSize` includes the node
        // itself, so a leaf has 1; parents are stored before children, so a subtree is one
        // unbroken run from its own index.
        size_t firstLayer, layerCount, subtreeSize;
    };
    std::vector<std::shared_ptr<const Template>> held;
    std::vector<SourceScope> scopes;
    std::vector<Ref<SceneObject>> objects;
    std::vector<SourceLayer> layers;
    std::vector<Node> nodes;
};

/// "A/B" of `object` below `ancestor` ("" for the ancestor itself); false when it is not below it.
bool RelativePath(const SceneObject& object, const SceneObject* ancestor, std::string& path) {
    // Names are gathered from the object upwards and joined in reverse: for B in A in the
    // ancestor, {"B", "A"} becomes "A/B". `path` is left as it was on failure.
    std::vector<const std::string*> names;
    const SceneObject* o = &object;
    for (; o && o != ancestor; o = o->ParentObject()) names.push_back(&o->Name());
    if (o != ancestor) return false;
    path.clear();
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : "/") + **it;
    return true;
}

/// One file's say about a node: its own JSON, where it came from, its path in that file.
struct Layer {
    // In a list of layers the front is the innermost template's node and the back the outermost
    // override.
    const json* node = nullptr;
    Scope* scope = nullptr;
    std::string parentPath;  // the node's parent inside the file ("" for the file's root)
    std::string path;        // filled once the node's name is known
};

struct FieldValue {
    std::string name;
    const json* value;
    // Tells which file the winning value came from, for messages and for resolving references; it
    // may differ from field to field in one component.
    const Layer* layer;
};

struct ComponentPlan {
    const TypeInfo* type = nullptr;
    std::vector<FieldValue> fields;
};

struct PendingRef {
    std::string path;
    std::string component;
    Scope* scope;
    // Message text made when the field is read, because the builder's current position has moved
    // on by the time references are bound.
    std::string where;
    std::function<std::string(SceneObject&, const std::string&)> assign;
};

class Builder : public BindContext {
  public:
    explicit Builder(Scene& scene) : scene_(scene) {}

    /// Builds the whole instance inactive, binds it, and only then attaches and activates it
    /// (unless `activate` is false: dry runs).
    SceneObject* Build(const Template& tmpl, Transform* parent, bool cloneSuffix, bool activate = true) {
        // Has to be the first scope, since BuildNode gives scopes_.front() the new root.
        Scope* top = &NewScope(tmpl.path);
        // The top file counts as being expanded from the start, so a template that names itself is
        // caught.
        chain_.push_back(tmpl.path);
        // A template not owned by a shared_ptr gives null here. Its JSON could vanish under the
        // saved node pointers, so such an instance keeps no source and cannot be cloned.
        if (auto shared = tmpl.weak_from_this().lock()) held_.insert(held_.begin(), shared);
        keepSource_ = activate && !held_.empty();
        // References are bound after the whole tree is built because they may name an object that
        // comes later in the file.
        bool ok = BuildNode({Layer{tmpl.root.get(), top, "", ""}}, parent, 0) && BindRefs();
        if (!ok) {
            if (root_) scene_.DestroyImmediate(root_);
            return nullptr;
        }
        if (cloneSuffix) root_->SetName(root_->Name() + "(Clone)");
        // Done before activation, so the source is in place for whatever activation runs.
        KeepSource();
        if (activate) root_->SetActive(rootActive_);
        return root_;
    }

    /// Builds object `index` of `source` again (see Templates::Instantiate of an object).
    SceneObject* Clone(const InstanceSource& source, size_t index, const SceneObject& original,
                       Transform* parent) {
        // Copied, not moved: original and copy each keep the templates alive, and the copy can be
        // cloned in turn. Objects are rebuilt from the JSON, so changes made to the original's
        // components or children at run time do not carry over.
        held_ = source.held;
        keepSource_ = true;
        // Same order as in the source, so the scope numbers stored in its layers fit this
        // builder's scopes_.
        for (const auto& s : source.scopes) {
            Scope& scope = NewScope(s.file);
            scope.root = s.root.Get();
            scope.redirect = s.redirect;
            scope.redirectPrefix = s.redirectPrefix;
            scope.redirectRoot = s.redirectRoot.Get();
        }
        const InstanceSource::Node& node = source.nodes[index];
        std::vector<Layer> layers;
        for (size_t k = 0; k < node.layerCount; ++k) {
            const InstanceSource::SourceLayer& l = source.layers[node.firstLayer + k];
            Scope& scope = scopes_[l.scope];
            if (!scope.root) {
                Fail(scope.file + ": the instance the object came from is gone");
                return nullptr;
            }
            // Paths of this file that lead into the original lead into the copy.
            std::string prefix;
            // Cloning from a copy. Say the copy was made of "Body/Arm" and `original` is its child
            // "Hand": RelativePath gives "Hand", and the old prefix turns it into "Body/Arm/Hand",
            // the path as the file writes it.
            if (scope.redirect && scope.redirectRoot && RelativePath(original, scope.redirectRoot, prefix)) {
                if (!scope.redirectPrefix.empty())
                    prefix = scope.redirectPrefix + (prefix.empty() ? "" : "/" + prefix);
            } else if (!RelativePath(original, scope.root, prefix)) {
                Fail(scope.file + ": '" + original.Path() + "' has left the instance it was built in");
                return nullptr;
            }
            scope.redirect = true;
            scope.redirectPrefix = prefix;
            scope.redirectRoot = nullptr;  // the copy's root, once it exists
            // Mostly for messages, but an empty parent path also tells BuildNode that the node is
            // its file's root and may take the file's name.
            layers.push_back(Layer{l.node, &scope, prefix.empty() ? "" : "(clone)", ""});
        }
        // Keeps BuildNode from giving the first scope the copy as root; references to objects
        // outside the clone must still find the original instance.
        cloning_ = true;
        bool ok = BuildNode(std::move(layers), parent, 0);
        if (ok) {
            for (const InstanceSource::SourceLayer& l :
                 std::span(source.layers).subspan(node.firstLayer, node.layerCount))
                scopes_[l.scope].redirectRoot = root_;
            ok = BindRefs();
        }
        if (!ok) {
            if (root_) scene_.DestroyImmediate(root_);
            return nullptr;
        }
        // Placement, name and active state come from the original as it is now, replacing what the
        // template set during the build.
        const Transform& from = original.GetTransform();
        root_->GetTransform().SetLocalPosition(from.LocalPosition());
        root_->GetTransform().SetLocalRotation(from.LocalRotation());
        root_->GetTransform().SetLocalScale(from.LocalScale());
        root_->SetName(original.Name() + "(Clone)");
        KeepSource();
        root_->SetActive(original.ActiveSelf());
        return root_;
    }

    const std::string& Error() const { return error_; }

    // Meant for field readers, which get the builder as their BindContext. It checks the form and
    // the component type at once and stores `assign`; finding the object waits for BindRefs. An
    // empty result means accepted, not yet resolved.
    [[nodiscard]] std::string DeferRef(
        const json& value, std::function<std::string(SceneObject&, const std::string&)> assign) override {
        if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string())
            return "expected a reference {\"ref\": \"Path/Inside/Template\"}";
        PendingRef ref{value["ref"].get<std::string>(), "", currentScope_, Where(), std::move(assign)};
        for (auto& [key, v] : value.items()) {
            if (key == "ref") continue;
            if (key != "component")
                return "unknown key '" + key + "' in a reference (use \"ref\", \"component\")";
            if (!v.is_string()) return "expected a component type name in \"component\"";
            ref.component = v.get<std::string>();
            if (!TypeRegistry::Instance().Find(ref.component))
                return "unknown component type '" + ref.component + "' in a reference" +
                       DidYouMean(ref.component, TypeNames());
        }
        refs_.push_back(std::move(ref));
        return {};
    }

  private:
    // Must run before a field is read, since DeferRef and Where use it. It stores just pointers
    // and a view, so the layer and the field name have to live until the read is over.
    void SetWhere(const Layer& layer, const TypeInfo* component, std::string_view field) {
        currentScope_ = layer.scope;
        whereLayer_ = &layer;
        whereComponent_ = component;
        whereField_ = field;
    }
    /// "Templates/Enemy: node 'Enemy/Body' component RigidBody field 'mass'".
    std::string Where() const {
        return NodeWhere(*whereLayer_) + (whereComponent_ ? " component " + whereComponent_->name : "") +
               " field '" + std::string(whereField_) + "'";
    }

    // Keeps the first message, the one nearest the cause, and returns false so callers can write
    // `return Fail(...)`.
    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }
    static std::string NodeWhere(const Layer& layer) {
        return layer.scope->file + ": node '" + layer.path + "'";
    }

    /// Replaces the front layer while it names another template, so layers run from the innermost
    /// definition to the outermost override.
    bool ExpandNested(std::vector<Layer>& layers, std::vector<Scope*>& newScopes) {
        // Each round puts the nested file's root in front. A node naming Elite, whose root names
        // Enemy, ends as Enemy, Elite, node.
        while (layers.front().node->contains("template")) {
            const Layer& outer = layers.front();
            const json& ref = (*outer.node)["template"];
            std::string where = outer.scope->file + ": node '" +
                                (outer.parentPath.empty() ? "" : outer.parentPath + "/") +
                                (outer.node->contains("name") && (*outer.node)["name"].is_string()
                                     ? (*outer.node)["name"].get<std::string>()
                                     : LastPart(ref.is_string() ? ref.get<std::string>() : "?")) +
                                "'";
            if (!ref.is_string()) return Fail(where + " field 'template': expected a resource path");
            std::string path = ref.get<std::string>();
            if (std::string why = Resources::CheckPath(path); !why.empty())
                return Fail(where + " field 'template': refused path '" + Resources::Printable(path) +
                            "': " + why);
            // Just the current branch is in chain_, so two siblings may use the same template; a
            // template inside itself is refused.
            if (std::find(chain_.begin(), chain_.end(), path) != chain_.end()) {
                std::string cycle;
                for (auto& c : chain_) cycle += c + " -> ";
                return Fail(where + ": nested template '" + path + "' contains itself (" + cycle + path +
                            ")");
            }
            if (static_cast<int>(chain_.size()) > Templates::kMaxDepth)
                return Fail(where + ": templates nested more than " + std::to_string(Templates::kMaxDepth) +
                            " deep");
            // TryLoad leaves the missing-file message to the one below, which also names the node
            // that asked.
            auto nested = Resources::TryLoad<Template>(path);
            if (!nested)
                return Fail(where + ": nested template '" + path + "' is missing or could not be loaded" +
                            Resources::SimilarPath<Template>(path) +
                            "; name a template file under the resource root, without .json");
            // Keeps the JSON alive even if the cache drops the template: layers and field values
            // point into it.
            held_.push_back(nested);
            chain_.push_back(path);
            Scope* scope = &NewScope(path);
            newScopes.push_back(scope);
            layers.insert(layers.begin(), Layer{nested->root.get(), scope, "", ""});
        }
        return true;
    }

    /// The last layer that sets `key`, or null.
    static const Layer* Winner(const std::vector<Layer>& layers, const char* key) {
        // Searched from the back, so the outermost override that has the key wins.
        for (auto it = layers.rbegin(); it != layers.rend(); ++it)
            if (it->node->contains(key)) return &*it;
        return nullptr;
    }

    // An unknown key is an error, so a misspelt one is not silently ignored. Needs the layers'
    // paths for its messages and so runs after naming.
    bool CheckKeys(const Layer& layer) {
        for (auto& [key, value] : layer.node->items()) {
            if (IsComment(key)) continue;
            if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) == std::end(kNodeKeys))
                return Fail(
                    NodeWhere(layer) + ": unknown key '" + key + "'" +
                    DidYouMean(key, std::vector<std::string>(std::begin(kNodeKeys), std::end(kNodeKeys))) +
                    "; a node has name, active, layer, tag, position, rotation, scale, components, "
                    "children, template, and keys starting with // are comments");
        }
        return true;
    }

    // Creates one object and everything below it. On failure it returns at once and leaves the
    // partial tree to Build or Clone, which destroys it from the root.
    bool BuildNode(std::vector<Layer> layers, Transform* parent, int depth) {
        for (auto& l : layers)
            if (!l.node->is_object()) {
                return Fail(l.scope->file + ": node under '" + l.parentPath +
                            "': expected an object (a node)");
            }
        size_t chainMark = chain_.size();
        std::vector<Scope*> newScopes;
        if (!ExpandNested(layers, newScopes)) return false;
        // Counts across the whole instance: depth limits alone would still allow huge trees, as
        // ten children on each of five levels make 100000 leaves.
        if (++nodeCount_ > Templates::kMaxNodes)
            return Fail(layers.back().scope->file + ": more than " + std::to_string(Templates::kMaxNodes) +
                        " objects in one instance");

        // Name first: messages about the node use its path.
        std::string name;
        if (const Layer* w = Winner(layers, "name")) {
            const json& v = (*w->node)["name"];
            if (!v.is_string()) {
                // `path` is normally set further down; the message needs it now. The vector itself
                // is not const, so the cast is legal.
                Layer& l = const_cast<Layer&>(*w);
                l.path = (l.parentPath.empty() ? "" : l.parentPath + "/") + "?";
                return Fail(NodeWhere(l) + " field 'name': expected a string");
            }
            name = v.get<std::string>();
        } else if (layers.front().parentPath.empty()) {
            // A file root without a name is called after its file: "Templates/Enemy" gives
            // "Enemy".
            name = LastPart(layers.front().scope->file);
        } else {
            name = "Object";
        }
        for (Layer& l : layers) {
            // Each layer keeps the name its own file uses, so a message points to a path that can
            // be found in that file.
            auto own = l.node->contains("name") && (*l.node)["name"].is_string()
                           ? (*l.node)["name"].get<std::string>()
                           : name;
            l.path = (l.parentPath.empty() ? "" : l.parentPath + "/") + own;
        }
        for (auto& l : layers)
            if (!CheckKeys(l)) return false;

        SceneObject* object = scene_.CreateObject(name, parent);
        if (!root_) {
            root_ = object;
            object->SetActive(false);  // the whole instance stays inactive until it is bound
            if (!cloning_) scopes_.front().root = object;
        }
        // A nested file's references start from this object, although it may not be the root of
        // the instance.
        for (Scope* s : newScopes) s->root = object;
        const size_t index = objects_.size();
        if (keepSource_) {
            objects_.push_back(object);
            nodes_.push_back({sourceLayers_.size(), layers.size(), 0});
            for (const Layer& l : layers) sourceLayers_.push_back({l.node, l.scope->index});
        }

        if (!ApplyPlacement(layers, *object)) return false;
        if (!BuildComponents(layers, *object)) return false;

        // Children are added up, not merged: those of the innermost template come first, then the
        // ones each outer layer adds.
        for (const Layer& l : layers) {
            if (!l.node->contains("children")) continue;
            const json& children = (*l.node)["children"];
            if (!children.is_array())
                return Fail(NodeWhere(l) + " field 'children': expected an array of nodes");
            for (const json& child : children) {
                if (depth + 1 > Templates::kMaxDepth)
                    return Fail(NodeWhere(l) + ": nodes nested more than " +
                                std::to_string(Templates::kMaxDepth) + " deep");
                if (!BuildNode({Layer{&child, l.scope, l.path, ""}}, &object->GetTransform(), depth + 1))
                    return false;
            }
        }
        // Objects created since `index`, itself included: an object at 4 with two leaf children
        // ends with 7 - 4 = 3.
        if (keepSource_) nodes_[index].subtreeSize = objects_.size() - index;
        // Forgets the templates opened for this node, so the next sibling starts from the same
        // chain.
        chain_.resize(chainMark);
        return true;
    }

    Scope& NewScope(std::string file) {
        Scope& scope = scopes_.emplace_back();
        scope.file = std::move(file);
        scope.index = scopes_.size() - 1;
        return scope;
    }

    /// Leaves on the root what a later clone of its objects needs.
    void KeepSource() {
        if (!keepSource_) return;
        auto source = std::make_shared<InstanceSource>();
        source->held = std::move(held_);
        source->scopes.reserve(scopes_.size());
        for (const Scope& s : scopes_)
            source->scopes.push_back({s.file, s.root, s.redirect, s.redirectPrefix, s.redirectRoot});
        source->objects = std::move(objects_);
        source->layers = std::move(sourceLayers_);
        source->nodes = std::move(nodes_);
        // Kept on the root alone; Templates::Instantiate walks up from the object to find it.
        root_->SetTemplateSource(std::move(source));
    }

    template <class V>
    bool ReadNodeField(const std::vector<Layer>& layers, const char* key, V& value) {
        const Layer* w = Winner(layers, key);
        // False means both "not set" and "could not be read"; the caller learns the difference
        // from error_.
        if (!w) return false;
        SetWhere(*w, nullptr, key);
        std::string error = FieldCodec<V>::Read((*w->node)[key], value, *this);
        if (!error.empty()) Fail(Where() + ": " + error);
        return error.empty();
    }

    bool ApplyPlacement(const std::vector<Layer>& layers, SceneObject& object) {
        Transform& t = object.GetTransform();
        glm::vec3 v;
        if (ReadNodeField(layers, "position", v)) t.SetLocalPosition(v);
        if (ReadNodeField(layers, "rotation", v)) t.SetLocalEulerAngles(v);
        if (ReadNodeField(layers, "scale", v)) t.SetLocalScale(v);
        std::string tag;
        if (ReadNodeField(layers, "tag", tag)) object.SetTag(tag);
        bool active = true;
        if (ReadNodeField(layers, "active", active)) {
            // The root has to stay inactive until its references are bound, so its value is stored
            // for Build.
            if (&object == root_)
                rootActive_ = active;
            else
                object.SetActive(active);  // no callbacks: the instance is inactive while it builds
        }
        if (const Layer* w = Winner(layers, "layer")) {
            std::string error = ReadLayer((*w->node)["layer"], object);
            if (!error.empty()) return Fail(NodeWhere(*w) + " field 'layer': " + error);
        }
        return error_.empty();
    }

    [[nodiscard]] static std::string ReadLayer(const json& value, SceneObject& object) {
        int layer = -1;
        if (value.is_number_integer()) {
            if (!json_read::Int(value, layer) || layer < 0 || layer > 31)
                return "layer " + value.dump() + " is outside 0..31";
        } else if (value.is_string()) {
            const std::string name = value.get<std::string>();
            if (!LayerResolver())
                return "layer names are not available (no layer table is loaded); use a number 0..31";
            // Any answer outside 0..31 counts as "unknown", so a resolver can return -1 for a name
            // it lacks.
            layer = LayerResolver()(name);
            if (layer < 0 || layer > 31) return "unknown layer '" + name + "'";
        } else {
            return "expected a layer number 0..31 or a layer name";
        }
        object.SetLayer(layer);
        return {};
    }

    bool PlanComponents(const std::vector<Layer>& layers, std::vector<ComponentPlan>& plans) {
        for (const Layer& l : layers) {
            if (!l.node->contains("components")) continue;
            const json& list = (*l.node)["components"];
            if (!list.is_array()) return Fail(NodeWhere(l) + " field 'components': expected an array");
            size_t ownStart = plans.size();  // an override layer matches components planned before it
            // With two lights in the template, the first light of an override changes the first,
            // the second the second, and a third is added as new. `matched` stops one planned
            // component from being taken twice.
            std::vector<bool> matched(plans.size(), false);
            for (const json& entry : list) {
                if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                    return Fail(NodeWhere(l) + ": a component needs {\"type\": \"Name\", ...}");
                std::string typeName = entry["type"].get<std::string>();
                const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
                if (!type)
                    return Fail(NodeWhere(l) + ": unknown component type '" + typeName + "'" +
                                DidYouMean(typeName, TypeNames()) +
                                "; check its spelling, or that its folder's Register...Types() is called at "
                                "start-up");
                ComponentPlan* plan = nullptr;
                for (size_t i = 0; i < ownStart && &l != &layers.front(); ++i) {
                    if (!matched[i] && plans[i].type == type) {
                        matched[i] = true;
                        plan = &plans[i];
                        break;
                    }
                }
                if (!plan) plan = &plans.emplace_back(ComponentPlan{type, {}});
                for (auto& [key, value] : entry.items()) {
                    if (key == "type" || IsComment(key)) continue;
                    // The later layer replaces the whole value and takes the old one's place in
                    // the order; objects and arrays are not merged.
                    auto same = std::find_if(plan->fields.begin(), plan->fields.end(),
                                             [&name = key](const FieldValue& f) { return f.name == name; });
                    if (same != plan->fields.end())
                        *same = FieldValue{key, &value, &l};
                    else
                        plan->fields.push_back(FieldValue{key, &value, &l});
                }
            }
        }
        return true;
    }

    static std::vector<std::string> FieldNames(const TypeInfo& type) {
        // BuildComponents handles "enabled" apart from the reflected fields, so it is added by
        // hand; the loop then climbs through the base types.
        std::vector<std::string> names{"enabled"};
        for (const TypeInfo* t = &type; t; t = t->base)
            for (auto& f : t->fields) names.push_back(f.name);
        return names;
    }
    static std::string FieldList(const TypeInfo& type) {
        std::string list;
        for (const std::string& name : FieldNames(type)) list += (list.empty() ? "" : ", ") + name;
        return list;
    }
    static std::vector<std::string> TypeNames() {
        std::vector<std::string> names;
        for (const TypeInfo* t : TypeRegistry::Instance().All()) names.push_back(t->name);
        return names;
    }

    bool BuildComponents(const std::vector<Layer>& layers, SceneObject& object) {
        std::vector<ComponentPlan> plans;
        if (!PlanComponents(layers, plans)) return false;
        // Each field is applied once, with its final value, since the layers were merged first.
        for (ComponentPlan& plan : plans) {
            if (!plan.type->create)
                return Fail(NodeWhere(layers.back()) + ": component type '" + plan.type->name +
                            "' cannot be created (it is abstract)");
            Component* c = object.Attach(plan.type->create());
            if (c->Type() != plan.type) WarnUntyped(*plan.type);
            for (const FieldValue& f : plan.fields) {
                SetWhere(*f.layer, plan.type, f.name);
                std::string error;
                if (f.name == "enabled") {
                    bool enabled = true;
                    error = FieldCodec<bool>::Read(*f.value, enabled, *this);
                    c->SetEnabled(enabled);
                } else if (const FieldInfo* field = plan.type->FindField(f.name)) {
                    error = ApplyField(*field, *c, *f.value);
                } else {
                    return Fail(NodeWhere(*f.layer) + " component " + plan.type->name + ": unknown field '" +
                                f.name + "'" + DidYouMean(f.name, FieldNames(*plan.type)) +
                                " (fields: " + FieldList(*plan.type) + ")");
                }
                if (!error.empty()) return Fail(Where() + ": " + error);
            }
        }
        return true;
    }

    /// A field reader that throws (a custom reader that missed a type check) fails the field, not the game.
    std::string ApplyField(const FieldInfo& field, Component& c, const json& value) {
        try {
            return field.apply(c, value, *this);
        } catch (const std::exception& e) {
            return std::string("the value could not be read (") + e.what() + ")";
        }
    }

    bool BindRefs() {
        for (PendingRef& ref : refs_) {
            // The usual case: references are relative to the root of the file that wrote them.
            SceneObject* root = ref.scope->root;
            std::string_view path = ref.path;
            const std::string& prefix = ref.scope->redirectPrefix;
            // In a clone with prefix "Body", "Body/Arm" goes to the copy as "Arm" and "Body" to
            // its root, while "Body2" fails the test for '/' and stays with the original instance.
            if (ref.scope->redirect && ref.scope->redirectRoot &&
                (prefix.empty() || path == prefix ||
                 (path.size() > prefix.size() && path.starts_with(prefix) && path[prefix.size()] == '/'))) {
                root = ref.scope->redirectRoot;
                // For a path equal to the prefix, prefix.size() + 1 lies past the end and substr
                // would throw; min makes it the empty string.
                path = prefix.empty() ? path : path.substr(std::min(path.size(), prefix.size() + 1));
            }
            Transform* target = path.empty() ? &root->GetTransform() : root->GetTransform().Find(path);
            if (!target)
                return Fail(ref.where + ": reference '" + ref.path +
                            "' matches no object below the root of " + ref.scope->file);
            std::string error = ref.assign(target->Object(), ref.component);
            if (!error.empty()) return Fail(ref.where + ": " + error);
        }
        return true;
    }

    Scene& scene_;
    std::string error_;
    std::deque<Scope> scopes_;  // stable addresses: layers and refs point at them
    std::vector<std::shared_ptr<const Template>> held_;
    std::vector<std::string> chain_;  // templates being expanded along the current branch
    std::vector<PendingRef> refs_;
    // What the instance keeps for clones: every object in build order and the layers that built it.
    bool keepSource_ = false, cloning_ = false;
    std::vector<Ref<SceneObject>> objects_;
    std::vector<InstanceSource::SourceLayer> sourceLayers_;
    std::vector<InstanceSource::Node> nodes_;
    size_t nodeCount_ = 0;
    SceneObject* root_ = nullptr;
    bool rootActive_ = true;
    // The field being applied; its message text is only built when needed.
    Scope* currentScope_ = nullptr;
    const Layer* whereLayer_ = nullptr;
    const TypeInfo* whereComponent_ = nullptr;
    std::string_view whereField_;
};

SceneObject* Run(const Template& tmpl, Transform* parent, bool cloneSuffix) {
    Scene* scene = parent ? &parent->Object().GetScene() : Scene::Current();
    if (!scene) {
        LastErrorText() = tmpl.path + ": no scene to instantiate into";
        Log::Error(LastErrorText());
        return nullptr;
    }
    Builder builder(*scene);
    SceneObject* root = builder.Build(tmpl, parent, cloneSuffix);
    LastErrorText() = builder.Error();
    if (!root) Log::Error(builder.Error());
    return root;
}

}  // namespace

SceneObject* Templates::Instantiate(std::string_view path, Transform* parent) {
    auto tmpl = Resources::Load<Template>(path);
    if (!tmpl) {
        LastErrorText() = std::string(path) + ": template could not be loaded";
        return nullptr;
    }
    return Run(*tmpl, parent, true);
}

SceneObject* Templates::Instantiate(const Template& tmpl, Transform* parent) {
    return Run(tmpl, parent, true);
}

SceneObject* Templates::InstantiateNamed(const Template& tmpl, Transform* parent, bool cloneSuffix) {
    return Run(tmpl, parent, cloneSuffix);
}

SceneObject* Templates::Instantiate(const SceneObject& original, Transform* parent) {
    const InstanceSource* source = nullptr;
    size_t index = 0;
    // Climbs until it meets a source that lists the object. An object inside an instance may have
    // been added later, so a source that does not know it is passed over.
    for (const SceneObject* o = &original; o && !source; o = o->ParentObject()) {
        auto* s = static_cast<const InstanceSource*>(o->TemplateSource().get());
        if (!s) continue;
        auto at = std::find_if(s->objects.begin(), s->objects.end(),
                               [&](const Ref<SceneObject>& r) { return r.Get() == &original; });
        if (at == s->objects.end()) continue;
        source = s;
        index = static_cast<size_t>(at - s->objects.begin());
    }
    if (!source) {
        LastErrorText() = "Templates: '" + original.Path() +
                          "' cannot be cloned: no template built it (only objects of template instances can)";
        Log::Error(LastErrorText());
        return nullptr;
    }
    // Without a parent the copy is created with none in the original's scene, rather than beside
    // the original.
    Builder builder(parent ? parent->Object().GetScene() : original.GetScene());
    SceneObject* copy = builder.Clone(*source, index, original, parent);
    LastErrorText() = builder.Error();
    if (!copy) Log::Error("Templates: cloning '" + original.Path() + "' failed: " + builder.Error());
    return copy;
}

// Builds the template for real in a throwaway scene, so nested files, fields and references are
// all tried, and leaves it inactive.
bool Templates::CanInstantiate(std::string_view path) {
    auto tmpl = Resources::Load<Template>(path);
    if (!tmpl) {
        LastErrorText() = std::string(path) + ": template could not be loaded";
        return false;
    }
    Scene* previous = Scene::Current();
    bool ok = false;
    {
        // The block ends the scratch scene before the previous one is made current again; the
        // builder goes first, as it refers to the scene.
        Scene scratch("CanInstantiate");
        Builder builder(scratch);
        ok = builder.Build(*tmpl, nullptr, false, false) != nullptr;
        LastErrorText() = builder.Error();
    }
    if (previous) previous->MakeCurrent();
    return ok;
}

const std::string& Templates::LastError() { return LastErrorText(); }

// An empty resolver makes layer names an error again; numbers still work.
void Templates::SetLayerNameResolver(std::function<int(std::string_view)> resolver) {
    LayerResolver() = std::move(resolver);
}

// `true` lets LoadAsync parse templates on the worker.
void RegisterTemplateLoader() { Resources::RegisterLoader<Template>({".json"}, LoadTemplate, true); }

}  // namespace engine
