#include "qor/vertexanimation/AnimatorWrapper.h"

#include "base/Error.h"
#include "qor/vertexanimation/CustomAnimator.h"
#include "qor/vertexanimation/EngineAnimator.h"

using namespace Engine;

namespace VertexAnimation {

const std::shared_ptr<AnimatorBase>& AnimatorWrapper::CheckInit() {
    if (!m_isInitialized) {
        m_isInitialized = true;
        MakeAnimator(Owner());
    }
    return m_AnimatorBase;
}

void AnimatorWrapper::MakeAnimator(const Handle<SceneObject>& object) {
    if (useCustomAnimator)
        m_AnimatorBase = std::make_shared<CustomAnimator>(object);
    else
        m_AnimatorBase = std::make_shared<EngineAnimator>(object);
}

void AnimatorWrapper::InitInEditor(bool useCustom, const Handle<SceneObject>& object) {
    if (std::exchange(useCustomAnimator, useCustom) != useCustom)
        MakeAnimator(object);
}

void AnimatorWrapper::InitInGame() {
    m_AnimatorBase = std::make_shared<EngineAnimator>(Owner());
    animator().OnEnable();
}

AnimatorBase& AnimatorWrapper::animator() {
    return Base::Require(CheckInit(), "The wrapper's animator");
}

void AnimatorWrapper::RegisterAnimationEventCallback(StringEventCallback stringEventCallback,
                                                     IntEventCallback intEventCallback,
                                                     FloatEventCallback floatEventCallback) {
    if (CheckInit())
        m_AnimatorBase->RegisterAnimationEventCallback(
            std::move(stringEventCallback), std::move(intEventCallback), std::move(floatEventCallback));
}

void AnimatorWrapper::UnregisterAnimationEventCallback() {
    if (CheckInit())
        m_AnimatorBase->UnregisterAnimationEventCallback();
}

void AnimatorWrapper::OnUpdate() {
    // A copy, since an event's callback may replace the animator.
    if (const std::shared_ptr<AnimatorBase> held = CheckInit())
        held->Update();
}

void AnimatorWrapper::OnDisable() {
    if (CheckInit())
        m_AnimatorBase->OnDisable();
}

void AnimatorWrapper::OnDestroy() {
    if (CheckInit())
        m_AnimatorBase->OnDestroy();
}

} // namespace VertexAnimation
