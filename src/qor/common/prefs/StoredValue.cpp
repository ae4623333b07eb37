#include "qor/common/prefs/StoredValue.h"

#include "base/Error.h"
#include "base/reflection/Conversion.h"
#include "base/reflection/Serializer.h"
#include "base/reflection/Type.h"
#include "base/text/Format.h"

#include <cmath>

using namespace Base;

namespace Qor::Prefs {
namespace {

Value FromScalar(auto scalar, const Type& type) {
    if (type.Kind() == TypeKind::String)
        return Value::Of(ToText(scalar));
    if (type.Kind() == TypeKind::Bool)
        return Value::Of(static_cast<bool>(scalar));
    return FromNumber(type, ToNumber(Value::Of(+scalar)));
}

Value FromComposite(const Json& stored, const Type& type) {
    if (type.IsPrimitive() || type.IsEnum() || type.Kind() == TypeKind::String)
        throw ConversionError("A list or an object is not a single value.");
    Value object = type.DefaultValue();
    FromJson(stored, object);
    return object;
}

} // namespace

Json ToStored(const Value& value) {
    if (value.Is<Json>())
        return value.As<Json>();
    // JSON has no such numbers; as text they convert back.
    if ((value.Is<float>() || value.Is<double>()) && !std::isfinite(value.As<double>()))
        return ToText(value.As<double>());
    return ToJson(value);
}

Value FromStored(const Json& stored, const Type& type) {
    if (&type == &TypeOf<Json>())
        return Value::Of(stored);
    return std::visit(
        [&]<class T>(const T& data) -> Value {
            if constexpr (std::is_arithmetic_v<T>) {
                return FromScalar(data, type);
            } else if constexpr (std::same_as<T, std::string>) {
                return FromText(type, data);
            } else if constexpr (std::is_null_pointer_v<T>) {
                if (type.IsPrimitive() || type.IsEnum())
                    throw ConversionError("Null is not a number.");
                return {};
            } else {
                return FromComposite(stored, type);
            }
        },
        stored.GetData());
}

} // namespace Qor::Prefs
