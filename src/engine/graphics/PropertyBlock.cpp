#include "engine/graphics/PropertyBlock.h"

#include "base/Immortal.h"

#include <algorithm>

namespace Engine {

const PropertyBlock::Value* PropertyBlock::Find(PropertyId id) const {
    const auto entry = std::ranges::lower_bound(m_Entries, id, {}, &Entry::id);
    return entry != m_Entries.end() && entry->id == id ? &entry->value : nullptr;
}

PropertyBlock::Value& PropertyBlock::Slot(PropertyId id) {
    auto entry = std::ranges::lower_bound(m_Entries, id, {}, &Entry::id);
    if (entry == m_Entries.end() || entry->id != id)
        entry = m_Entries.insert(entry, {id, {}});
    return entry->value;
}

void PropertyBlock::SetAll(const PropertyBlock& other) {
    for (const Entry& entry : other.m_Entries)
        Slot(entry.id) = entry.value;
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
