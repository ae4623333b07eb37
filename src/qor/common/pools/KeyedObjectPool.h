#pragma once

#include "base/collections/OrderedMap.h"
#include "qor/common/collections/Null.h"

#include <any>
#include <functional>

namespace Qor {

/// Parks objects of any type, as handles or pointers, in a stack for each key. One thread at a time.
///
///     pool.Add(path, object);
///     if (std::any parked = pool.Get(path); parked.has_value())
///         object = std::any_cast<Handle<SceneObject>>(parked);
class ObjectPool {
public:
    /// A key holds up to `capacity` + 1 objects.
    explicit ObjectPool(int capacity) : m_Capacity(capacity) {}

    /// The object that was added last under the key, or nothing.
    std::any Get(std::string_view key);

    /// False for an empty key, a null object and a key that is full.
    template <class T>
    bool Add(std::string_view key, T obj) {
        return !Detail::IsNull(obj) && Park(key, std::move(obj));
    }

    /// Empties the pool, handing each object to `dispose`.
    void Clear(const std::function<void(const std::any&)>& dispose = {});

private:
    bool Park(std::string_view key, std::any obj);

    int m_Capacity;
    Base::OrderedMap<std::string, std::vector<std::any>> m_PoolMap;
};

} // namespace Qor
