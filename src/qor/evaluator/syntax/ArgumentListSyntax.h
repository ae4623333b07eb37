#pragma once

#include "qor/evaluator/syntax/ExpressionSyntax.h"
#include "qor/evaluator/syntax/SeparatedSyntaxList.h"

namespace Torsk::Syntax {

struct ArgumentSyntax : SyntaxNode {
    ArgumentSyntax(SyntaxTree& tree, ExpressionSyntax& expression);

    ExpressionSyntax& Expression;
};

struct ArgumentListSyntax : SyntaxNode {
    using List = SeparatedSyntaxList<ArgumentSyntax>;

    std::int32_t Count() const { return Arguments.Count(); }

    /// The types of the arguments' values, null for none. They must have been evaluated.
    virtual TypeList GetArgumentTypes() const;

    const List Arguments;

protected:
    ArgumentListSyntax(SyntaxTree& tree, SyntaxType type, SyntaxToken& open, List arguments,
                       SyntaxToken& close);
};

struct ParenthesisedArgumentListSyntax : ArgumentListSyntax {
    ParenthesisedArgumentListSyntax(SyntaxTree& tree, SyntaxToken& open, List arguments, SyntaxToken& close)
        : ArgumentListSyntax(tree, SyntaxType::ArgumentList, open, std::move(arguments), close),
          OpenParenToken(open),
          CloseParenToken(close) {}

    SyntaxToken& OpenParenToken;
    SyntaxToken& CloseParenToken;
};

struct GenericArgumentListSyntax final : ArgumentListSyntax {
    GenericArgumentListSyntax(SyntaxTree& tree, SyntaxToken& open, List arguments, SyntaxToken& close)
        : ArgumentListSyntax(tree, SyntaxType::GenericArgumentList, open, std::move(arguments), close),
          OpenAngleBracketToken(open),
          CloseAngleBracketToken(close) {}

    /// The types that the arguments name. Throws for one that names none.
    TypeList GetArgumentTypes() const override;

    SyntaxToken& OpenAngleBracketToken;
    SyntaxToken& CloseAngleBracketToken;
};

} // namespace Torsk::Syntax
