#pragma once

#include "qor/evaluator/syntax/ArgumentListSyntax.h"

// One node for each form of expression. A child that may be missing is a pointer.

namespace Torsk::Syntax {

struct IdentifierNameSyntax final : ExpressionSyntax {
    IdentifierNameSyntax(SyntaxTree& tree, SyntaxToken& identifier)
        : ExpressionSyntax(tree, SyntaxType::IdentifierName, {&identifier}), Identifier(identifier) {}

    std::string Text() const override { return std::string(Identifier.Text()); }
    void SetText(std::string text) { Identifier.SetText(std::move(text)); }

    SyntaxToken& Identifier;
};

struct LiteralExpressionSyntax : ExpressionSyntax {
    LiteralExpressionSyntax(SyntaxTree& tree, SyntaxToken& token)
        : ExpressionSyntax(tree, token.Type(), {&token}), LiteralSyntaxToken(token) {
        SetValue(token.Value());
    }

    SyntaxToken& LiteralSyntaxToken;
};

struct KeywordExpressionSyntax final : ExpressionSyntax {
    KeywordExpressionSyntax(SyntaxTree& tree, SyntaxToken& keyword)
        : ExpressionSyntax(tree, SyntaxType::KeywordExpression, {&keyword}), KeywordToken(keyword) {}

    SyntaxToken& KeywordToken;
};

struct MemberAccessExpressionSyntax final : ExpressionSyntax {
    MemberAccessExpressionSyntax(SyntaxTree& tree, ExpressionSyntax& expression, SyntaxToken& dot,
                                 IdentifierNameSyntax& name)
        : ExpressionSyntax(tree, SyntaxType::MemberAccessExpression, {&expression, &dot, &name}),
          Expression(expression),
          OperatorToken(dot),
          Name(name) {}

    std::string Text() const override { return Expression.Text() + "." + Name.Text(); }

    ExpressionSyntax& Expression;
    SyntaxToken& OperatorToken;
    IdentifierNameSyntax& Name;
};

struct InvocationExpressionSyntax : ExpressionSyntax {
    InvocationExpressionSyntax(SyntaxTree& tree, ExpressionSyntax& callee,
                               ParenthesisedArgumentListSyntax& list)
        : InvocationExpressionSyntax(tree, SyntaxType::InvocationExpression, callee, nullptr, list) {}

    TypeList GetArgumentTypes() const { return ParenthesisedArgumentList.GetArgumentTypes(); }

    ExpressionSyntax& Expression;
    ParenthesisedArgumentListSyntax& ParenthesisedArgumentList;

protected:
    InvocationExpressionSyntax(SyntaxTree& tree, SyntaxType type, ExpressionSyntax& callee,
                               SyntaxNode* generics, ParenthesisedArgumentListSyntax& list)
        : ExpressionSyntax(tree, type, {&callee, generics, &list}),
          Expression(callee),
          ParenthesisedArgumentList(list) {}
};

struct GenericInvocationExpressionSyntax final : InvocationExpressionSyntax {
    GenericInvocationExpressionSyntax(SyntaxTree& tree, ExpressionSyntax& callee,
                                      GenericArgumentListSyntax& generics,
                                      ParenthesisedArgumentListSyntax& list)
        : InvocationExpressionSyntax(tree, SyntaxType::GenericInvocationExpression, callee, &generics, list),
          GenericArgumentList(generics) {}

    TypeList GetGenericArgumentTypes() const { return GenericArgumentList.GetArgumentTypes(); }

    GenericArgumentListSyntax& GenericArgumentList;
};

/// Without a call after "new", what needs the call throws `NullReferenceError`.
struct ConstructorExpressionSyntax final : ExpressionSyntax {
    ConstructorExpressionSyntax(SyntaxTree& tree, KeywordExpressionSyntax& keyword,
                                InvocationExpressionSyntax* call)
        : ExpressionSyntax(tree, SyntaxType::ConstructorExpression, {&keyword, call}),
          New(keyword),
          MethodExpression(call) {}

    ExpressionSyntax& TypeExpression() const;
    ParenthesisedArgumentListSyntax& ArgumentList() const;
    /// Null unless the call is generic.
    GenericArgumentListSyntax* GenericArgumentList() const;
    TypeList GetArgumentTypes() const { return ArgumentList().GetArgumentTypes(); }

    /// Turns the type's name into that of its definition: "List" into "List`1".
    void ResolveGenericTypeName() const;

    KeywordExpressionSyntax& New;
    InvocationExpressionSyntax* const MethodExpression;
};

struct IndexAccessExpressionSyntax final : ExpressionSyntax {
    IndexAccessExpressionSyntax(SyntaxTree& tree, ExpressionSyntax& expression, SyntaxToken& open,
                                ExpressionSyntax& key, SyntaxToken& close)
        : ExpressionSyntax(tree, SyntaxType::IndexAccessExpression, {&expression, &open, &key, &close}),
          Expression(expression),
          OpenSquareBracket(open),
          Key(key),
          CloseSquareBracket(close) {}

