#pragma once

#include <memory>
#include <vector>

namespace Base {

/// Data attached to an assembly, a type or a member, for tools to discover.
class Attribute {
public:
    virtual ~Attribute() = default;
};

/// Marks a method of a static class that may be called as if it were a member of its first parameter's type.
class ExtensionAttribute final : public Attribute {};

/// Anything that can carry attributes.
class Attributed {
public:
    void AddAttribute(std::shared_ptr<const Attribute> attribute) {
        m_Attributes.push_back(std::move(attribute));
    }
    const std::vector<std::shared_ptr<const Attribute>>& Attributes() const { return m_Attributes; }

    /// The first attribute that is an `A` or derives from it; null when there is none.
    template <class A>
    const A* FindAttribute() const {
        for (const auto& attribute : m_Attributes)
            if (const auto* match = dynamic_cast<const A*>(attribute.get()))
                return match;
        return nullptr;
    }

private:
    std::vector<std::shared_ptr<const Attribute>> m_Attributes;
};

} // namespace Base
