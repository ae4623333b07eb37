#pragma once

#include "base/reflection/Value.h"

namespace Torsk {

/// The outcome of an expression. A void call, a `using` and the name of a type or namespace have no return.
class EvaluationResult {
public:
    EvaluationResult(Base::Value value, bool withReturn = true)
        : m_Value(std::move(value)), m_WithReturn(withReturn) {}

    static EvaluationResult Void() { return {{}, false}; }

    bool WithReturn() const { return m_WithReturn; }
    const Base::Value& Value() const { return m_Value; }

    /// "null" for none; a string goes between double quotes, with nothing escaped.
    std::string ToString() const {
        if (!m_Value)
            return "null";
        return m_Value.Is<std::string>() ? '"' + m_Value.ToString() + '"' : m_Value.ToString();
    }

private:
    Base::Value m_Value;
    bool m_WithReturn;
};

} // namespace Torsk
