#pragma once

#include "qor/evaluator/EvaluationResult.h"
#include "qor/evaluator/binding/TypeExtensions.h"
#include "qor/evaluator/syntax/SyntaxTree.h"

namespace Torsk {

class Context;

/// Computes the value of a tree for its context, which owns it. Names are bound as they are met, and what a
/// name stands for is noted on its node for the node above. Nothing is caught: every error reaches the
/// caller.
class Evaluator final {
public:
    /// `tree` is set before evaluating, and is null for an empty text.
    EvaluationResult Evaluate(std::string_view text, std::shared_ptr<Syntax::SyntaxTree>& tree);

private:
    friend class Context;

    explicit Evaluator(Context& context) : m_Context(context) {}

    EvaluationResult EvaluateExpression(Syntax::ExpressionSyntax& node);
    EvaluationResult Dispatch(Syntax::ExpressionSyntax& node);
    void CountText(const Base::Value& value);
    Base::Value ValueOf(Syntax::ExpressionSyntax& node) { return EvaluateExpression(node).Value(); }
    ValueList EvaluateArgumentList(const Syntax::ArgumentListSyntax& list);

    /// What stands before a point: an object, or none for the name of a type or namespace.
    Base::Value EvaluateOwner(Syntax::MemberAccessExpressionSyntax& access);
    EvaluationResult EvaluateQualifiedName(Syntax::MemberAccessExpressionSyntax& node);

    static EvaluationResult EvaluateLiteralExpression(Syntax::LiteralExpressionSyntax& node);
    EvaluationResult EvaluateIdentifierNameExpression(Syntax::IdentifierNameSyntax& node);
    EvaluationResult EvaluateMemberAccessExpression(Syntax::MemberAccessExpressionSyntax& node);
    EvaluationResult EvaluateInvocationExpression(Syntax::InvocationExpressionSyntax& node);
    EvaluationResult EvaluateGenericInvocationExpression(Syntax::GenericInvocationExpressionSyntax& node);
    EvaluationResult EvaluateConstructorExpression(Syntax::ConstructorExpressionSyntax& node);
    EvaluationResult EvaluateIndexAccessExpression(Syntax::IndexAccessExpressionSyntax& node);
    EvaluationResult EvaluateUnaryExpression(Syntax::UnaryExpressionSyntax& node);
    EvaluationResult EvaluateMinusUnaryExpression(Syntax::UnaryExpressionSyntax& node);
    EvaluationResult EvaluateBackquoteUnaryExpression(Syntax::UnaryExpressionSyntax& node);
    EvaluationResult EvaluateBinaryExpression(Syntax::BinaryExpressionSyntax& node);
    EvaluationResult EvaluateAssignmentExpression(Syntax::AssignmentExpressionSyntax& node);
    EvaluationResult EvaluateDeclarationExpression(Syntax::DeclarationExpressionSyntax& node);
    EvaluationResult EvaluateUsingExpression(Syntax::UsingExpressionSyntax& node);
    EvaluationResult EvaluateOutExpression(Syntax::OutExpressionSyntax& node);
    EvaluationResult EvaluateTypeOfExpression(Syntax::TypeOfExpressionSyntax& node);
    EvaluationResult EvaluateStringInterpolationExpression(Syntax::StringInterpolationExpressionSyntax& node);

    static EvaluationResult InvokeMethod(const Base::Method& method, const Base::Value& target,
                                         ValueList& arguments);

    Context& m_Context;
    std::size_t m_HandledText = 0; // The sizes of all strings that the present text's nodes have given.
};

} // namespace Torsk
