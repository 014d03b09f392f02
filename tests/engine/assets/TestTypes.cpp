/*
 * Makes the test components known to the reflection system by name, field by field and method by
 * method, so templates can fill and bind them. The lifecycle callbacks append to one static list
 * shared by all probes, which lets a test read the order of events across objects.
 */
#include "TestTypes.h"

#include "engine/assets/Reflection.h"

namespace engine::test {

void Probe::Awake() {
    // The fields go into the text to show what was already set when Awake ran: count 3 and a
    // target named Door give "Awake Root count=3 target=Door".
    events.push_back("Awake " + Object().Name() + " count=" + std::to_string(count) +
                     (target ? " target=" + target->Name() : ""));
}
void Probe::OnEnable() { events.push_back("OnEnable " + Object().Name()); }
void Probe::Start() { events.push_back("Start " + Object().Name()); }

void RegisterTestTypes() {
    // Repeated calls return early, so each test can call this without registering a type twice.
    static bool done = false;
    if (done) return;
    done = true;
    TypeBuilder<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("mass", &Probe::mass)
        .Field("label", &Probe::label)
        .Field("flag", &Probe::flag)
        .Field("offset", &Probe::offset)
        .Field("color", &Probe::color)
        .Field("mode", &Probe::mode)
        .Field("target", &Probe::target)
        .Field("other", &Probe::other)
        .Field("list", &Probe::list)
        .Field("onHit", &Probe::onHit)
        .Field("text", &Probe::text)
        .Method("Ping", &Probe::Ping)
        .Method("Add", &Probe::Add)
        .Method("Say", &Probe::Say)
        .Method("Touched", &Probe::Touched)
        .Method("Hit", &Probe::Hit);
    TypeBuilder<Marker>("Marker")
        .Field("id", &Marker::id)
        // A careless reader that skips the type check: a wrong value throws inside it.
        .CustomField("strict", [](Marker& m, const nlohmann::json& j, BindContext&) {
            m.id = j.get<int>();
            return std::string();
        });
    TypeBuilder<AbstractThing>("AbstractThing");
}

}  // namespace engine::test