    ExpressionSyntax& Expression;
    SyntaxToken& OpenSquareBracket;
    ExpressionSyntax& Key;
    SyntaxToken& CloseSquareBracket;
};

struct UnaryExpressionSyntax final : ExpressionSyntax {
    UnaryExpressionSyntax(SyntaxTree& tree, SyntaxToken& sign, ExpressionSyntax& operand)
        : ExpressionSyntax(tree, SyntaxType::UnaryExpression, {&sign, &operand}),
          Operator(sign),
          Operand(operand) {}

    SyntaxToken& Operator;
    ExpressionSyntax& Operand;
};

struct BinaryExpressionSyntax final : ExpressionSyntax {
    BinaryExpressionSyntax(SyntaxTree& tree, ExpressionSyntax& left, SyntaxToken& sign,
                           ExpressionSyntax& right)
        : ExpressionSyntax(tree, SyntaxType::BinaryExpression, {&left, &sign, &right}),
          Left(left),
          Operator(sign),
          Right(right) {}

    ExpressionSyntax& Left;
    SyntaxToken& Operator;
    ExpressionSyntax& Right;
};

struct AssignmentExpressionSyntax final : ExpressionSyntax {
    AssignmentExpressionSyntax(SyntaxTree& tree, ExpressionSyntax& left, SyntaxToken& equals,
                               ExpressionSyntax& right)
        : ExpressionSyntax(tree, SyntaxType::AssignmentExpression, {&left, &equals, &right}),
          Left(left),
          EqualsToken(equals),
          Right(right) {}

    ExpressionSyntax& Left;
    SyntaxToken& EqualsToken;
    ExpressionSyntax& Right;
};

struct TypeOfExpressionSyntax : ExpressionSyntax {
    TypeOfExpressionSyntax(SyntaxTree& tree, KeywordExpressionSyntax& keyword, SyntaxToken& open,
                           ExpressionSyntax& type, SyntaxToken& close)
        : ExpressionSyntax(tree, SyntaxType::TypeOfExpression, {&keyword, &open, &type, &close}),
          TypeOfKeywordToken(keyword),
          OpenParenthesisToken(open),
          TypeExpression(type),
          CloseParenthesisToken(close) {}

    KeywordExpressionSyntax& TypeOfKeywordToken;
    SyntaxToken& OpenParenthesisToken;
    ExpressionSyntax& TypeExpression;
    SyntaxToken& CloseParenthesisToken;
};

struct DeclarationExpressionSyntax : ExpressionSyntax {
    DeclarationExpressionSyntax(SyntaxTree& tree, KeywordExpressionSyntax& keyword,
                                Syntax::AssignmentExpressionSyntax* assignment)
        : ExpressionSyntax(tree, SyntaxType::DeclarationExpression, {&keyword, assignment}),
          VarKeywordToken(keyword),
          AssignmentExpressionSyntax(assignment) {}

    /// Throws `NullReferenceError` without an assignment.
    std::string VariableName() const;

    KeywordExpressionSyntax& VarKeywordToken;
    Syntax::AssignmentExpressionSyntax* const AssignmentExpressionSyntax;
};

struct UsingExpressionSyntax : ExpressionSyntax {
    UsingExpressionSyntax(SyntaxTree& tree, KeywordExpressionSyntax& keyword, Syntax::ExpressionSyntax& name)
        : Syntax::ExpressionSyntax(tree, SyntaxType::UsingExpression, {&keyword, &name}),
          UsingKeywordToken(keyword),
          ExpressionSyntax(name) {}

    KeywordExpressionSyntax& UsingKeywordToken;
    Syntax::ExpressionSyntax& ExpressionSyntax;
};

struct OutExpressionSyntax final : ExpressionSyntax {
    OutExpressionSyntax(SyntaxTree& tree, KeywordExpressionSyntax& keyword, IdentifierNameSyntax& identifier)
        : ExpressionSyntax(tree, SyntaxType::OutExpression, {&keyword, &identifier}),
          OutKeyword(keyword),
          Identifier(identifier) {}

    KeywordExpressionSyntax& OutKeyword;
    IdentifierNameSyntax& Identifier;
};

struct StringInterpolationExpressionSyntax final : ExpressionSyntax {
    StringInterpolationExpressionSyntax(SyntaxTree& tree, SyntaxToken& dollar,
                                        LiteralExpressionSyntax* literal)
        : ExpressionSyntax(tree, SyntaxType::StringInterpolationExpression, {&dollar, literal}),
          DollarToken(dollar),
          StringLiteral(literal) {}

    SyntaxToken& DollarToken;
    LiteralExpressionSyntax* const StringLiteral;
};

} // namespace Torsk::Syntax
