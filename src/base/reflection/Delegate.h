#pragma once

#include "base/reflection/Members.h"

#include <string_view>

namespace Base {

/// A method and the object it is called on: none for a static method.
///
///     Delegate refresh = Delegate::Bind(Value::Of(hud), "Refresh");
///     refresh.Invoke();
struct Delegate {
    Value target;
    const Method* method = nullptr;

    /// The public method of that name on the target's type. Throws `MissingMemberError`.
    static Delegate Bind(const Value& target, std::string_view methodName);
    /// The public static method of that name. Throws `MissingMemberError`.
    static Delegate BindStatic(const Type& owner, std::string_view methodName);

    Value Invoke(std::span<Value> arguments = {}) const;
};

} // namespace Base
