/*
 * Parses the event lists of templates into bindings and later calls the methods they name. Read
 * checks the JSON shape at once, but choosing the component and method waits for the step it
 * queues through the context, because the target object is known only then. Until that step
 * succeeds, a binding has no method and Invoke passes over it. The queued step holds a reference
 * to the list and a pointer into the JSON, so both must stay alive and in place until it has run.
 */
#include "engine/assets/Reflection.h"

#include "engine/core/Scene.h"

namespace engine {

void EventList::Invoke(const MethodArg& arg) const {
    // A called method may change this list (or destroy its owner): call from a copy.
    std::vector<EventBinding> calls = bindings;
    for (const EventBinding& b : calls) {
        // Fetched just before each call, not once up front, since an earlier call in this loop may
        // have affected the target. A binding without target or method is skipped silently.
        Component* target = b.target.Get();
        if (!target || !b.method) continue;
        // A value bound in the template wins over the raiser's: with "arg": 5 the method gets 5
        // whatever `arg` holds. monostate means nothing was bound.
        const MethodArg& passed = std::holds_alternative<std::monostate>(b.staticArg) ? arg : b.staticArg;
        Scene::GuardedCall(*target, "event method", [&] { b.method->invoke(*target, passed); });
    }
}

namespace {

// The phrases are worded to follow "takes" in the messages of ReadArg.
const char* KindName(MethodArgKind kind) {
    switch (kind) {
        case MethodArgKind::None:
            return "no argument";
        case MethodArgKind::Bool:
            return "a bool";
        case MethodArgKind::Int:
            return "a whole number";
        case MethodArgKind::Float:
            return "a number";
        case MethodArgKind::String:
            return "a string";
        case MethodArgKind::Collision:
            return "the raiser's contact";
        case MethodArgKind::Collider:
            return "the raiser's collider";
    }
    return "?";
}

/// The static argument for `method` from "arg", or an error. No "arg": the raiser's value is passed.
[[nodiscard]] std::string ReadArg(const MethodInfo& method, const nlohmann::json* arg, MethodArg& out) {
    if (!arg) return {};
    const nlohmann::json& a = *arg;
    // A value that fits returns from its case; a break leads to the mismatch message at the end.
    switch (method.arg) {
        case MethodArgKind::Bool:
            if (!a.is_boolean()) break;
            out = a.get<bool>();
            return {};
        case MethodArgKind::Int:
            // The parser stores 3.0 as floating point, so an int method refuses it, while a float
            // method accepts a plain 3.
            if (!a.is_number_integer()) break;
            out = a.get<int>();
            return {};
        case MethodArgKind::Float:
            if (!a.is_number() || !std::isfinite(a.get<double>())) break;
            out = a.get<float>();
            return {};
        case MethodArgKind::String:
            if (!a.is_string()) break;
            out = a.get<std::string>();
            return {};
        // No argument, a contact and a collider have no JSON form, so giving "arg" for them is an
        // error.
        default:
            return "method '" + method.name + "' takes " + KindName(method.arg) + "; remove \"arg\"";
    }
    return "method '" + method.name + "' takes " + KindName(method.arg) + " as \"arg\"";
}

}  // namespace

std::string FieldCodec<EventList>::Read(const nlohmann::json& j, EventList& out, BindContext& ctx) {
    if (!j.is_array()) return "expected an array of {\"target\": {\"ref\": ...}, \"method\": \"Name\"}";
    // Sized before anything is queued, because each queued step writes to its own slot by index.
    out.bindings.assign(j.size(), EventBinding{});
    for (size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& call = j[i];
        std::string at = "call " + std::to_string(i) + ": ";
        if (!call.is_object()) return at + "expected {\"target\": {\"ref\": ...}, \"method\": \"Name\"}";
        // Unknown keys are errors so that a typo such as "args" is reported instead of silently
        // losing the value.
        for (auto& [key, value] : call.items())
            if (key != "target" && key != "method" && key != "arg")
                return at + "unknown key '" + key + "' (use \"target\", \"method\", \"arg\")";
        if (!call.contains("method") || !call["method"].is_string()) return at + "expected a \"method\" name";
        if (!call.contains("target")) return at + "expected a \"target\" reference";
        std::string method = call["method"].get<std::string>();
        const nlohmann::json* arg = call.contains("arg") ? &call["arg"] : nullptr;
        std::string error = ctx.DeferRef(
            call["target"], [&out, i, method, arg, at](SceneObject& target, const std::string& component) {
                const TypeInfo* wanted =
                    component.empty() ? nullptr : TypeRegistry::Instance().Find(component);
                // The first component that fits the requested type and offers the method wins; one
                // that lacks the method is passed over.
                for (auto& c : target.Components()) {
                    const TypeInfo* type = c->Type();
                    if (!type || (wanted && !type->IsA(*wanted))) continue;
                    const MethodInfo* m = type->FindMethod(method);
                    if (!m) continue;
                    EventBinding& b = out.bindings[i];
                    // The argument can be checked only here, once the method and its kind are
                    // known. On an error the target and method stay unset, so the binding does
                    // nothing.
                    if (std::string e = ReadArg(*m, arg, b.staticArg); !e.empty()) return at + e;
                    b.target = Ref<Component>(c.get());
                    b.method = m;
                    return std::string();
                }
                return at + "'" + target.Path() + "' has no " +
                       (wanted ? component : std::string("component")) + " with a bindable method '" +
                       method + "'";
            });
        if (!error.empty()) return at + error;
    }
    return {};
}

}  // namespace engine
