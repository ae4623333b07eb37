#include "qor/vertexanimation/AnimatorWrapper.h"

#include "base/Error.h"
#include "base/ScopeExit.h"
#include "qor/vertexanimation/CustomAnimator.h"
#include "qor/vertexanimation/EngineAnimator.h"

using namespace Engine;

namespace VertexAnimation {
namespace {

// Main thread only, and here rather than in each wrapper, whose update then reads one line of its own.
/// The wrapper inside its update, if any.
const AnimatorWrapper* updating = nullptr;
/// Its animator once an event callback has replaced it, kept until the update returns.
std::unique_ptr<AnimatorBase> replaced;

} // namespace

AnimatorBase* AnimatorWrapper::CheckInit() {
    if (!m_isInitialized) {
        m_isInitialized = true;
        MakeAnimator(Owner());
    }
    return m_AnimatorBase.get();
}

void AnimatorWrapper::MakeAnimator(const Handle<SceneObject>& object) {
    if (useCustomAnimator)
        Replace(std::make_unique<CustomAnimator>(object));
    else
        Replace(std::make_unique<EngineAnimator>(object));
}

void AnimatorWrapper::Replace(std::unique_ptr<AnimatorBase> animator) {
    if (updating == this && !replaced)
        replaced = std::move(m_AnimatorBase);
    m_AnimatorBase = std::move(animator);
}

void AnimatorWrapper::InitInEditor(bool useCustom, const Handle<SceneObject>& object) {
    if (std::exchange(useCustomAnimator, useCustom) != useCustom)
        MakeAnimator(object);
}

void AnimatorWrapper::InitInGame() {
    Replace(std::make_unique<EngineAnimator>(Owner()));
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
    AnimatorBase* const running = CheckInit();
    if (!running)
        return;
    // A destroyed wrapper is freed at the end of the frame, so this one outlives the update. The scheduler
    // calls this once a frame, never from within itself.
    const Base::ScopeExit done([] {
        updating = nullptr;
        replaced.reset();
    });
    updating = this;
    running->Update();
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
