#include "qor/evaluator/syntax/SyntaxType.h"

#include <array>

namespace Torsk::Syntax {

std::string_view NameOf(SyntaxType type) {
    // clang-format off
    static constexpr std::array Names{
        "Invalid", "WhitespaceToken", "PlusToken", "MinusToken", "MultiplyToken", "DivideToken",
        "CommaToken", "SemicolonToken", "DotToken", "DollarToken", "OpenParenthesisToken",
        "CloseParenthesisToken", "OpenAngleBracketToken", "CloseAngleBracketToken",
        "OpenSquareBracketToken", "CloseSquareBracketToken", "EqualsToken", "EqualsEqualsToken",
        "IdentifierToken", "BackquoteToken", "PipeToken", "StringLiteral", "IntLiteral", "FloatLiteral",
        "LongLiteral", "NewKeyword", "TrueKeyword", "FalseKeyword", "TypeOfKeyword", "VarKeyword",
        "NullKeyword", "UsingKeyword", "OutKeyword", "Argument", "ArgumentList", "GenericArgumentList",
        "IdentifierName", "InvocationExpression", "ConstructorExpression", "GenericInvocationExpression",
        "IndexAccessExpression", "UnaryExpression", "BinaryExpression", "MemberAccessExpression",
        "AssignmentExpression", "TypeOfExpression", "KeywordExpression", "DeclarationExpression",
        "UsingExpression", "OutExpression", "StringInterpolationExpression", "EndOfFile"};
    // clang-format on
    static_assert(Names.size() == static_cast<std::size_t>(SyntaxType::EndOfFile) + 1);
    return Names.at(static_cast<std::size_t>(type));
}

} // namespace Torsk::Syntax
