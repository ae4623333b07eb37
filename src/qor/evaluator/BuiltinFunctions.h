#pragma once

#include "qor/evaluator/Symbol.h"

namespace Base {
class Assembly;
}

namespace Torsk {

/// Marks a method of `BuiltinFunctions` that every context knows by `Name`.
class BuiltinAttribute final : public Base::Attribute {
public:
    BuiltinAttribute(std::string name, std::string help) : m_Name(std::move(name)), m_Help(std::move(help)) {}

    const std::string& Name() const { return m_Name; }
    const std::string& Help() const { return m_Help; }

private:
    std::string m_Name;
    std::string m_Help;
};

/// Keeps a builtin's text from being quoted, as a string result is.
class BuiltinFunctionResult final {
public:
    explicit BuiltinFunctionResult(Base::Value value) : m_Value(std::move(value)) {}

    const Base::Value& Value() const { return m_Value; }
    std::string ToString() const { return m_Value.ToString(); }

private:
    Base::Value m_Value;
};

/// `help()`, `dump(x)` and the rest. The listings are of the main context, whichever context calls them.
class BuiltinFunctions {
public:
    static void Reflect(Base::Assembly& assembly);

private:
    friend class Context;

    static std::vector<std::shared_ptr<FunctionSymbol>> GetAll();
    static std::vector<const BuiltinAttribute*> GetAllBuiltinAttributes();

    static BuiltinFunctionResult Help();
    static BuiltinFunctionResult Objdump(const Base::Value& value);
    static BuiltinFunctionResult Usings();
    static BuiltinFunctionResult Vars();
    static BuiltinFunctionResult Assemblies();
    static BuiltinFunctionResult Version();
    static BuiltinFunctionResult Copyright();
};

} // namespace Torsk
