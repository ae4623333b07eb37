#pragma once

namespace Base {

class Assembly;

/// The root type, the primitives, texts and the type of types. Called once, when assemblies are first used.
void RegisterSystemTypes(Assembly& system);

} // namespace Base
