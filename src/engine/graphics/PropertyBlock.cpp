#include "engine/graphics/PropertyBlock.h"

#include "base/Immortal.h"

#include <algorithm>

namespace Engine {

PropertyBlock& PropertyBlock::operator=(const PropertyBlock& other) {
    try {
        m_Values = other.m_Values;
        m_Ids = other.m_Ids;
    } catch (...) {
        Clear();
        throw;
    }
    return *this;
}

const PropertyBlock::Value* PropertyBlock::Find(PropertyId id) const {
    const std::size_t position = Position(id);
    return Holds(position, id) ? &m_Values[position] : nullptr;
}

void PropertyBlock::Insert(std::size_t position, PropertyId id, Value value) {
    // Room first: what follows cannot fail.
    const auto makeRoom = [](auto& items) {
        if (items.size() == items.capacity())
            items.reserve(std::max<std::size_t>(4, 2 * items.size()));
    };
    makeRoom(m_Ids);
    makeRoom(m_Values);
    m_Values.insert(m_Values.begin() + static_cast<std::ptrdiff_t>(position), std::move(value));
    m_Ids.insert(m_Ids.begin() + static_cast<std::ptrdiff_t>(position), id);
}

void PropertyBlock::SetMatrix(PropertyId id, const Mat4& value) {
    const std::size_t position = Position(id);
    if (Holds(position, id)) {
        if (auto* box = std::get_if<BoxedMatrix>(&m_Values[position])) {
            *box = value;
            return;
        }
    }
    Put(id, BoxedMatrix(value));
}

Mat4 PropertyBlock::GetMatrix(PropertyId id) const {
    const auto* box = std::get_if<BoxedMatrix>(Find(id));
    return box ? **box : Mat4(0);
}

void PropertyBlock::SetAll(const PropertyBlock& other) {
    for (std::size_t i = 0; i < other.m_Ids.size(); ++i)
        Put(other.m_Ids[i], other.m_Values[i]);
}

void ShaderValues::SetKeyword(PropertyId keyword, bool isOn) {
    if (!isOn)
        std::erase(m_Keywords, keyword);
    else if (!HasKeyword(keyword))
        m_Keywords.push_back(keyword);
}

bool ShaderValues::HasKeyword(PropertyId keyword) const {
    return std::ranges::find(m_Keywords, keyword) != m_Keywords.end();
}

ShaderValues& ShaderGlobals() {
    static Base::Immortal<ShaderValues> globals;
    return *globals;
}

} // namespace Engine
