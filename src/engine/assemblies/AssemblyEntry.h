#pragma once

#include "base/reflection/Registration.h"
#include "engine/assemblies/AssemblyStamp.h"

/// Makes a shared object a hot-update assembly. Write it once in each, followed by the registration of its
/// types:
///
///     QOR_ASSEMBLY("Game", assembly) {
///         assembly.Class<HotFix::HotFixLogicMain>("HotFix.HotFixLogicMain")
///             .Constructor<>()
///             .Method("Main", &HotFix::HotFixLogicMain::Main);
///     }
#define QOR_ASSEMBLY(name, parameter)                                                                        \
    [[gnu::section(".qor_assembly"), gnu::used, gnu::retain]]                                                \
    static const ::Engine::AssemblyStamp QorAssemblyStamp{::Engine::HostAbiVersion, name};                   \
    extern "C" void QorRegisterAssembly(::Base::Assembly& parameter)
