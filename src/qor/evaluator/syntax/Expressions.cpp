#include "qor/evaluator/syntax/Expressions.h"

#include <fmt/format.h>

namespace Torsk::Syntax {
namespace {

InvocationExpressionSyntax& CallOf(const ConstructorExpressionSyntax& node) {
    return Base::Require(node.MethodExpression, "The call after 'new'");
}

} // namespace

ExpressionSyntax& ConstructorExpressionSyntax::TypeExpression() const {
    return CallOf(*this).Expression;
}

ParenthesisedArgumentListSyntax& ConstructorExpressionSyntax::ArgumentList() const {
    return CallOf(*this).ParenthesisedArgumentList;
}

GenericArgumentListSyntax* ConstructorExpressionSyntax::GenericArgumentList() const {
    auto* generic = dynamic_cast<GenericInvocationExpressionSyntax*>(MethodExpression);
    return generic ? &generic->GenericArgumentList : nullptr;
}

void ConstructorExpressionSyntax::ResolveGenericTypeName() const {
    auto* dotted = dynamic_cast<MemberAccessExpressionSyntax*>(&TypeExpression());
    IdentifierNameSyntax& name = Base::Require(
        dotted ? &dotted->Name : dynamic_cast<IdentifierNameSyntax*>(&TypeExpression()), "The type's name");
    name.SetText(
        fmt::format("{}`{}", name.Text(), Base::Require(GenericArgumentList(), "The list of types").Count()));
}

std::string DeclarationExpressionSyntax::VariableName() const {
    return Base::Require(AssignmentExpressionSyntax, "The assignment after 'var'").Left.Text();
}

} // namespace Torsk::Syntax
