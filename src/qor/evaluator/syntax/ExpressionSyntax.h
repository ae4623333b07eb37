#pragma once

#include "qor/evaluator/TypeOrNamespace.h"
#include "qor/evaluator/syntax/SyntaxNode.h"

namespace Torsk {
class Symbol;
}

namespace Torsk::Syntax {

/// A node that can stand as an expression. The evaluator notes on it what its name was bound to, for the
/// node above to use.
class ExpressionSyntax : public SyntaxNode {
public:
    /// Empty, but for a name or a dotted name.
    virtual std::string Text() const { return {}; }

    const std::optional<TypeOrNamespace>& GetTypeOrNamespace() const { return m_TypeOrNamespace; }
    void SetTypeOrNamespace(std::optional<TypeOrNamespace> binding) {
        m_TypeOrNamespace = std::move(binding);
    }

    const std::shared_ptr<Symbol>& GetSymbol() const { return m_Symbol; }
    void SetSymbol(std::shared_ptr<Symbol> symbol) { m_Symbol = std::move(symbol); }

protected:
    ExpressionSyntax(SyntaxTree& tree, SyntaxType type, std::initializer_list<SyntaxNode*> children)
        : SyntaxNode(tree, type) {
        Adopt(children);
    }

private:
    std::optional<TypeOrNamespace> m_TypeOrNamespace;
    std::shared_ptr<Symbol> m_Symbol;
};

} // namespace Torsk::Syntax
