// Reflection tables of the physics components: the field names level templates write.

#include "engine/physics/RegisterPhysicsTypes.h"

#include "engine/assets/JsonRead.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// Connects values in JSON level templates to the setters of the physics components.
// RegisterPhysicsTypes gives each component type its field names and pairs each name with a
// function that parses the JSON and calls a setter; that function returns an empty string on
// success or the error text otherwise. Values are parsed into locals and handed to the component
// only once the whole value is accepted, so a rejected field leaves the component as it was. Plain
// values go through Setter, joint limits through LimitField, and hinge structs through
// ReadFloatObject. References to other bodies are handed to the BindContext to be resolved.
template <>
struct EnumNames<CollisionDetectionMode> {
    // The array size has to match the list: with a larger size the spare entries would still
    // compile but carry a null name, and with a smaller one the code would not compile.
    static constexpr std::array<std::pair<CollisionDetectionMode, const char*>, 4> values{
        {{CollisionDetectionMode::Discrete, "Discrete"},
         {CollisionDetectionMode::Continuous, "Continuous"},
         {CollisionDetectionMode::ContinuousDynamic, "ContinuousDynamic"},
         {CollisionDetectionMode::ContinuousSpeculative, "ContinuousSpeculative"}}};
};
// An explicit specialization must be declared before any code that would instantiate it, so this
// table stays above the setter helpers and the registration below.
template <>
struct EnumNames<ConfigurableJointMotion> {
    static constexpr std::array<std::pair<ConfigurableJointMotion, const char*>, 3> values{
        {{ConfigurableJointMotion::Locked, "Locked"},
         {ConfigurableJointMotion::Limited, "Limited"},
         {ConfigurableJointMotion::Free, "Free"}}};
};

