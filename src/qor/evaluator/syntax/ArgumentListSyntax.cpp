#include "qor/evaluator/syntax/ArgumentListSyntax.h"

namespace Torsk::Syntax {

ArgumentSyntax::ArgumentSyntax(SyntaxTree& tree, ExpressionSyntax& expression)
    : SyntaxNode(tree, SyntaxType::Argument), Expression(expression) {
    Adopt({&expression});
}

ArgumentListSyntax::ArgumentListSyntax(SyntaxTree& tree, SyntaxType type, SyntaxToken& open, List arguments,
                                       SyntaxToken& close)
    : SyntaxNode(tree, type), Arguments(std::move(arguments)) {
    Adopt({&open});
    for (SyntaxNode* node : Arguments.GetWithSeparators())
        Adopt({node});
    Adopt({&close});
}

TypeList ArgumentListSyntax::GetArgumentTypes() const {
    TypeList types;
    for (const ArgumentSyntax& argument : Arguments)
        types.push_back(argument.Expression.Value().GetType());
    return types;
}

TypeList GenericArgumentListSyntax::GetArgumentTypes() const {
    TypeList types;
    for (const ArgumentSyntax& argument : Arguments)
        types.push_back(
            &Base::Require(argument.Expression.GetTypeOrNamespace(), "A type argument").FirstType());
    return types;
}

} // namespace Torsk::Syntax
