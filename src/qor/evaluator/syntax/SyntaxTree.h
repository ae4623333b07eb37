#pragma once

#include "qor/evaluator/syntax/Parser.h"

#include <forward_list>

namespace Torsk::Syntax {

/// One parsed text, and the owner of its tokens and nodes. For one thread.
///
///     auto tree = SyntaxTree::Parse("player.hp + 10");
///
/// Throws `Base::Error` for a text that is no expression. What follows a complete expression is ignored.
class SyntaxTree final {
public:
    /// Texts come from the network, and trees are walked by recursion.
    static constexpr std::int32_t MaxDepth = 256;

    /// A token takes some hundred times the memory of its text.
    static constexpr std::size_t MaxTokens = 65536;

    static std::shared_ptr<SyntaxTree> Parse(std::string text);

    explicit SyntaxTree(std::string text);
    SyntaxTree(const SyntaxTree&) = delete;

    const std::string& Text() const { return m_Text; }
    ExpressionSyntax& Root() const { return *m_Root; }

    /// All of the text's, ending with `EndOfFile`.
    const std::vector<SyntaxToken>& Tokens() const { return m_Parser.Tokens(); }

    /// Null for the root and for a node that is not below it.
    SyntaxNode* GetParent(const SyntaxNode& node) const;

private:
    friend class Parser;
    friend class SyntaxNode;
    friend class SyntaxToken;

    static void CheckDepth(std::int32_t depth);

    template <class Node, class... Parts>
    Node& Make(Parts&&... parts) {
        m_Nodes.push_back(std::make_unique<Node>(*this, std::forward<Parts>(parts)...));
        return static_cast<Node&>(*m_Nodes.back());
    }

    std::string_view Keep(std::string text) { return m_ChangedTexts.emplace_front(std::move(text)); }

    std::string m_Text;
    std::forward_list<std::string> m_ChangedTexts;
    std::vector<std::unique_ptr<SyntaxNode>> m_Nodes;
    Parser m_Parser;
    ExpressionSyntax* m_Root;
};

} // namespace Torsk::Syntax
