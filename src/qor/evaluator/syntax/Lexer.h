#pragma once

#include "qor/evaluator/syntax/SyntaxNode.h"

namespace Torsk::Syntax {

/// Cuts a tree's text into tokens. A NUL ends the text, and a byte that is not UTF-8 reads as U+FFFD.
class Lexer {
public:
    explicit Lexer(SyntaxTree& tree);

    /// Gives `EndOfFile` again and again at the end. Throws `Base::Error` for what is no token.
    SyntaxToken NextToken();

    /// The character `offset` characters ahead, or NUL beyond the end.
    char32_t Peek(std::size_t offset) const;
    char32_t Current() const { return Peek(0); }

private:
    /// Consumes the current character and gives it.
    char32_t Advance();
    std::string_view TextFrom(std::size_t start) const { return m_Text.substr(start, m_Offset - start); }

    void ReadWhitespace();
    SyntaxType ReadToken();
    SyntaxType ReadString();
    SyntaxType ReadNumber();
    SyntaxType ReadIdentifierOrKeyword();

    SyntaxTree& m_SyntaxTree;
    std::string_view m_Text;
    std::size_t m_Offset = 0;    // In bytes.
    std::int32_t m_Position = 0; // The same place, in 16-bit units.
    Base::Value m_Value;
};

} // namespace Torsk::Syntax
