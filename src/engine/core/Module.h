#pragma once

namespace Base {
class Assembly;
}

namespace Engine {

/// "Qor.Engine", which holds the types of every engine library.
Base::Assembly& EngineAssembly();

/// Registers this library's types. Like every such function, it can be called any number of times, and calls
/// those of the libraries below it first.
void RegisterCoreModule();

} // namespace Engine
