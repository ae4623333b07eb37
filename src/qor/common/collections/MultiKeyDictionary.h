#pragma once

#include "base/collections/OrderedMap.h"
#include "qor/common/collections/Null.h"

/// A map of maps, with values under two keys. One thread at a time.
///
///     tasks[url].Set(path, task);
///     if (tasks.TryGetValue(url, path, task)) ...
template <class T1, class T2, class T3>
class MultiKeyDictionary : public Base::OrderedMap<T1, Base::OrderedMap<T2, T3>> {
    using Inner = Base::OrderedMap<T2, T3>;
    using Outer = Base::OrderedMap<T1, Inner>;
    using Key1 = Outer::KeyView;
    using Key2 = Inner::KeyView;

public:
    using Outer::Remove;

    /// Adds an empty inner map when the key is absent, even if the caller only reads.
    Inner& operator[](Key1 key) { return Outer::operator[](Qor::Detail::CheckedKey(key)); }

    bool TryGetValue(Key1 key1, Key2 key2, T3& val) const {
        const Inner* inner = this->Find(Qor::Detail::CheckedKey(key1));
        return Qor::Detail::CopyFound(inner ? inner->Find(Qor::Detail::CheckedKey(key2)) : nullptr, val);
    }

    /// The first key goes with its last value.
    bool Remove(Key1 key1, Key2 key2) {
        Inner* inner = this->Find(Qor::Detail::CheckedKey(key1));
        // Held to the end: the keys may be views into the value, and its destructor may use this map.
        const std::optional<T3> removed = inner ? inner->Take(Qor::Detail::CheckedKey(key2)) : std::nullopt;
        if (removed && inner->empty())
            Remove(key1);
        return removed.has_value();
    }
};
