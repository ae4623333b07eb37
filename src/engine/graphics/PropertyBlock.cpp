/*
 * Keeps shader values sorted by id, in the block's own arrays while they are few and in vectors
 * beyond that. The count alone tells which storage is live, so each change of storage has to
 * update the count in step with it. Lookups are binary searches, and insertion shifts the later
 * entries up. The keyword list and the global values build on the same block.
 */
#include "engine/graphics/PropertyBlock.h"

#include "base/Immortal.h"

#include <algorithm>

namespace Engine {

// Moving a value leaves its husk behind, and a moved matrix is a null box that a later copy would
// dereference. Clearing `other` replaces the husks with zero vectors.
PropertyBlock::PropertyBlock(PropertyBlock&& other) noexcept
    : m_Count(other.m_Count),
      m_InlineIds(other.m_InlineIds),
      m_InlineValues(std::move(other.m_InlineValues)),
      m_MoreIds(std::move(other.m_MoreIds)),
      m_MoreValues(std::move(other.m_MoreValues)) {
    other.Clear();
}

PropertyBlock& PropertyBlock::operator=(PropertyBlock&& other) noexcept {
    if (this != &other) {
        m_Count = other.m_Count;
        m_InlineIds = other.m_InlineIds;
        m_InlineValues = std::move(other.m_InlineValues);
        m_MoreIds = std::move(other.m_MoreIds);
        m_MoreValues = std::move(other.m_MoreValues);
        other.Clear();
    }
    return *this;
}

PropertyBlock& PropertyBlock::operator=(const PropertyBlock& other) {
    if (this == &other)
        return *this;
    // A copy can fail halfway, with some values replaced and their names not. Clearing turns that
    // into a valid, empty block.
    try {
        if (other.IsInline()) {
            if (!IsInline()) {
                m_MoreIds.clear();
                m_MoreValues.clear();
                m_Count = 0;
            }
            // Slot by slot, so that a value is copied into the room that one of its kind already has.
            for (std::size_t i = 0; i < other.m_Count; ++i) {
                m_InlineValues[i] = other.m_InlineValues[i];
                m_InlineIds[i] = other.m_InlineIds[i];
            }
            m_Count = other.m_Count;
            // Drops what the old contents held beyond the new count, such as handles to textures.
            ResetInline(m_Count);
        } else {
            m_MoreValues = other.m_MoreValues;
            m_MoreIds = other.m_MoreIds;
            // Asks about the old layout, so it has to come before the count changes.
            if (IsInline())
                ResetInline(0);
            m_Count = other.m_Count;
        }
    } catch (...) {
        Clear();
        throw;
    }
    return *this;
}

// Clearing a vector keeps its capacity, so a block that is refilled past the inline limit can
// reuse it.
void PropertyBlock::Clear() noexcept {
    ResetInline(0);
    m_MoreIds.clear();
    m_MoreValues.clear();
    m_Count = 0;
}

void PropertyBlock::ResetInline(std::size_t from) noexcept {
    for (std::size_t i = from; i < Inline; ++i)
        m_InlineValues[i] = Value();
}

const PropertyBlock::Value* PropertyBlock::Find(PropertyId id) const {
    const std::size_t position = Position(id);
    return Holds(position, id) ? &Values()[position] : nullptr;
}

// `position` must come from `Position(id)`, and `id` must not be present yet. With ids 1, 3, 5, 7,
// 9 inline, adding 4 at position 2 moves everything to the vectors as 1, 3, 4, 5, 7, 9.
void PropertyBlock::Insert(std::size_t position, PropertyId id, Value value) {
    const auto at = [&](auto& items) { return items.begin() + static_cast<std::ptrdiff_t>(position); };
    if (m_Count < Inline) {
        const auto end = m_InlineValues.begin() + m_Count;
        // Backward, because the ranges overlap: a forward move would overwrite entries not yet
        // shifted.
        std::move_backward(at(m_InlineValues), end, end + 1);
        std::move_backward(at(m_InlineIds), m_InlineIds.begin() + m_Count, m_InlineIds.begin() + m_Count + 1);
        m_InlineValues[position] = std::move(value);
        m_InlineIds[position] = id;
    } else if (m_Count == Inline) {
        // Room first, in the vectors' own when they have kept it: what follows cannot fail.
        m_MoreIds.reserve(2 * Inline);
        m_MoreValues.reserve(2 * Inline);
        m_MoreIds.assign(m_InlineIds.begin(), m_InlineIds.end());
        m_MoreValues.assign(std::make_move_iterator(m_InlineValues.begin()),
                            std::make_move_iterator(m_InlineValues.end()));
        m_MoreValues.insert(at(m_MoreValues), std::move(value));
        m_MoreIds.insert(at(m_MoreIds), id);
        ResetInline(0);
    } else {
        // Room first: what follows cannot fail.
        const auto makeRoom = [](auto& items) {
            if (items.size() == items.capacity())
                items.reserve(2 * items.size());
        };
        makeRoom(m_MoreIds);
        makeRoom(m_MoreValues);
        m_MoreValues.insert(at(m_MoreValues), std::move(value));
        m_MoreIds.insert(at(m_MoreIds), id);
    }
    // Last, since `IsInline` follows from the count and the new storage is complete only now.
    ++m_Count;
}

// Writes into an existing box when there is one. Going straight to `Put` would allocate a
// temporary box each time.
void PropertyBlock::SetMatrix(PropertyId id, const Mat4& value) {
    const std::size_t position = Position(id);
    if (Holds(position, id)) {
        if (auto* box = std::get_if<BoxedMatrix>(&Values()[position])) {
            *box = value;
            return;
        }
    }
    Put(id, BoxedMatrix(value));
}

// `std::get_if` gives null for a null pointer as well as for another kind, so both cases end in
// the zero matrix, not the identity.
Mat4 PropertyBlock::GetMatrix(PropertyId id) const {
    const auto* box = std::get_if<BoxedMatrix>(Find(id));
    return box ? **box : Mat4(0);
}

// Each `Put` searches afresh, because an insertion may shift the values or move them to the
// vectors.
void PropertyBlock::SetAll(const PropertyBlock& other) {
    for (std::size_t i = 0; i < other.m_Count; ++i)
        Put(other.Ids()[i], other.Values()[i]);
}

// Adds a keyword only if it is absent, so the list holds no duplicates.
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
