/*
 * Maps ids to texts in one table and texts to ids in a second, reverse one. With counted ids the
 * reverse table hands out the numbers, so it exists from the constructor on. With hashed ids it is
 * built at the first lookup by text.
 */
#include "qor/resources/catalogue/HashTable.h"

#include "base/text/Format.h"
#include "qor/resources/utility/BundleUtility.h"

using namespace Base;

namespace Qor::ResourceManagement {

HashTable::HashTable(std::size_t capacity, bool caseSensitive, bool complexHash)
    : m_CaseSensitive(caseSensitive), m_ComplexHash(complexHash) {
    m_Table.Reserve(capacity);
    // With counted ids this takes id 0 for the empty text, while the counter is still at 0.
    Add("");
}

std::int32_t HashTable::CalculateHash(std::string_view input) {
    if (m_ComplexHash)
        return BundleUtility::CalculateHash(input, m_CaseSensitive);
    if (!m_ReverseTable)
        m_ReverseTable.emplace();
    // After the constructor, "a" gets 1 and "b" gets 2; "a" again gives 1 and leaves the counter
    // at 3.
    return m_ReverseTable->TryAdd(input, m_NextHash) ? m_NextHash++ : m_ReverseTable->At(input);
}

void HashTable::Add(std::int32_t id, std::string_view text) {
    // The same text under its own id again is accepted and changes nothing.
    if (!m_Table.TryAdd(id, std::string(text)) && m_Table.At(id) != text)
        throw InvalidDataError(
            Format("HashTable add failed: {0}, hash conflict with '{1}'", text, m_Table.At(id)));
}

bool HashTable::Get(std::int32_t id, std::string& text) const {
    const std::string* found = m_Table.Find(id);
    text = found ? *found : std::string();
    return found != nullptr;
}

bool HashTable::Get(std::string_view text, std::int32_t& id) {
    if (!m_ReverseTable) {
        m_ReverseTable.emplace();
        for (const auto& [heldId, heldText] : m_Table)
            m_ReverseTable->Set(heldText, heldId);
    }
    const std::int32_t* found = m_ReverseTable->Find(text);
    // 0 can also be the empty text's id, so only the return value tells a miss.
    id = found ? *found : 0;
    return found != nullptr;
}

const std::string& HashTable::operator[](std::int32_t id) const {
    if (const std::string* text = m_Table.Find(id))
        return *text;
    throw KeyNotFoundError(Format("Hash not found: '{0}'", id));
}

std::int32_t HashTable::operator[](std::string_view text) {
    if (std::int32_t id = 0; Get(text, id))
        return id;
    throw KeyNotFoundError(Format("Hash value not found: '{0}'", text));
}

} // namespace Qor::ResourceManagement
