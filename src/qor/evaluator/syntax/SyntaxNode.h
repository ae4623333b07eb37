#pragma once

#include "base/reflection/Value.h"
#include "qor/evaluator/syntax/SyntaxType.h"

namespace Torsk::Syntax {

class SyntaxTree;

/// A token or an inner node. Its tree owns it, and both belong to the thread that parsed the text.
class SyntaxNode {
public:
    using Children = std::vector<SyntaxNode*>;

    virtual ~SyntaxNode() = default;

    SyntaxType Type() const { return m_Type; }
    SyntaxTree& GetSyntaxTree() const { return *m_SyntaxTree; }

    /// Null for the root, and for what the parser read but left out of the tree.
    SyntaxNode* Parent() const;

    /// In source order, tokens included.
    Children GetChildren() const;

    /// A literal's value, or what the evaluator last computed here.
    const Base::Value& Value() const { return m_Value; }
    void SetValue(Base::Value value) { m_Value = std::move(value); }

protected:
    SyntaxNode(SyntaxTree& tree, SyntaxType type) : m_SyntaxTree(&tree), m_Type(type) {}
    SyntaxNode(SyntaxNode&&) = default;

    /// Appends the children that are present. Throws when that makes the tree too deep.
    void Adopt(std::initializer_list<SyntaxNode*> children);

private:
    friend class SyntaxTree;

    SyntaxTree* m_SyntaxTree;
    SyntaxNode* m_Parent = nullptr;
    SyntaxNode* m_LastChild = nullptr;
    SyntaxNode* m_PreviousSibling = nullptr;
    Base::Value m_Value;
    SyntaxType m_Type;
    std::int32_t m_Height = 0;
};

class SyntaxToken final : public SyntaxNode {
public:
    /// `text` must live as long as the tree.
    SyntaxToken(SyntaxTree& tree, SyntaxType type, std::int32_t position, std::string_view text,
                Base::Value value);

    /// In 16-bit units, as editors count.
    std::int32_t Position() const { return m_Position; }

    std::string_view Text() const { return m_Text; }
    void SetText(std::string text);

    /// "(IntLiteral, 12, 12)", with "~" for no value.
    std::string ToString() const;

private:
    std::string_view m_Text;
    std::int32_t m_Position;
};

} // namespace Torsk::Syntax
