#include "qor/evaluator/syntax/SyntaxNode.h"

#include "qor/evaluator/syntax/SyntaxTree.h"

#include <fmt/format.h>

#include <algorithm>

namespace Torsk::Syntax {

SyntaxNode* SyntaxNode::Parent() const {
    return m_SyntaxTree->GetParent(*this);
}

SyntaxNode::Children SyntaxNode::GetChildren() const {
    Children children;
    for (SyntaxNode* child = m_LastChild; child; child = child->m_PreviousSibling)
        children.push_back(child);
    std::ranges::reverse(children);
    return children;
}

void SyntaxNode::Adopt(std::initializer_list<SyntaxNode*> children) {
    for (SyntaxNode* child : children) {
        if (!child)
            continue;
        m_Height = std::max(m_Height, child->m_Height + 1);
        SyntaxTree::CheckDepth(m_Height);
        child->m_Parent = this;
        child->m_PreviousSibling = std::exchange(m_LastChild, child);
    }
}

SyntaxToken::SyntaxToken(SyntaxTree& tree, SyntaxType type, std::int32_t position, std::string_view text,
                         Base::Value value)
    : SyntaxNode(tree, type), m_Text(text), m_Position(position) {
    SetValue(std::move(value));
}

void SyntaxToken::SetText(std::string text) {
    m_Text = GetSyntaxTree().Keep(std::move(text));
}

std::string SyntaxToken::ToString() const {
    return fmt::format("({}, {}, {})", NameOf(Type()), m_Text, Value() ? Value().ToString() : "~");
}

} // namespace Torsk::Syntax
