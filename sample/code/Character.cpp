/*
 * Loads the robot's prefab, and switches the robot between waving and idling by asking its
 * animator what it plays now, so no state is kept here.
 */
#include "Sample.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/vertexanimation/AnimatorWrapper.h"

using namespace Engine;
using VertexAnimation::AnimatorWrapper;

namespace Sample {

void ShowCharacter() {
    Qor::ResourceMgr::LoadSceneObject("Assets/Sample/Main/Robot.prefab");
}

void SwitchCharacterState() {
    const Handle<AnimatorWrapper> robot = SceneObject::Find("Robot")->GetComponent<AnimatorWrapper>();
    // Anything other than "Idle" leads back to "Idle".
    const std::string state = robot->IsPlayingAnimation("Idle") ? "Wave" : "Idle";
    robot->Play(state, 0);
    Say("the robot plays " + state);
}

} // namespace Sample
