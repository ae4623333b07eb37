#pragma once

#include "base/reflection/Members.h"

namespace Torsk {

enum class SymbolType : std::int32_t { Variable = 0, Function = 1 };

/// An entry of a context's table. It is shared, because an evaluation may replace a symbol that it is using.
class Symbol {
public:
    virtual ~Symbol() = default;

    const std::string& Name() const { return m_Name; }
    virtual SymbolType Type() const = 0;

protected:
    explicit Symbol(std::string name) : m_Name(std::move(name)) {}

private:
    std::string m_Name;
};

class VariableSymbol final : public Symbol {
public:
    VariableSymbol(std::string name, Base::Value value)
        : Symbol(std::move(name)), m_Value(std::move(value)) {}

    SymbolType Type() const override { return SymbolType::Variable; }
    const Base::Value& Value() const { return m_Value; }
    void SetValue(Base::Value value) { m_Value = std::move(value); }

private:
    Base::Value m_Value;
};

class FunctionSymbol final : public Symbol {
public:
    /// `method` is static, and belongs to a registered type.
    FunctionSymbol(std::string name, const Base::Method& method)
        : Symbol(std::move(name)), m_Method(method) {}

    SymbolType Type() const override { return SymbolType::Function; }
    const Base::Method& MethodInfo() const { return m_Method; }

private:
    const Base::Method& m_Method;
};

} // namespace Torsk
