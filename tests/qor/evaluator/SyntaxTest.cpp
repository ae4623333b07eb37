/*
 * Checks the lexer and parser alone, without evaluating anything. Outline prints a tree as
 * bracketed text, so that a whole shape, or the message of the error thrown instead, can be
 * compared with one string. The other tests look at token positions and values and at argument
 * lists.
 */
#include "qor/evaluator/syntax/SyntaxTree.h"

#include <gmock/gmock.h>

using namespace Torsk::Syntax;
using namespace std::literals;

namespace {

/// The tokens below a node, with brackets round every node that has several children.
std::string Outline(const SyntaxNode& node) {
    if (const auto* token = dynamic_cast<const SyntaxToken*>(&node))
        return std::string(token->Text());
    std::string text;
    for (const SyntaxNode* child : node.GetChildren()) {
        EXPECT_EQ(child->Parent(), &node);
        text += (text.empty() ? "" : " ") + Outline(*child);
    }
    // A node with a single child gets no brackets and looks just like that child, so `new
    // Foo().Bar` prints as `new`.
    return node.GetChildren().size() > 1 ? "{" + text + "}" : text;
}

// Words after a complete expression are dropped, as `ignored` shows, but an illegal character
// there still fails, as in `1 2;`. A NUL character ends the text, so the `;` behind it is not
// reported; that case needs the `sv` suffix, or the literal itself would be cut at the NUL.
TEST(SyntaxTest, BuildsTheTreeOrNamesTheFault) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a | b + c * -d.e - f", "{a | {{b + {c * {- {d . e}}}} - f}}"},
        {"a + b = c = 1", "{a + {b = {c = 1}}}"},
        {"f<int>(out x, 2,)[k] ignored", "{{f {< int >} {( {out x} , 2 , )}} [ k ]}"},
        {"var x = new A.B()", "{var {x = {new {{A . B} {( )}}}}}"},
        {"new Foo().Bar", "new"},
        {"typeof(a).b\0;"sv, "{{typeof ( a )} . b}"},
        {" ", "Syntax Error: Unexpected token (EndOfFile, , ~)"},
        {"(1)", "Syntax Error: Unexpected token (OpenParenthesisToken, (, ~)"},
        {"f(,a)", "Syntax Error: Unexpected token (CommaToken, ,, ~)"},
        {"a[i + 1]", "Syntax Error: unexpected token '+' while CloseSquareBracketToken expected"},
        {"a < b", "Syntax Error: unexpected token '' while CloseAngleBracketToken expected"},
        {"out 1", "Syntax Error: unexpected token '1' while IdentifierToken expected"},
        {"1 2;", "Illegal character: ;"},
        {"a € b", "Illegal character: €"},
        {"\xFF", "Illegal character: \uFFFD"},
        {"\"abc\ndef\"", "Syntax Error: illegal string abc"},
        {"99999999999999999999", "Syntax Error: illegal number 99999999999999999999"},
        {"1.٣", "Syntax Error: illegal float number 1.٣"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            EXPECT_EQ(Outline(SyntaxTree::Parse(std::string(text))->Root()), expected);
        } catch (const Base::Error& error) {
            EXPECT_EQ(error.Message(), expected);
        }
    }
}

// Positions count UTF-16 units: the string starts at 14 and has five characters, but the emoji
// takes two units, so after the space `true` starts at 21. Keywords are case-sensitive, which
// makes `True` an identifier.
TEST(SyntaxTest, TokensKeepTheirPlaceTextAndValue) {
    const SyntaxTree tree("\u3000名_1 ===1.2.3 \"😀\"\"\" true True 2147483648 ");
    std::vector<std::string> tokens;
    for (const SyntaxToken& token : tree.Tokens())
        tokens.push_back(std::to_string(token.Position()) + token.ToString());
    EXPECT_THAT(tokens, testing::ElementsAre(
                            "1(IdentifierToken, 名_1, ~)", "5(EqualsEqualsToken, ==, ~)",
                            "7(EqualsToken, =, ~)", "8(FloatLiteral, 1.2, 1.2)", "11(DotToken, ., ~)",
                            "12(IntLiteral, 3, 3)", "14(StringLiteral, \"😀\"\"\", 😀\")",
                            "21(TrueKeyword, true, True)", "26(IdentifierToken, True, ~)",
                            "31(LongLiteral, 2147483648, 2147483648)", "42(EndOfFile, , ~)"));
    EXPECT_EQ(tree.Root().Parent(), nullptr);
    // A token of another tree has no parent here.
    EXPECT_EQ(SyntaxTree("a").GetParent(tree.Tokens().front()), nullptr);
}

TEST(SyntaxTest, ATrailingCommaIsNoSeparator) {
    const SyntaxTree tree("f(a.b, g().c,)");
    // The list lives inside the tree, which must outlive it. The final comma adds neither an
    // argument nor a separator, so index 1 is already out of range for GetSeparator.
    const auto& list =
        dynamic_cast<InvocationExpressionSyntax&>(tree.Root()).ParenthesisedArgumentList.Arguments;
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0].Expression.Text() + list.GetSeparator(0).Text().front() + list[1].Expression.Text(),
              "a.b,.c");
    EXPECT_THROW(list.GetSeparator(1), Base::OutOfRangeError);
    EXPECT_THROW(list[-1], Base::OutOfRangeError);
}

} // namespace
