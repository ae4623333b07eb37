#include "engine/animation/Module.h"

#include "base/reflection/Registration.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Module.h"
#include "engine/core/Module.h"

namespace Engine {

void RegisterAnimationModule() {
    static bool isRegistered = false;
    if (std::exchange(isRegistered, true))
        return;
    RegisterAssetsModule();
    Base::Assembly& assembly = EngineAssembly();

    using C = AnimationController;
    assembly.Enum<C::Kind>("Engine.AnimationController.Kind", {{"Float", C::Kind::Float},
                                                               {"Int", C::Kind::Int},
                                                               {"Bool", C::Kind::Bool},
                                                               {"Trigger", C::Kind::Trigger}});
    assembly.Enum<C::Test>("Engine.AnimationController.Test", {{"IsSet", C::Test::IsSet},
                                                               {"IsClear", C::Test::IsClear},
                                                               {"Greater", C::Test::Greater},
                                                               {"Less", C::Test::Less},
                                                               {"Equal", C::Test::Equal},
                                                               {"NotEqual", C::Test::NotEqual}});
    assembly.Class<StateBehaviour, DataAsset>("Engine.StateBehaviour");
    assembly.Struct<C::Parameter>("Engine.AnimationController.Parameter")
        .Field("name", &C::Parameter::name)
        .Field("kind", &C::Parameter::kind)
        .Field("initial", &C::Parameter::initial);
    assembly.Struct<C::Clip>("Engine.AnimationController.Clip")
        .Field("name", &C::Clip::name)
        .Field("length", &C::Clip::length)
        .Field("loop", &C::Clip::loop);
    assembly.Struct<C::Condition>("Engine.AnimationController.Condition")
        .Field("parameter", &C::Condition::parameter)
        .Field("test", &C::Condition::test)
        .Field("threshold", &C::Condition::threshold);
    assembly.Struct<C::Transition>("Engine.AnimationController.Transition")
        .Field("to", &C::Transition::to)
        .Field("conditions", &C::Transition::conditions)
        .Field("exitTime", &C::Transition::exitTime)
        .Field("fadeSeconds", &C::Transition::fadeSeconds);
    assembly.Struct<C::State>("Engine.AnimationController.State")
        .Field("name", &C::State::name)
        .Field("clip", &C::State::clip)
        .Field("transitions", &C::State::transitions)
        .Field("behaviours", &C::State::behaviours);
    assembly.Struct<C::Layer>("Engine.AnimationController.Layer")
        .Field("name", &C::Layer::name)
        .Field("states", &C::Layer::states)
        .Field("weight", &C::Layer::weight);
    assembly.Class<C, DataAsset>("Engine.AnimationController")
        .Constructor<>()
        .Field("parameters", &C::parameters)
        .Field("clips", &C::clips)
        .Field("layers", &C::layers);
    assembly.Class<Animator, Component>("Engine.Animator")
        .Constructor<>()
        .Property("controller", &Animator::runtimeAnimatorController,
                  &Animator::set_runtimeAnimatorController)
        .Stored()
        .Property("speed", &Animator::speed, &Animator::set_speed)
        .Stored();
}

} // namespace Engine
