#pragma once

#include "base/Error.h"
#include "qor/evaluator/syntax/SyntaxNode.h"

namespace Torsk::Syntax {

/// Items with a separator token after each but, usually, the last.
template <class T>
class SeparatedSyntaxList {
public:
    struct Iterator {
        const SeparatedSyntaxList* list;
        std::int32_t index;

        T& operator*() const { return (*list)[index]; }
        void operator++() { ++index; }
        bool operator==(const Iterator&) const = default;
    };

    explicit SeparatedSyntaxList(SyntaxNode::Children nodesAndSeparators)
        : m_NodesAndSeparators(std::move(nodesAndSeparators)) {}

    std::int32_t Count() const { return static_cast<std::int32_t>((m_NodesAndSeparators.size() + 1) / 2); }

    T& operator[](std::int32_t index) const { return static_cast<T&>(At(index, Count(), 0)); }

    /// Only those between two items.
    SyntaxToken& GetSeparator(std::int32_t index) const {
        return static_cast<SyntaxToken&>(At(index, Count() - 1, 1));
    }

    const SyntaxNode::Children& GetWithSeparators() const { return m_NodesAndSeparators; }

    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, Count()}; }

private:
    SyntaxNode& At(std::int32_t index, std::int32_t count, std::size_t offset) const {
        if (index < 0 || index >= count)
            throw Base::OutOfRangeError("index");
        return *m_NodesAndSeparators[2 * static_cast<std::size_t>(index) + offset];
    }

    SyntaxNode::Children m_NodesAndSeparators;
};

} // namespace Torsk::Syntax
