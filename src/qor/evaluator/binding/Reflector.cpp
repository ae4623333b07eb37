#include "qor/evaluator/binding/Reflector.h"

#include "base/Error.h"
#include "base/Immortal.h"

using namespace Base;

namespace Torsk {
namespace {

std::shared_ptr<IReflector>& Installed() {
    static Immortal<std::shared_ptr<IReflector>> reflector(std::make_shared<DefaultReflector>());
    return *reflector;
}

} // namespace

const Type* DefaultReflector::GetType(const Assembly& assembly, std::string_view name) {
    return assembly.FindType(name);
}

const Field* DefaultReflector::GetField(const Type& type, std::string_view name, BindingFlags flags) {
    return type.FindField(name, flags);
}

const Property* DefaultReflector::GetProperty(const Type& type, std::string_view name, BindingFlags flags) {
    return type.FindProperty(name, flags);
}

std::vector<const Method*> DefaultReflector::GetMethods(const Type& type, std::string_view name,
                                                        BindingFlags flags) {
    std::vector<const Method*> methods = type.Methods(flags);
    std::erase_if(methods, [name](const Method* method) { return method->name != name; });
    return methods;
}

IReflector& Reflector::Instance() {
    return *Installed();
}

void Reflector::SetInstance(std::shared_ptr<IReflector> reflector) {
    if (!reflector)
        throw ArgumentNullError("reflector");
    Installed() = std::move(reflector);
}

} // namespace Torsk
