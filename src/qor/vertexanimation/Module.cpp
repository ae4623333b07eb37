/*
 * Describes the vertex animation structs, the baked data asset, two marker components and
 * AnimatorWrapper to the reflection system under fixed string names. RegisterModule is the way in:
 * it has the animation and graphics modules register first, then defines one assembly and hands it
 * by reference to RegisterData and AnimatorWrapper::RegisterType, which add to it. A static flag
 * lets only the first call do this work. The strings are separate from the C++ identifiers, so
 * renaming a member in C++ leaves its reflected name as it was.
 */
#include "qor/vertexanimation/Module.h"

#include "base/reflection/Registration.h"
#include "engine/animation/Module.h"
#include "engine/graphics/Module.h"
#include "qor/vertexanimation/AnimatorWrapper.h"
#include "qor/vertexanimation/Markers.h"

using namespace Engine;

namespace VertexAnimation {
namespace {

// Works from the parts to the whole: the condition comes before the transition, the transition,
// speed and event structs before the state, and the asset last.
void RegisterData(Base::Assembly& assembly) {
    using Condition = AnimationTransitionConditionInfo;
    using Data = BakedAnimationData;
    assembly.Struct<MaterialInfo>("VertexAnimation.MaterialInfo")
        .Field("meshRendererName", &MaterialInfo::meshRendererName)
        .Field("boundMin", &MaterialInfo::boundMin)
        .Field("boundRange", &MaterialInfo::boundRange)
        .Field("sampleOffset", &MaterialInfo::sampleOffset)
        .Field("endFrameRatio", &MaterialInfo::endFrameRatio);
    assembly.Struct<AnimationInfo>("VertexAnimation.AnimationInfo")
        .Field("clipGuid", &AnimationInfo::clipGuid)
        .Field("clipName", &AnimationInfo::clipName)
        .Field("lengthInSeconds", &AnimationInfo::lengthInSeconds)
        .Field("loop", &AnimationInfo::loop)
        .Field("totalFrames", &AnimationInfo::totalFrames)
        .Field("cpuDrivenAnimStartOffset", &AnimationInfo::cpuDrivenAnimStartOffset);
    assembly.Struct<Condition>("VertexAnimation.AnimationTransitionConditionInfo")
        .Field("mode", &Condition::mode)
        .Field("parameter", &Condition::parameter)
        .Field("threshold", &Condition::threshold);
    assembly.Struct<AnimationTransitionInfo>("VertexAnimation.AnimationTransitionInfo")
        .Field("fromStateName", &AnimationTransitionInfo::fromStateName)
        .Field("toStateName", &AnimationTransitionInfo::toStateName)
        .Field("conditions", &AnimationTransitionInfo::conditions)
        .Field("hasExitTime", &AnimationTransitionInfo::hasExitTime)
        .Field("fixedDuration", &AnimationTransitionInfo::fixedDuration)
        .Field("exitTime", &AnimationTransitionInfo::exitTime)
        .Field("transitionDuration", &AnimationTransitionInfo::transitionDuration)
        .Field("transitionOffset", &AnimationTransitionInfo::transitionOffset);
    assembly.Struct<AnimationSpeedInfo>("VertexAnimation.AnimationSpeedInfo")
        .Field("speed", &AnimationSpeedInfo::speed)
        .Field("speedParameter", &AnimationSpeedInfo::speedParameter)
        .Field("speedParameterActive", &AnimationSpeedInfo::speedParameterActive);
    assembly.Struct<AnimationEventInfo>("VertexAnimation.AnimationEventInfo")
        .Field("functionName", &AnimationEventInfo::functionName)
        .Field("stringParameter", &AnimationEventInfo::stringParameter)
        .Field("floatParameter", &AnimationEventInfo::floatParameter)
        .Field("intParameter", &AnimationEventInfo::intParameter)
        .Field("time", &AnimationEventInfo::time);
    assembly.Struct<AnimationStateInfo>("VertexAnimation.AnimationStateInfo")
        .Field("stateName", &AnimationStateInfo::stateName)
        .Field("animationIndex", &AnimationStateInfo::animationIndex)
        .Field("transitions", &AnimationStateInfo::transitions)
        .Field("events", &AnimationStateInfo::events)
        .Field("speedInfo", &AnimationStateInfo::speedInfo)
        .Field("replay", &AnimationStateInfo::replay);
    assembly.Struct<AnimationParameterInfo>("VertexAnimation.AnimationParameterInfo")
        .Field("name", &AnimationParameterInfo::name)
        .Field("nameHash", &AnimationParameterInfo::nameHash)
        .Field("type", &AnimationParameterInfo::type)
        .Field("defaultFloat", &AnimationParameterInfo::defaultFloat)
        .Field("defaultInt", &AnimationParameterInfo::defaultInt)
        .Field("defaultBool", &AnimationParameterInfo::defaultBool);
    // Unlike the plain structs above, this one names DataAsset as its base and registers a default
    // constructor, so reflection can create an instance and treat it as an asset.
    assembly.Class<Data, DataAsset>("VertexAnimation.BakedAnimationData")
        .Constructor<>()
        .Field("templateName", &Data::templateName)
        .Field("cpuDrivenCustomBoneTranslations", &Data::cpuDrivenCustomBoneTranslations)
        .Field("cpuDrivenCustomBoneRotations", &Data::cpuDrivenCustomBoneRotations)
        .Field("cpuDrivenCustomBoneScalings", &Data::cpuDrivenCustomBoneScalings)
        .Field("cpuDrivenCustomBoneNames", &Data::cpuDrivenCustomBoneNames)
        .Field("materialInfos", &Data::materialInfos)
        .Field("animationInfo", &Data::animationInfo)
        .Field("animationStateInfo", &Data::animationStateInfo)
        .Field("parameterInfo", &Data::parameterInfo);
}

} // namespace

// A static member rather than a helper in the unnamed namespace, so it may take the addresses of
// private members of AnimatorWrapper.
void AnimatorWrapper::RegisterType(Base::Assembly& assembly) {
    using Self = AnimatorWrapper;
    using Text = std::string;
    // The lambdas pin down one signature per reflected method: a std::string taken by value, fixed
    // argument types, and any result dropped. Play is thus exposed with both of its arguments. The
    // names in braces label the arguments after self, in order, and must change along with the
    // lambda. The getters are bound by plain member pointer, so an overload of one would make its
    // binding ambiguous. Speed is a property, so setting it runs set_speed instead of writing a
    // field.
    assembly.Class<Self, Component>("VertexAnimation.AnimatorWrapper")
        .Constructor<>()
        .Field("CPUAnimLerp", &Self::CPUAnimLerp)
        .Field("useCustomAnimator", &Self::useCustomAnimator)
        .Field("mAnimationData", &Self::mAnimationData)
        .Private()
        .Property("speed", &Self::speed, &Self::set_speed)
        .Method("Play", [](Self& self, Text state, float offset) { self.Play(state, offset); },
                {"stateName", "normalizedStartOffset"})
        .Method("SetTrigger", [](Self& self, Text name) { self.SetTrigger(name); }, {"name"})
        .Method("SetBool", [](Self& self, Text name, bool value) { self.SetBool(name, value); },
                {"name", "value"})
        .Method("SetInteger", [](Self& self, Text name, int value) { self.SetInteger(name, value); },
                {"name", "value"})
        .Method("SetFloat", [](Self& self, Text name, float value) { self.SetFloat(name, value); },
                {"name", "value"})
        .Method("GetAnimationNames", &Self::GetAnimationNames)
        .Method("GetCurrentStateName", &Self::GetCurrentStateName)
        .Method("GetCurrentNormalizedTime", &Self::GetCurrentNormalizedTime);
}

void RegisterModule() {
    static bool isRegistered = false;
    // exchange returns the old value while storing the new one: the first call sees false and
    // carries on, the second sees true and returns. The flag is set before the work starts, so a
    // call made during registration returns as well.
    if (std::exchange(isRegistered, true))
        return;
    // The engine modules go first so that what they register is in place before the types that
    // build on it are described.
    RegisterAnimationModule();
    RegisterGraphicsModule();
    Base::Assembly& assembly = Base::Assembly::Define("Qor.VertexAnimation");
    RegisterData(assembly);
    assembly.Class<RendererTag, Component>("VertexAnimation.RendererTag").Constructor<>();
    // Registered without the VertexAnimation prefix because the class itself sits in the global
    // namespace; a prefix here would change the name it is found under.
    assembly.Class<RendererLayer, Component>("RendererLayer").Constructor<>();
    AnimatorWrapper::RegisterType(assembly);
}

} // namespace VertexAnimation
