#pragma once

#include "qor/common/collections/LinkedTable.h"

namespace Qor {

/// Items under keys, in the order in which they were added or last moved: the index of a least-recently-used
/// cache. A walk yields the items, and throws if the dictionary changes under it. One thread at a time.
template <class KEY, class ITEM>
class LinkedDictionary : public Detail::LinkedTable<KEY, ITEM> {
    using End = Detail::LinkedTable<KEY, ITEM>::End;

public:
    /// Leaves the order alone.
    bool TryGetValue(const KEY& key, ITEM& value) const {
        return Detail::CopyFound(this->FindItem(key), value);
    }

    /// Throws `ArgumentError` when the key is present.
    void AddLast(ITEM item, const KEY& key) {
        if (!this->Insert(key, std::move(item), End::Last))
            throw Base::ArgumentError("The dictionary already has an entry with this key.", "key");
    }

    /// These two give default values when there is no such entry.
    std::pair<KEY, ITEM> PopFirstKV() { return this->TakeAt(End::First); }
    ITEM Remove(const KEY& key) { return this->Take(key).second; }
};

} // namespace Qor
