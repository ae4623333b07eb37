#include "qor/devtools/console/ConsoleComponent.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace DebugConosle {

std::string ConsoleComponent::ComponentName() const {
    const char* const mangled = typeid(*this).name();
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr), &std::free);
    std::string name = readable ? readable.get() : mangled;
    if (const auto last = name.find_last_of(":."); last != std::string::npos)
        name.erase(0, last + 1);
    return name;
}

} // namespace DebugConosle
