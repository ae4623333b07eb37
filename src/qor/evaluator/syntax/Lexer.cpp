#include "qor/evaluator/syntax/Lexer.h"

#include "base/text/Parse.h"
#include "base/text/Unicode.h"
#include "qor/evaluator/syntax/SyntaxDefinition.h"
#include "qor/evaluator/syntax/SyntaxTree.h"

using namespace Base;

namespace Torsk::Syntax {
namespace {

using enum SyntaxType;

char32_t Decode(std::string_view text, std::size_t& offset) {
    if (offset >= text.size())
        return 0;
    return static_cast<unsigned char>(text[offset]) < 0x80 ? text[offset++] : DecodeUtf8(text, offset);
}

SyntaxType PunctuationType(char32_t character) {
    switch (character) {
    case '$': return DollarToken;
    case '(': return OpenParenthesisToken;
    case ')': return CloseParenthesisToken;
    case '*': return MultiplyToken;
    case '/': return DivideToken;
    case '+': return PlusToken;
    case '-': return MinusToken;
    case ',': return CommaToken;
    case '.': return DotToken;
    case '<': return OpenAngleBracketToken;
    case '>': return CloseAngleBracketToken;
    case '[': return OpenSquareBracketToken;
    case ']': return CloseSquareBracketToken;
    case '`': return BackquoteToken;
    case '|': return PipeToken;
    case '=': return EqualsToken;
    default: return Invalid;
    }
}

/// A number too near zero for a float is zero; only one too large is no float.
std::optional<float> ParseFloat(std::string_view text) {
    const std::optional<float> number = ParseNumber<float>(text);
    const bool isTiny = text.find_first_not_of('0') == text.find('.') &&
                        text.find_first_not_of("0123456789.") == std::string_view::npos;
    return !number && isTiny ? 0.0f : number;
}

} // namespace

Lexer::Lexer(SyntaxTree& tree) : m_SyntaxTree(tree), m_Text(tree.Text()) {}

SyntaxToken Lexer::NextToken() {
    ReadWhitespace();
    const std::size_t start = m_Offset;
    const std::int32_t position = m_Position;
    const SyntaxType type = ReadToken();
    return {m_SyntaxTree, type, position, TextFrom(start), std::exchange(m_Value, {})};
}

char32_t Lexer::Peek(std::size_t offset) const {
    std::size_t at = m_Offset;
    for (; offset > 0 && at < m_Text.size(); --offset)
        Decode(m_Text, at);
    return Decode(m_Text, at);
}

char32_t Lexer::Advance() {
    const char32_t character = Decode(m_Text, m_Offset);
    m_Position += character > 0xFFFF ? 2 : 1;
    return character;
}

void Lexer::ReadWhitespace() {
    while (IsWhiteSpace(Current()))
        Advance();
}

SyntaxType Lexer::ReadToken() {
    const char32_t first = Current();
    if (const SyntaxType type = PunctuationType(first); type != Invalid) {
        Advance();
        if (type != EqualsToken || Current() != '=')
            return type;
        Advance();
        return EqualsEqualsToken;
    }
    if (first == 0)
        return EndOfFile;
    if (first == '"')
        return ReadString();
    if (first >= '0' && first <= '9')
        return ReadNumber();
    if (first == '_' || IsLetter(first))
        return ReadIdentifierOrKeyword();
    throw Error("Illegal character: " + EncodeUtf8(first));
}

SyntaxType Lexer::ReadString() {
    std::string text;
    for (Advance(); Current() != '"' || Peek(1) == '"'; AppendUtf8(text, Advance())) {
        if (Current() == 0 || Current() == '\n' || Current() == '\r')
            throw Error("Syntax Error: illegal string " + text);
        if (Current() == '"')
            Advance();
    }
    Advance();
    m_Value = Value::Of(std::move(text));
    return StringLiteral;
}

SyntaxType Lexer::ReadNumber() {
    const std::size_t start = m_Offset;
    bool hasPoint = false;
    while (IsDigit(Current()) || (Current() == '.' && !hasPoint))
        hasPoint |= Advance() == '.';
    const std::string_view text = TextFrom(start);

    if (hasPoint) {
        m_Value = Value::Of(ParseFloat(text));
        return m_Value ? FloatLiteral
                       : throw Error("Syntax Error: illegal float number " + std::string(text));
    }
    m_Value = Value::Of(ParseNumber<std::int32_t>(text));
    if (m_Value)
        return IntLiteral;
    m_Value = Value::Of(ParseNumber<std::int64_t>(text));
    return m_Value ? LongLiteral : throw Error("Syntax Error: illegal number " + std::string(text));
}

SyntaxType Lexer::ReadIdentifierOrKeyword() {
    const std::size_t start = m_Offset;
    while (Current() == '_' || IsLetterOrDigit(Current()))
        Advance();

    SyntaxType type = IdentifierToken;
    SyntaxDefinition::TryGetKeywordSyntaxType(TextFrom(start), type);
    if (type == TrueKeyword || type == FalseKeyword)
        m_Value = Value::Of(type == TrueKeyword);
    return type;
}

} // namespace Torsk::Syntax
