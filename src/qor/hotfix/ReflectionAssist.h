#pragma once

#include "base/reflection/Type.h"

namespace HotFix {

/// Makes objects and reaches their members by name.
///
///     Value door = ReflectionAssist::Construct(HotFixMgr::GetType("Game", "Game.Door"));
///     ReflectionAssist::SetAttrMember(door, "speed", ReflectionAssist::flags_all, {Value::Of(2.0f)});
///
/// A null type or target throws `NullReferenceError`, and a member that is not there `MissingMemberError`.
/// What the member itself throws passes unchanged.
class ReflectionAssist {
    using Flags = Base::BindingFlags;

public:
    using Arguments = std::vector<Base::Value>;
    using Types = std::span<const Base::Type* const>;

    static constexpr Flags flags_common =
        Flags::Instance | Flags::GetField | Flags::SetField | Flags::GetProperty | Flags::SetProperty;
    static constexpr Flags flags_public = flags_common | Flags::Public;
    static constexpr Flags flags_nonpublic = flags_common | Flags::NonPublic;
    static constexpr Flags flags_all = flags_common | Flags::Public | Flags::NonPublic;
    static constexpr Flags flags_method = Flags::InvokeMethod | Flags::Public | Flags::NonPublic;
    static constexpr Flags flags_method_inst = flags_method | Flags::Instance;
    static constexpr Flags flags_method_static = flags_method | Flags::Static;
    static constexpr Types empty_types{};

    /// Null when there is none with exactly these parameter types.
    static const Base::Constructor* GetConstructorInfo(Flags flags, const Base::Type* type, Types types);

    /// Both use the constructor without parameters; `Construct` also one that is not public.
    static Base::Value CreateInstance(const Base::Type* type, Flags flags);
    static Base::Value Construct(const Base::Type* type);

    /// By the public constructor whose parameters have the arguments' own types, so none may be null.
    static Base::Value Construct(const Base::Type* type, Arguments param);
    static Base::Value Construct(const Base::Type* type, Types types, Arguments param);

    static Base::Value GetAttrMember(const Base::Value& target, std::string_view name, Flags flags);
    static void SetAttrMember(const Base::Value& target, std::string_view name, Flags flags, Arguments args);

    static Base::Value MethodMember(const Base::Value& target, std::string_view name, Flags flags,
                                    Arguments args);
    static Base::Value MethodMember(const Base::Type* type, std::string_view name, Flags flags,
                                    Arguments args);

    static Base::Value TypeConvert(const Base::Type* type, std::string_view text);
};

} // namespace HotFix
