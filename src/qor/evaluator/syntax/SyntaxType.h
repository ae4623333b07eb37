#pragma once

#include <cstdint>
#include <string_view>

namespace Torsk::Syntax {

/// The kinds of tokens and nodes. A literal's node has the kind of its token.
enum class SyntaxType : std::int32_t {
    Invalid,
    WhitespaceToken,
    PlusToken,
    MinusToken,
    MultiplyToken,
    DivideToken,
    CommaToken,
    SemicolonToken,
    DotToken,
    DollarToken,
    OpenParenthesisToken,
    CloseParenthesisToken,
    OpenAngleBracketToken,
    CloseAngleBracketToken,
    OpenSquareBracketToken,
    CloseSquareBracketToken,
    EqualsToken,
    EqualsEqualsToken,
    IdentifierToken,
    BackquoteToken,
    PipeToken,
    StringLiteral,
    IntLiteral,
    FloatLiteral,
    LongLiteral,
    NewKeyword,
    TrueKeyword,
    FalseKeyword,
    TypeOfKeyword,
    VarKeyword,
    NullKeyword,
    UsingKeyword,
    OutKeyword,
    Argument,
    ArgumentList,
    GenericArgumentList,
    IdentifierName,
    InvocationExpression,
    ConstructorExpression,
    GenericInvocationExpression,
    IndexAccessExpression,
    UnaryExpression,
    BinaryExpression,
    MemberAccessExpression,
    AssignmentExpression,
    TypeOfExpression,
    KeywordExpression,
    DeclarationExpression,
    UsingExpression,
    OutExpression,
    StringInterpolationExpression,
    EndOfFile,
};

/// The enumerator's name.
std::string_view NameOf(SyntaxType type);

} // namespace Torsk::Syntax
