/*
 * Examines a level's JSON and reports enemies that start hidden with nothing able to reveal them.
 * Collect flattens the node tree into a list, gathering the paths each component refers to. Reach
 * then answers, by mutual recursion, whether a hidden group can be activated and whether a
 * component can act; answers are cached, and circular questions are detected through a Busy mark.
 * FindUnreachableEnemies puts the failing groups into one message, or returns an empty string when
 * there is nothing to report.
 */
#include "game/flow/CompletionCheck.h"

#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace game {
namespace {

struct Component {
    std::string type;
    std::vector<std::string> refs;  // paths this component refers to (fields and event targets)
};

// Nodes refer to their parent by index in the flat list; the root is index 0 with parent -1.
struct Node {
    std::string path;  // as references write it: "" for the root, "Enemies/InTheBox"
    std::string name;
    int parent = -1;
    bool active = true;
    bool enemy = false;
    std::vector<Component> components;
};

// Searches to any depth, so a reference nested in lists or event entries is found too: {"target":
// {"ref": "Enemies/A"}} yields "Enemies/A". Plain values end the recursion.
void CollectRefs(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        if (auto it = j.find("ref"); it != j.end() && it->is_string()) out.push_back(it->get<std::string>());
        for (const auto& [key, value] : j.items()) CollectRefs(value, out);
    } else if (j.is_array()) {
        for (const auto& value : j) CollectRefs(value, out);
    }
}

void Collect(const nlohmann::json& j, int parent, const std::string& path, std::vector<Node>& nodes) {
    if (!j.is_object()) return;
    Node node;
    node.path = path;
    node.parent = parent;
    if (auto it = j.find("name"); it != j.end() && it->is_string()) node.name = it->get<std::string>();
    if (auto it = j.find("active"); it != j.end() && it->is_boolean()) node.active = it->get<bool>();
    // A prefix test: "Templates/EnemyBlue" counts as an enemy, "Props/Templates/Enemy" does not.
    if (auto it = j.find("template"); it != j.end() && it->is_string())
        node.enemy = it->get<std::string>().rfind("Templates/Enemy", 0) == 0;
    if (auto it = j.find("components"); it != j.end() && it->is_array()) {
        for (const auto& c : *it) {
            if (!c.is_object()) continue;
            Component component;
            if (auto t = c.find("type"); t != c.end() && t->is_string())
                component.type = t->get<std::string>();
            if (component.type == "Enemy") node.enemy = true;
            CollectRefs(c, component.refs);
            node.components.push_back(std::move(component));
        }
    }
    // The node is stored before its children are visited, so this index is valid as their parent
    // and the list is in hierarchy order.
    int index = static_cast<int>(nodes.size());
    nodes.push_back(std::move(node));
    if (auto it = j.find("children"); it != j.end() && it->is_array()) {
        for (const auto& child : *it) {
            std::string name = child.is_object() && child.contains("name") && child["name"].is_string()
                                   ? child["name"].get<std::string>()
                                   : std::string();
            // Children of the root use their bare name, since references leave the root out:
            // "Enemies", then "Enemies/InTheBox".
            Collect(child, index, path.empty() ? name : path + "/" + name, nodes);
        }
    }
}

class Reach {
  public:
    explicit Reach(std::vector<Node> nodes) : nodes_(std::move(nodes)) {
        // When siblings share a name, emplace keeps the first, so a reference to that path means
        // the earlier node in hierarchy order.
        for (size_t i = 0; i < nodes_.size(); ++i) byPath_.emplace(nodes_[i].path, int(i));  // first wins
        groupState_.assign(nodes_.size(), State::Unknown);
        liveState_.resize(nodes_.size());
        for (size_t i = 0; i < nodes_.size(); ++i)
            liveState_[i].assign(nodes_[i].components.size(), State::Unknown);
    }

    /// The topmost inactive node at or above `n`, or -1 when the whole chain is active.
    int HiddenGroup(int n) const {
        int group = -1;
        // The loop goes on to the root and overwrites group, so the highest inactive node wins:
        // with B and C inactive in A/B/C/D, D gives B.
        for (int i = n; i >= 0; i = nodes_[size_t(i)].parent)
            if (!nodes_[size_t(i)].active) group = i;
        return group;
    }

    // True when a live component outside the group refers to a node inside it. The index must be
    // that of a real node, so callers rule out -1 first.
    bool Reachable(int group) {
        State& s = groupState_[size_t(group)];
        // Meeting a Busy entry means the question depends on itself. It counts as no for now, and
        // the counter tells the callers further out that their own no is provisional.
        if (s == State::Busy) ++cycles_;
        if (s != State::Unknown) return s == State::Yes;
        s = State::Busy;  // a group that only reveals itself is not reachable
        const int cyclesBefore = cycles_;
        bool yes = false;
        for (size_t n = 0; n < nodes_.size() && !yes; ++n) {
            // Components inside the group are hidden along with it, so they cannot be the ones to
            // reveal it.
            if (Inside(int(n), group)) continue;
            for (size_t c = 0; c < nodes_[n].components.size() && !yes; ++c) {
                for (const std::string& ref : nodes_[n].components[c].refs) {
                    int target = Find(ref);
                    // A reference to any node at or below the group's top counts. Live comes last
                    // because it is the costly, recursive test.
                    if (target >= 0 && Inside(target, group) && Live(int(n), c)) {
                        yes = true;
                        break;
                    }
                }
            }
        }
        groupState_[size_t(group)] = Settled(yes, cyclesBefore);
        return yes;
    }

