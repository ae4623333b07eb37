#include "base/reflection/SystemTypes.h"

#include "base/reflection/Registration.h"
#include "base/text/Unicode.h"

namespace Base {
namespace {

template <class... T>
void RegisterPrimitives(Assembly& system, std::tuple<T...>) {
    (system.Struct<T>(TypeOf<T>().FullName()), ...);
}

} // namespace

void RegisterSystemTypes(Assembly& system) {
    system.Class<Value>("System.Object").Method("ToString", &Value::ToString);
    TypeBuilder(system, Detail::Descriptor<void>(), "System.Void", TypeKind::Struct);
    RegisterPrimitives(system, Detail::ScalarTypes());
    system.Class<std::string>("System.String").Sealed().Property("Length", [](const std::string& text) {
        return static_cast<std::int32_t>(Utf16Length(text));
    });
    system.Class<Type>("System.Type")
        .Property("Name", &Type::Name)
        .Property("Namespace", &Type::Namespace)
        .Property("FullName", &Type::FullName)
        .Property("BaseType", &Type::BaseType);
}

} // namespace Base