namespace {

/// A template field written through the component's setter.
template <class T, class C, class V>
std::function<std::string(T&, const nlohmann::json&, BindContext&)> Setter(void (C::*set)(V)) {
    // Only the member pointer is captured, so one function serves every T. The decay strips const
    // and reference from the setter's parameter type, which lets a setter taking a const reference
    // be read into a plain local of that type.
    return [set](T& c, const nlohmann::json& j, BindContext& ctx) -> std::string {
        std::decay_t<V> value{};
        std::string error = FieldCodec<std::decay_t<V>>::Read(j, value, ctx);
        // The setter runs only after a clean read, so whatever checks or updates it makes never
        // see a half-read value.
        if (error.empty()) (c.*set)(value);
        return error;
    };
}

/// Reads {"name": number, ...} into floats; unknown keys are errors so typos show.
[[nodiscard]] std::string ReadFloatObject(const nlohmann::json& j,
                                          std::initializer_list<std::pair<const char*, float*>> fields,
                                          bool* flag = nullptr, const char* flagName = nullptr) {
    // Null, arrays and bare numbers stop here. An empty object passes and leaves all outputs as
    // the caller set them.
    if (!j.is_object()) return "expected an object";
    for (auto& [key, value] : j.items()) {
        bool known = false;
        // Outputs are written key by key, so an error on a later key can leave earlier ones
        // already changed. Callers therefore pass pointers into a local struct and apply it only
        // when the result is empty. Keys that are absent keep the value the caller put there.
        for (auto& [name, out] : fields) {
            if (key != name) continue;
            if (!json_read::Float(value, *out)) return "'" + key + "' must be a finite number";
            known = true;
        }
        // Handles the single optional boolean, which the float list cannot hold. A caller that
        // passes flag must pass flagName too, since the key is compared with it without a null
        // check.
        if (!known && flag && key == flagName) {
            if (!value.is_boolean()) return "'" + key + "' must be true or false";
            *flag = value.get<bool>();
            known = true;
        }
        if (!known) return "unknown key '" + key + "'";
    }
    return {};
}

// Builds the reader for a SoftJointLimit field, which accepts a number or an object: 45 and
// {"limit": 45} give the same result.
template <class T>
std::function<std::string(T&, const nlohmann::json&, BindContext&)> LimitField(
    void (T::*set)(SoftJointLimit)) {
    return [set](T& c, const nlohmann::json& j, BindContext&) -> std::string {
        // Starts from a default SoftJointLimit, not the joint's current one, so an empty object
        // sets the default limit. The hinge fields below differ: they begin with the current
        // values.
        SoftJointLimit limit;
        if (j.is_number()) {
            if (!json_read::Float(j, limit.limit)) return "expected a finite number";
        } else if (std::string e = ReadFloatObject(j, {{"limit", &limit.limit}}); !e.empty()) {
            return "expected a number or {\"limit\": n}: " + e;
        }
        (c.*set)(limit);
        return {};
    };
}

// Accepts one name, a list of names or the raw bits. All three forms build a complete new value
// that replaces the body's constraints; nothing is merged with those already set.
[[nodiscard]] std::string ReadConstraints(RigidBody& b, const nlohmann::json& j, BindContext&) {
    static const std::pair<const char*, RigidbodyConstraints> names[] = {
        {"None", RigidbodyConstraints::None},
        {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
        {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
        {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
        {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
        {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
        {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
        {"FreezePosition", RigidbodyConstraints::FreezePosition},
        {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
        {"FreezeAll", RigidbodyConstraints::FreezeAll}};
    // Adds the named flag to out instead of overwriting it, which is what lets a list build up a
    // combination. Matching is exact and case-sensitive, and non-strings are refused, so numbers
    // inside a list are errors.
    auto byName = [&](const nlohmann::json& v, RigidbodyConstraints& out) -> bool {
        if (!v.is_string()) return false;
        for (auto& [n, f] : names)
            if (v.get<std::string>() == n) {
                out = out | f;
                return true;
            }
        return false;
    };
    RigidbodyConstraints result = RigidbodyConstraints::None;
    // Only integers take this branch; 2.5 falls through to the name lookup and gets the general
    // error.
    if (j.is_number_integer()) {
        int bits = 0;
        // Any bit outside FreezeAll is refused. With a mask of 126, 6 passes because 6 & ~126 is
        // 0, while 1, 128 and -1 each leave a bit over and fail.
        if (!json_read::Int(j, bits) || (bits & ~static_cast<int>(RigidbodyConstraints::FreezeAll)))
            return "constraint bits must be within 126";
        result = static_cast<RigidbodyConstraints>(bits);
    } else if (j.is_array()) {
        // ["FreezePositionX", "FreezeRotation"] ends with both flags combined. An empty list
        // leaves None, which clears the constraints, and one bad entry rejects the whole list.
        for (auto& v : j)
            if (!byName(v, result))
                return "unknown constraint in the list (use FreezePositionX ... FreezeAll)";
    } else if (!byName(j, result)) {
        return "expected a constraint name, a list of names or the bit value";
    }
    b.SetConstraints(result);
    return {};
}

}  // namespace

// Fields shared by a family are listed once, on Collider or Joint, and the concrete types refer to
// them through Base. A field name here is what templates must write, so renaming one breaks the
// templates that use it.
void RegisterPhysicsTypes() {
    TypeBuilder<RigidBody>("RigidBody")
        .CustomField("mass", Setter<RigidBody>(&RigidBody::SetMass))
        .CustomField("drag", Setter<RigidBody>(&RigidBody::SetDrag))
        .CustomField("angularDrag", Setter<RigidBody>(&RigidBody::SetAngularDrag))
        .CustomField("useGravity", Setter<RigidBody>(&RigidBody::SetUseGravity))
        .CustomField("isKinematic", Setter<RigidBody>(&RigidBody::SetKinematic))
        .CustomField("constraints", ReadConstraints)
        .CustomField("collisionDetectionMode", Setter<RigidBody>(&RigidBody::SetCollisionDetectionMode))
        .CustomField("solverIterations", Setter<RigidBody>(&RigidBody::SetSolverIterations))
        .CustomField("solverVelocityIterations", Setter<RigidBody>(&RigidBody::SetSolverVelocityIterations))
        .CustomField("maxAngularVelocity", Setter<RigidBody>(&RigidBody::SetMaxAngularVelocity))
        .CustomField("automaticCenterOfMass", Setter<RigidBody>(&RigidBody::SetAutomaticCenterOfMass))
        .CustomField("centerOfMass", Setter<RigidBody>(&RigidBody::SetCenterOfMass))
        .Method("WakeUp", &RigidBody::WakeUp)
        .Method("Sleep", &RigidBody::Sleep);

    // isTrigger and center belong to all the collider shapes below; each shape adds only its own
    // dimensions or geometry.
    TypeBuilder<Collider>("Collider")
        .CustomField("isTrigger", Setter<Collider>(&Collider::SetTrigger))
        .CustomField("center", Setter<Collider>(&Collider::SetCenter));
    TypeBuilder<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .CustomField("size", Setter<BoxCollider>(&BoxCollider::SetSize));
    TypeBuilder<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .CustomField("radius", Setter<SphereCollider>(&SphereCollider::SetRadius));
    TypeBuilder<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .CustomField("radius", Setter<CapsuleCollider>(&CapsuleCollider::SetRadius))
        .CustomField("height", Setter<CapsuleCollider>(&CapsuleCollider::SetHeight))
        .CustomField("direction",
                     [](CapsuleCollider& c, const nlohmann::json& j, BindContext&) -> std::string {
                         int direction = -1;
                         // Integers outside 0 to 2 drop through to the error at the end, since
                         // they are not strings either.
                         if (json_read::Int(j, direction) && direction >= 0 && direction <= 2) {
                             c.SetDirection(direction);
                             return {};
                         }
                         if (j.is_string()) {
                             std::string s = j.get<std::string>();
                             if (s == "X" || s == "Y" || s == "Z") {
                                 // The letters are consecutive, so the subtraction gives X = 0, Y
                                 // = 1 and Z = 2, the same indices the integer form takes.
                                 // Lower-case letters are rejected by the test above.
                                 c.SetDirection(s[0] - 'X');
                                 return {};
                             }
                         }
                         return "expected 0, 1, 2 or \"X\", \"Y\", \"Z\"";
                     });
    TypeBuilder<MeshCollider>("MeshCollider")
        .Base<Collider>()
        .CustomField("convex", Setter<MeshCollider>(&MeshCollider::SetConvex))
        .CustomField("points", [](MeshCollider& c, const nlohmann::json& j, BindContext& ctx) -> std::string {
            // The full list is read before the collider is touched, so one bad point keeps the old
            // geometry. The move avoids copying the list, which is not used afterwards.
            std::vector<glm::vec3> points;
            std::string e = FieldCodec<std::vector<glm::vec3>>::Read(j, points, ctx);
            if (e.empty()) c.SetPoints(std::move(points));
            return e;
        });

    TypeBuilder<Joint>("Joint")
        .CustomField("connectedBody",
                     [](Joint& joint, const nlohmann::json& j, BindContext& ctx) -> std::string {
                         // An explicit null clears the connected body at once, with no reference
                         // to resolve.
                         if (j.is_null()) {
                             joint.SetConnectedBody(nullptr);
                             return {};
                         }
                         // The callback holds a Ref and not the raw joint reference, because the
                         // joint may be gone by the time the target is resolved.
                         Ref<Joint> self(&joint);
                         return ctx.DeferRef(
                             j, [self](SceneObject& target, const std::string&) -> std::string {
                                 Joint* jt = self.Get();
                                 // A joint that no longer exists is not an error: there is nothing
                                 // left to connect.
                                 if (!jt) return {};
                                 RigidBody* body = target.GetComponent<RigidBody>();
                                 // The target must carry a RigidBody itself; its path goes into
                                 // the message so the faulty reference can be found in the
                                 // template.
                                 if (!body) return "'" + target.Path() + "' has no RigidBody to connect to";
                                 jt->SetConnectedBody(body);
                                 return {};
                             });
                     })
        .CustomField("anchor", Setter<Joint>(&Joint::SetAnchor))
        .CustomField("connectedAnchor", Setter<Joint>(&Joint::SetConnectedAnchor))
        .CustomField("autoConfigureConnectedAnchor", Setter<Joint>(&Joint::SetAutoConfigureConnectedAnchor))
        .CustomField("axis", Setter<Joint>(&Joint::SetAxis))
        .CustomField("enableCollision", Setter<Joint>(&Joint::SetEnableCollision))
        .CustomField("enableProjection", Setter<Joint>(&Joint::SetEnableProjection))
        .CustomField("projectionDistance", Setter<Joint>(&Joint::SetProjectionDistance))
        .CustomField("breakForce", Setter<Joint>(&Joint::SetBreakForce))
        .CustomField("breakTorque", Setter<Joint>(&Joint::SetBreakTorque))
        .Method("Disconnect", &Joint::Disconnect);
    TypeBuilder<FixedJoint>("FixedJoint").Base<Joint>();
    // The twist has separate low and high limits, while each swing has one. All four accept the
    // number or object form that LimitField reads.
    TypeBuilder<CharacterJoint>("CharacterJoint")
        .Base<Joint>()
        .CustomField("swingAxis", Setter<CharacterJoint>(&CharacterJoint::SetSwingAxis))
        .CustomField("lowTwistLimit", LimitField(&CharacterJoint::SetLowTwistLimit))
        .CustomField("highTwistLimit", LimitField(&CharacterJoint::SetHighTwistLimit))
        .CustomField("swing1Limit", LimitField(&CharacterJoint::SetSwing1Limit))
        .CustomField("swing2Limit", LimitField(&CharacterJoint::SetSwing2Limit));
    // Each axis has a motion mode and the limits are separate fields. Angular X takes a low and a
    // high limit, angular Y and Z one each, and the three linear axes share linearLimit.
    TypeBuilder<ConfigurableJoint>("ConfigurableJoint")
        .Base<Joint>()
        .CustomField("secondaryAxis", Setter<ConfigurableJoint>(&ConfigurableJoint::SetSecondaryAxis))
        .CustomField("xMotion", Setter<ConfigurableJoint>(&ConfigurableJoint::SetXMotion))
        .CustomField("yMotion", Setter<ConfigurableJoint>(&ConfigurableJoint::SetYMotion))
        .CustomField("zMotion", Setter<ConfigurableJoint>(&ConfigurableJoint::SetZMotion))
        .CustomField("angularXMotion", Setter<ConfigurableJoint>(&ConfigurableJoint::SetAngularXMotion))
        .CustomField("angularYMotion", Setter<ConfigurableJoint>(&ConfigurableJoint::SetAngularYMotion))
        .CustomField("angularZMotion", Setter<ConfigurableJoint>(&ConfigurableJoint::SetAngularZMotion))
        .CustomField("linearLimit", LimitField(&ConfigurableJoint::SetLinearLimit))
        .CustomField("lowAngularXLimit", LimitField(&ConfigurableJoint::SetLowAngularXLimit))
        .CustomField("highAngularXLimit", LimitField(&ConfigurableJoint::SetHighAngularXLimit))
        .CustomField("angularYLimit", LimitField(&ConfigurableJoint::SetAngularYLimit))
        .CustomField("angularZLimit", LimitField(&ConfigurableJoint::SetAngularZLimit));
    TypeBuilder<HingeJoint>("HingeJoint")
        .Base<Joint>()
        .CustomField("useLimits", Setter<HingeJoint>(&HingeJoint::SetUseLimits))
        .CustomField("useSpring", Setter<HingeJoint>(&HingeJoint::SetUseSpring))
        .CustomField("useMotor", Setter<HingeJoint>(&HingeJoint::SetUseMotor))
        .CustomField(
            "limits",
            [](HingeJoint& h, const nlohmann::json& j, BindContext&) -> std::string {
                // Starting from the current limits makes a partial object an edit: with limits of
                // -10 and 45, {"max": 90} gives -10 and 90.
                JointLimits l = h.Limits();
                if (std::string e = ReadFloatObject(j, {{"min", &l.min}, {"max", &l.max}}); !e.empty())
                    return e;
                h.SetLimits(l);
                return {};
            })
        .CustomField("spring",
                     [](HingeJoint& h, const nlohmann::json& j, BindContext&) -> std::string {
                         // As with limits, keys left out keep the hinge's present spring values.
                         JointSpring s = h.Spring();
                         if (std::string e = ReadFloatObject(j, {{"spring", &s.spring},
                                                                 {"damper", &s.damper},
                                                                 {"targetPosition", &s.targetPosition}});
                             !e.empty())
                             return e;
                         h.SetSpring(s);
                         return {};
                     })
        .CustomField("motor", [](HingeJoint& h, const nlohmann::json& j, BindContext&) -> std::string {
            // freeSpin is a boolean, so it goes through the flag arguments of ReadFloatObject; a
            // number there is an error, as is a boolean for targetVelocity or force.
            JointMotor m = h.Motor();
            if (std::string e = ReadFloatObject(
                    j, {{"targetVelocity", &m.targetVelocity}, {"force", &m.force}}, &m.freeSpin, "freeSpin");
                !e.empty())
                return e;
            h.SetMotor(m);
            return {};
        });

    LoadPhysicsSettings();
    // The lambda captures nothing and asks LayerMask on each call, so no copy of the layer names
    // is kept here.
    Templates::SetLayerNameResolver([](std::string_view name) { return LayerMask::NameToLayer(name); });
}

}  // namespace engine