    const std::vector<Node>& Nodes() const { return nodes_; }

  private:
    enum class State { Unknown, Busy, Yes, No };

    bool Inside(int n, int group) const {
        for (int i = n; i >= 0; i = nodes_[size_t(i)].parent)
            if (i == group) return true;
        return false;
    }
    int Find(const std::string& path) const {
        auto it = byPath_.find(path);
        return it == byPath_.end() ? -1 : it->second;
    }
    // A "no" reached while an outer question was still open may change once it is settled: kept
    // unknown, it is asked again.
    State Settled(bool yes, int cyclesBefore) const {
        if (yes) return State::Yes;
        // If cycles_ was 0 on entry and is 1 now, some answer rested on an open question and the
        // no is not cached. A yes needs no such care, as it rests on a chain already proved.
        return cycles_ == cyclesBefore ? State::No : State::Unknown;
    }
    bool NodeLive(int n) {
        int group = HiddenGroup(n);
        return group < 0 || Reachable(group);
    }
    // A component is live when its node is active or can be activated and, for types that act only
    // when called, when another live component refers to its node.
    bool Live(int n, size_t c) {
        State& s = liveState_[size_t(n)][c];
        if (s == State::Busy) ++cycles_;
        if (s != State::Unknown) return s == State::Yes;
        s = State::Busy;
        const int cyclesBefore = cycles_;
        bool yes = NodeLive(n);
        // A type the registry does not know counts as acting by itself, so only its node decides.
        const engine::TypeInfo* type =
            engine::TypeRegistry::Instance().Find(nodes_[size_t(n)].components[c].type);
        if (yes && type && type->actsOnlyWhenCalled) {
            yes = false;
            for (size_t m = 0; m < nodes_.size() && !yes; ++m)
                for (size_t k = 0; k < nodes_[m].components.size() && !yes; ++k) {
                    // A component cannot call itself into action, but another one on the same node
                    // can. Two call-only components that refer just to each other both come out as
                    // not live, as each finds the other's question still Busy.
                    if (int(m) == n && k == c) continue;
                    for (const std::string& ref : nodes_[m].components[k].refs)
                        if (Find(ref) == n && Live(int(m), k)) {
                            yes = true;
                            break;
                        }
                }
        }
        liveState_[size_t(n)][c] = Settled(yes, cyclesBefore);
        return yes;
    }

    std::vector<Node> nodes_;
    std::unordered_map<std::string, int> byPath_;
    int cycles_ = 0;
    std::vector<State> groupState_;
    std::vector<std::vector<State>> liveState_;
};

}  // namespace

std::string FindUnreachableEnemies(const nlohmann::json& root) {
    if (!root.is_object()) return {};
    std::vector<Node> nodes;
    Collect(root, -1, "", nodes);
    // Collect has stored at least the root, because a root that is not an object was turned away
    // above. A TimeLimitRule on the root ends the check with no report.
    for (const Component& c : nodes[0].components)
        if (c.type == "TimeLimitRule") return {};
    Reach reach(std::move(nodes));
    // The list was moved into reach, so it is read back from there; the reference stays valid
    // while reach lives.
    const auto& all = reach.Nodes();
    std::vector<int> reported;
    for (size_t n = 0; n < all.size(); ++n) {
        if (!all[n].enemy) continue;
        int group = reach.HiddenGroup(int(n));
        if (group <= 0 || reach.Reachable(group)) continue;  // an inactive root is the driver's to start
        bool seen = false;
        // Several enemies can share one hidden group, which is reported once.
        for (int g : reported) seen |= g == group;
        if (!seen) reported.push_back(group);
    }
    if (reported.empty()) return {};
    std::string out = "the enemies under ";
    for (size_t i = 0; i < reported.size(); ++i) {
        const Node& g = all[size_t(reported[i])];
        std::string names;
        for (size_t n = 0; n < all.size(); ++n) {
            if (!all[n].enemy) continue;
            // Every enemy whose topmost inactive node is this group is named, giving for example
            // 'Enemies/Wave' (A, B).
            if (reach.HiddenGroup(int(n)) == reported[i])
                names += (names.empty() ? "" : ", ") +
                         (all[n].name.empty() ? std::string("(unnamed)") : all[n].name);
        }
        out += (i ? ", " : "") + ("'" + g.path + "' (" + names + ")");
    }
    return out + " start inactive and nothing in the level can activate them (no live script refers to " +
           (reported.size() == 1 ? "that node" : "those nodes") + "), so the level can never be completed";
}

}  // namespace game
