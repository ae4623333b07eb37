#pragma once

#include "qor/evaluator/syntax/SyntaxType.h"

namespace Base {
class Type;
}

namespace Torsk::Syntax {

/// The language's fixed words and operator priorities.
class SyntaxDefinition {
public:
    static bool TryGetKeywordSyntaxType(std::string_view text, SyntaxType& type);

    /// "int", "string" and the like. To the lexer these are plain names.
    static bool TryGetTypeKeyword(std::string_view text, const Base::Type*& type);

    /// A higher number binds tighter; 0 for what is no binary operator.
    static std::int32_t GetBinaryOperatorPriority(SyntaxType type);
};

} // namespace Torsk::Syntax
