#pragma once

#include "qor/evaluator/syntax/Expressions.h"

namespace Torsk::Syntax {

/// Builds the nodes of one tree, by recursive descent with one token of look-ahead. The tree makes it.
class Parser {
public:
    /// Lexes the whole text, so that a lexical error comes before any other.
    explicit Parser(SyntaxTree& tree);

    ExpressionSyntax& Parse() { return ParseBinaryExpression(0); }

    const std::vector<SyntaxToken>& Tokens() const { return m_Tokens; }

    /// Beyond the end, these keep giving `EndOfFile`.
    SyntaxToken& PeekToken(std::size_t offset);
    SyntaxToken& CurrentToken() { return PeekToken(0); }
    SyntaxToken& EatToken();
    SyntaxToken& ExpectToken(SyntaxType type);

private:
    ExpressionSyntax& ParseBinaryExpression(std::int32_t waitingPriority);
    /// A term with its postfix forms. Every recursion passes through here.
    ExpressionSyntax& ParseExpression();
    ExpressionSyntax& ParseTermWithoutPostfix();
    ExpressionSyntax& ParsePostfixExpression(ExpressionSyntax& term);
    /// Null when no postfix form follows.
    ExpressionSyntax* ParseOnePostfix(ExpressionSyntax& left);
    ExpressionSyntax& ParseKeywordOperand(KeywordExpressionSyntax& keyword);

    template <class List>
    List& ParseArgumentList(SyntaxType openType, SyntaxType closeType);
    ParenthesisedArgumentListSyntax& ParseParenthesisedArgumentList();
    GenericArgumentListSyntax& ParseGenericArgumentListSyntax();
    ArgumentSyntax& ParseArgument();

    IdentifierNameSyntax& ParseIdentifierName();
    LiteralExpressionSyntax& ParseTokenLiteralExpression();
    KeywordExpressionSyntax& ParseKeywordExpression();
    OutExpressionSyntax& ParseOutExpressionSyntax();
    UnaryExpressionSyntax& ParseUnaryExpressionSyntax();
    StringInterpolationExpressionSyntax& ParseStringInterpolationSyntax();

    SyntaxTree& m_SyntaxTree;
    std::vector<SyntaxToken> m_Tokens;
    std::size_t m_Position = 0;
    std::int32_t m_Depth = 0;
};

} // namespace Torsk::Syntax
