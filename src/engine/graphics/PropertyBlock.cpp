#include "engine/graphics/PropertyBlock.h"

#include "base/Immortal.h"

#include <algorithm>

namespace Engine {

const PropertyBlock::Value* PropertyBlock::Find(PropertyId id) const {
    const auto at = std::ranges::lower_bound(m_Ids, id);
    return at != m_Ids.end() && *at == id ? &m_Values[at - m_Ids.begin()] : nullptr;
}

PropertyBlock::Value& PropertyBlock::Slot(PropertyId id) {
    const auto at = std::ranges::lower_bound(m_Ids, id);
    const auto index = at - m_Ids.begin();
    if (at == m_Ids.end() || *at != id) {
        const auto value = m_Values.emplace(m_Values.begin() + index);
        try {
            m_Ids.insert(at, id);
        } catch (...) {
            m_Values.erase(value);
            throw;
        }
    }
    return m_Values[index];
}

void PropertyBlock::SetMatrix(PropertyId id, const Mat4& value) {
    Value& slot = Slot(id);
    if (auto* box = std::get_if<BoxedMatrix>(&slot))
        *box = value;
    else
        slot = BoxedMatrix(value);
}

Mat4 PropertyBlock::GetMatrix(PropertyId id) const {
    const auto* box = std::get_if<BoxedMatrix>(Find(id));
    return box ? **box : Mat4(0);
}

void PropertyBlock::SetAll(const PropertyBlock& other) {
    for (std::size_t i = 0; i < other.m_Ids.size(); ++i)
        Slot(other.m_Ids[i]) = other.m_Values[i];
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
