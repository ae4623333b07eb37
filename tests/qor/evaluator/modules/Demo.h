#pragma once

namespace Base {
class Assembly;
}

namespace Demo {

/// Types with every kind of member that an expression can reach, for the tests and the fuzzer.
void Register(Base::Assembly& assembly);

} // namespace Demo
