#pragma once

namespace Base {

class Assembly;

/// The root type, the numbers, texts, collections and the type of types. Called once, when assemblies are
/// first used.
void RegisterSystemTypes(Assembly& system);

} // namespace Base
