/*
 * Fills the given assembly with the types that the rest of reflection builds on.
 * `RegisterSystemTypes` goes from the root type through void, scalars, text and the type of types
 * to the decimal and the collections, and leaves the larger groups to the helpers above it. Void
 * goes straight to `TypeBuilder`, which throws for a type that already has an assembly, so a
 * second run cannot succeed.
 */
#include "base/reflection/SystemTypes.h"

#include "base/Decimal.h"
#include "base/reflection/Conversion.h"
#include "base/reflection/Registration.h"
#include "base/text/Unicode.h"

namespace Base {
namespace {

template <class... T>
void RegisterPrimitives(Assembly& system, std::tuple<T...>) {
    (system.Struct<T>(TypeOf<T>().FullName()), ...);
}

// Boxing the number first sends these factories through `ConvertNumber`, so a constructed decimal
// follows the same rules as a converted one.
template <class From>
Value NewDecimal(From number) {
    return ConvertNumber(Value::Of(number), TypeOf<Decimal>());
}

void RegisterDecimal(Assembly& system) {
    system.Struct<Decimal>("System.Decimal")
        .Factory(&NewDecimal<std::int32_t>, {"value"})
        .Factory(&NewDecimal<std::int64_t>, {"value"})
        .Factory(&NewDecimal<float>, {"value"})
        .Factory(&NewDecimal<double>, {"value"})
        .StaticMethod("Parse", [](const std::string& text) { return FromText(TypeOf<Decimal>(), text); },
                      {"text"})
        .StaticMethod("op_Addition", [](Decimal a, Decimal b) { return a + b; })
        .StaticMethod("op_Subtraction", [](Decimal a, Decimal b) { return a - b; })
        .StaticMethod("op_Multiply", [](Decimal a, Decimal b) { return a * b; })
        .StaticMethod("op_Division", [](Decimal a, Decimal b) { return a / b; })
        .StaticMethod("op_UnaryNegation", [](Decimal a) { return -a; });
}

// Pairs one key with each item type. The caller repeats this with each of its types as the key, so
// the five types passed at the end make 5 x 5 = 25 dictionaries.
template <class Key, class... Items>
void RegisterDictionaries(Assembly& system) {
    (system.Instantiation<std::map, Key, Items>(), ...);
}

template <class... T>
void RegisterCollections(Assembly& system) {
    // The descriptors already carry these names from `UnregisteredName`; passing them back keeps
    // the names written in one place.
    system.Generic<std::vector>(TypeOf<Definition<std::vector>>().FullName());
    system.Generic<std::map>(TypeOf<Definition<std::map>>().FullName());
    Type& sequence = Detail::Descriptor<SequenceDefinition>();
    TypeBuilder(system, sequence, sequence.FullName(), TypeKind::Interface).SetGenericDefinition();
    (system.Instantiation<std::vector, T>(), ...);
    (RegisterDictionaries<T, T...>(system), ...);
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
    RegisterDecimal(system);
    RegisterCollections<std::string, std::int32_t, float, std::int64_t, double>(system);
}

} // namespace Base
