#include "qor/evaluator/syntax/Parser.h"

#include "qor/evaluator/syntax/Lexer.h"
#include "qor/evaluator/syntax/SyntaxDefinition.h"
#include "qor/evaluator/syntax/SyntaxTree.h"

#include <fmt/format.h>

namespace Torsk::Syntax {

using enum SyntaxType;

Parser::Parser(SyntaxTree& tree) : m_SyntaxTree(tree) {
    constexpr std::size_t UsualTokenCount = 8;
    m_Tokens.reserve(UsualTokenCount);
    Lexer lexer(tree);
    do {
        if (m_Tokens.size() > SyntaxTree::MaxTokens)
            throw Base::Error(fmt::format("Syntax Error: more than {} tokens", SyntaxTree::MaxTokens));
        m_Tokens.push_back(lexer.NextToken());
    } while (m_Tokens.back().Type() != EndOfFile);
}

SyntaxToken& Parser::PeekToken(std::size_t offset) {
    return m_Tokens[std::min(m_Position + offset, m_Tokens.size() - 1)];
}

SyntaxToken& Parser::EatToken() {
    SyntaxToken& token = CurrentToken();
    ++m_Position;
    return token;
}

SyntaxToken& Parser::ExpectToken(SyntaxType type) {
    if (CurrentToken().Type() != type)
        throw Base::Error(fmt::format("Syntax Error: unexpected token '{}' while {} expected",
                                      CurrentToken().Text(), NameOf(type)));
    return EatToken();
}

ExpressionSyntax& Parser::ParseBinaryExpression(std::int32_t waitingPriority) {
    ExpressionSyntax* left = &ParseExpression();
    while (true) {
        const std::int32_t priority = SyntaxDefinition::GetBinaryOperatorPriority(CurrentToken().Type());
        if (priority <= waitingPriority)
            return *left;
        SyntaxToken& sign = EatToken();
        left = &m_SyntaxTree.Make<BinaryExpressionSyntax>(*left, sign, ParseBinaryExpression(priority));
    }
}

ExpressionSyntax& Parser::ParseExpression() {
    SyntaxTree::CheckDepth(++m_Depth);
    ExpressionSyntax& expression = ParsePostfixExpression(ParseTermWithoutPostfix());
    --m_Depth;
    return expression;
}

ExpressionSyntax& Parser::ParseTermWithoutPostfix() {
    switch (CurrentToken().Type()) {
    case MinusToken:
    case BackquoteToken: return ParseUnaryExpressionSyntax();
    case DollarToken: return ParseStringInterpolationSyntax();
    case IdentifierToken: return ParseIdentifierName();
    case StringLiteral:
    case IntLiteral:
    case FloatLiteral:
    case LongLiteral:
    case TrueKeyword:
    case FalseKeyword:
    case NullKeyword: return ParseTokenLiteralExpression();
    case NewKeyword:
    case TypeOfKeyword:
    case VarKeyword:
    case UsingKeyword: return ParseKeywordExpression();
    case OutKeyword: return ParseOutExpressionSyntax();
    default: throw Base::Error("Syntax Error: Unexpected token " + CurrentToken().ToString());
    }
}

ExpressionSyntax& Parser::ParsePostfixExpression(ExpressionSyntax& term) {
    ExpressionSyntax* expression = &term;
    if (term.Type() == KeywordExpression)
        expression = &ParseKeywordOperand(static_cast<KeywordExpressionSyntax&>(term));
    while (ExpressionSyntax* longer = ParseOnePostfix(*expression))
        expression = longer;
    return *expression;
}

ExpressionSyntax* Parser::ParseOnePostfix(ExpressionSyntax& left) {
    switch (CurrentToken().Type()) {
    case DotToken: {
        SyntaxToken& dot = EatToken();
        return &m_SyntaxTree.Make<MemberAccessExpressionSyntax>(left, dot, ParseIdentifierName());
    }
    case OpenParenthesisToken:
        return &m_SyntaxTree.Make<InvocationExpressionSyntax>(left, ParseParenthesisedArgumentList());
    case OpenAngleBracketToken: {
        GenericArgumentListSyntax& generics = ParseGenericArgumentListSyntax();
        return &m_SyntaxTree.Make<GenericInvocationExpressionSyntax>(left, generics,
                                                                     ParseParenthesisedArgumentList());
    }
    case OpenSquareBracketToken: {
        SyntaxToken& open = EatToken();
        ExpressionSyntax& key = ParseExpression();
        return &m_SyntaxTree.Make<IndexAccessExpressionSyntax>(left, open, key,
                                                               ExpectToken(CloseSquareBracketToken));
    }
    case EqualsToken: {
        SyntaxToken& equals = EatToken();
        return &m_SyntaxTree.Make<AssignmentExpressionSyntax>(left, equals, ParseBinaryExpression(0));
    }
    default: return nullptr;
    }
}

ExpressionSyntax& Parser::ParseKeywordOperand(KeywordExpressionSyntax& keyword) {
    switch (keyword.KeywordToken.Type()) {
    case NewKeyword:
        return m_SyntaxTree.Make<ConstructorExpressionSyntax>(
            keyword, dynamic_cast<InvocationExpressionSyntax*>(&ParseExpression()));
    case VarKeyword:
        return m_SyntaxTree.Make<DeclarationExpressionSyntax>(
            keyword, dynamic_cast<AssignmentExpressionSyntax*>(&ParseExpression()));
    case TypeOfKeyword: {
        SyntaxToken& open = ExpectToken(OpenParenthesisToken);
        ExpressionSyntax& type = ParseExpression();
        return m_SyntaxTree.Make<TypeOfExpressionSyntax>(keyword, open, type,
                                                         ExpectToken(CloseParenthesisToken));
    }
    default: return m_SyntaxTree.Make<UsingExpressionSyntax>(keyword, ParseExpression());
    }
}

template <class List>
List& Parser::ParseArgumentList(SyntaxType openType, SyntaxType closeType) {
    SyntaxToken& open = ExpectToken(openType);
    SyntaxNode::Children nodes;
    while (CurrentToken().Type() != closeType && CurrentToken().Type() != EndOfFile) {
        nodes.push_back(&ParseArgument());
        if (CurrentToken().Type() != CommaToken)
            break;
        nodes.push_back(&EatToken());
    }
    return m_SyntaxTree.Make<List>(open, ArgumentListSyntax::List(std::move(nodes)), ExpectToken(closeType));
}

ParenthesisedArgumentListSyntax& Parser::ParseParenthesisedArgumentList() {
    return ParseArgumentList<ParenthesisedArgumentListSyntax>(OpenParenthesisToken, CloseParenthesisToken);
}

GenericArgumentListSyntax& Parser::ParseGenericArgumentListSyntax() {
    return ParseArgumentList<GenericArgumentListSyntax>(OpenAngleBracketToken, CloseAngleBracketToken);
}

ArgumentSyntax& Parser::ParseArgument() {
    return m_SyntaxTree.Make<ArgumentSyntax>(ParseBinaryExpression(0));
}

IdentifierNameSyntax& Parser::ParseIdentifierName() {
    return m_SyntaxTree.Make<IdentifierNameSyntax>(ExpectToken(IdentifierToken));
}

LiteralExpressionSyntax& Parser::ParseTokenLiteralExpression() {
    return m_SyntaxTree.Make<LiteralExpressionSyntax>(EatToken());
}

KeywordExpressionSyntax& Parser::ParseKeywordExpression() {
    return m_SyntaxTree.Make<KeywordExpressionSyntax>(EatToken());
}

OutExpressionSyntax& Parser::ParseOutExpressionSyntax() {
    KeywordExpressionSyntax& keyword = ParseKeywordExpression();
    return m_SyntaxTree.Make<OutExpressionSyntax>(keyword, ParseIdentifierName());
}

UnaryExpressionSyntax& Parser::ParseUnaryExpressionSyntax() {
    SyntaxToken& sign = EatToken();
    return m_SyntaxTree.Make<UnaryExpressionSyntax>(sign, ParseExpression());
}

StringInterpolationExpressionSyntax& Parser::ParseStringInterpolationSyntax() {
    SyntaxToken& dollar = EatToken();
    return m_SyntaxTree.Make<StringInterpolationExpressionSyntax>(
        dollar, dynamic_cast<LiteralExpressionSyntax*>(&ParseExpression()));
}

} // namespace Torsk::Syntax
