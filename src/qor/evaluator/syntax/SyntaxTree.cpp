#include "qor/evaluator/syntax/SyntaxTree.h"

#include <fmt/format.h>

namespace Torsk::Syntax {

std::shared_ptr<SyntaxTree> SyntaxTree::Parse(std::string text) {
    return std::make_shared<SyntaxTree>(std::move(text));
}

SyntaxTree::SyntaxTree(std::string text)
    : m_Text(std::move(text)), m_Parser(*this), m_Root(&m_Parser.Parse()) {}

SyntaxNode* SyntaxTree::GetParent(const SyntaxNode& node) const {
    const SyntaxNode* top = &node;
    while (top->m_Parent)
        top = top->m_Parent;
    return top == m_Root ? node.m_Parent : nullptr;
}

void SyntaxTree::CheckDepth(std::int32_t depth) {
    if (depth > MaxDepth)
        throw Base::Error(fmt::format("Syntax Error: expression nested deeper than {} levels", MaxDepth));
}

} // namespace Torsk::Syntax
