/*
 * Describes the player components to the engine's type registry, so that templates can name them
 * and fill in their fields. Each builder ties a text name to a C++ type, and each Field or Method
 * call ties a text name to a member. The compiler checks the member pointers but not the strings:
 * a renamed member stops the build until its line is updated, while a changed string still builds
 * and no longer matches the templates that use the old name.
 */
#include "game/player/PlayerTypes.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "game/player/FullScreenInputHandler.h"
#include "game/player/GrabPoint.h"
#include "game/player/GrabTrigger.h"
#include "game/player/GroundShadow.h"
#include "game/player/Hand.h"
#include "game/player/HandAnimationEvents.h"
#include "game/player/HandListener.h"
#include "game/player/InputManager.h"
#include "game/player/MultiPointerInputModule.h"
#include "game/player/ObjectDefinition.h"
#include "game/player/ObjectHitEffect.h"
#include "game/player/Player.h"
#include "game/player/ThrowableObject.h"

namespace game {

void RegisterPlayerTypes() {
    using engine::TypeBuilder;
    // The listener types have their own registration function and are registered through this
    // call, so start-up code needs just the one entry point.
    RegisterHandListenerTypes();
    // Only the input switch is exposed. The pointer flags and position are run-time state written
    // by the event handlers, and the position callback is set from code.
    TypeBuilder<InputManager>("InputManager")
        .Base<engine::Graphic>()
        .Field("inputEnabled", &InputManager::inputEnabled);
    // Registered by name alone: its public mouse positions are overwritten on activation, so there
    // is nothing here for a template to set.
    TypeBuilder<MultiPointerInputModule>("MultiPointerInputModule");
    TypeBuilder<FullScreenInputHandler>("FullScreenInputHandler")
        .Field("attachedCamera", &FullScreenInputHandler::attachedCamera)
        .Field("receiver", &FullScreenInputHandler::receiver)
        .Field("distanceFromCamera", &FullScreenInputHandler::distanceFromCamera);

    // `hand` is left out because SetHand creates it at run time. ShakeCamera has three overloads,
    // so the cast is needed to pick the one without arguments; a bare member pointer would be
    // ambiguous.
    TypeBuilder<Player>("Player")
        .Field("target", &Player::target)
        .Field("virtualCamera", &Player::virtualCamera)
        .Field("mainCamera", &Player::mainCamera)
        .Field("throwForce", &Player::throwForce)
        .Field("TargetEnabled", &Player::TargetEnabled)
        .Field("testPointer", &Player::testPointer)
        .Method("ShakeCamera", static_cast<void (Player::*)()>(&Player::ShakeCamera))
        .Method("TestRayCast", &Player::TestRayCast);

    TypeBuilder<GroundShadow>("GroundShadow")
        .Field("follow", &GroundShadow::follow)
        .Field("size", &GroundShadow::size)
        .Field("maxHeight", &GroundShadow::maxHeight);

    // This throwForce is a separate member from the one registered on Player, whose value SetHand
    // passes to Hand::Init. When tuning the force, check how Init treats the two.
    TypeBuilder<Hand>("Hand")
        .Field("animator", &Hand::animator)
        .Field("trail", &Hand::trail)
        .Field("TRAIL_TIME", &Hand::TRAIL_TIME)
        .Field("enableTrail", &Hand::enableTrail)
        .Field("rigidbody", &Hand::rigidbody)
        .Field("collider", &Hand::collider)
        .Field("resetTransform", &Hand::resetTransform)
        .Field("audioSource", &Hand::audioSource)
        .Field("punchSe", &Hand::punchSe)
        .Field("breakSE", &Hand::breakSE)
        .Field("topGrabber", &Hand::topGrabber)
        .Field("bottomGrabber", &Hand::bottomGrabber)
        .Field("fixerGrabber", &Hand::fixerGrabber)
        .Field("fixedJointGrabber", &Hand::fixedJointGrabber)
        .Field("configurableJointGrabber", &Hand::configurableJointGrabber)
        .Field("grabbedTransform", &Hand::grabbedTransform)
        .Field("pullbackTransformForInstantThrow", &Hand::pullbackTransformForInstantThrow)
        .Field("pullbackTransform", &Hand::pullbackTransform)
        .Field("throwTransform", &Hand::throwTransform)
        .Field("throwRotationBase", &Hand::throwRotationBase)
        .Field("throwForce", &Hand::throwForce)
        .Method("Impulse", &Hand::Impulse);
    // Uses the same method name as Hand above, but on its own type, so renaming one does not
    // rename the other.
    TypeBuilder<HandAnimationEvents>("HandAnimationEvents").Method("Impulse", &HandAnimationEvents::Impulse);

    // Top and bottom each pair a point with a joint; the fixer has a point only.
    TypeBuilder<GrabPoint>("GrabPoint")
        .Field("topPoint", &GrabPoint::topPoint)
        .Field("topJoint", &GrabPoint::topJoint)
        .Field("bottomPoint", &GrabPoint::bottomPoint)
        .Field("bottomJoint", &GrabPoint::bottomJoint)
        .Field("fixerPoint", &GrabPoint::fixerPoint);
    TypeBuilder<ThrowableObject>("ThrowableObject")
        .Field("root", &ThrowableObject::root)
        .Field("rigidbody", &ThrowableObject::rigidbody)
        .Field("rigidbodyList", &ThrowableObject::rigidbodyList)
        .Field("grabPointRootList", &ThrowableObject::grabPointRootList)
        .Field("gravity", &ThrowableObject::gravity)
        .Method("ResetObject", &ThrowableObject::ResetObject)
        .Method("RecalculateGrabPointScale", &ThrowableObject::RecalculateGrabPointScale)
        .Method("ChangeThrowableLayer", &ThrowableObject::ChangeThrowableLayer);
    // The field onGrab and the method OnGrab differ only in the case of one letter, so both
    // strings must keep their exact spelling.
    TypeBuilder<GrabTrigger>("GrabTrigger")
        .Field("onGrab", &GrabTrigger::onGrab)
        .Method("OnGrab", &GrabTrigger::OnGrab);
    // "type" names the component in templates, so the flag field is "objectType".
    TypeBuilder<ObjectDefinition>("ObjectDefinition").Field("objectType", &ObjectDefinition::type);
    // Only PlayOnSpot is exposed, as it needs no arguments: it takes the point and direction from
    // the object's own transform, whereas Play expects both from its caller. An effect left
    // without a particleTemplate stays silent, because Play returns at once.
    TypeBuilder<ObjectHitEffect>("ObjectHitEffect")
        .Field("particleTemplate", &ObjectHitEffect::particleTemplate)
        .Method("PlayOnSpot", &ObjectHitEffect::PlayOnSpot);
}

}  // namespace game
