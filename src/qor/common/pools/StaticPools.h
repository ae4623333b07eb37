#pragma once

#include "base/Immortal.h"
#include "base/collections/OrderedMap.h"
#include "qor/common/pools/ObjectPool.h"

/// One `ObjectPool` for each element type, shared by the whole process. Main thread only.
///
///     auto names = ListPool<std::string>::Get();
///     ListPool<std::string>::Release(names);
namespace Qor::Utility {

namespace Detail {

/// `Owner::Clear`, if there is one, empties an element that comes back.
template <class T, class Owner>
class StaticPool {
public:
    static std::shared_ptr<T> Get() { return Shared().Get(); }
    static void Release(std::shared_ptr<T> toRelease) { Shared().Release(std::move(toRelease)); }

private:
    static void OnRelease(T& element) {
        if constexpr (requires { Owner::Clear(element); })
            Owner::Clear(element);
    }

    static ObjectPool<T>& Shared() {
        static Base::Immortal<ObjectPool<T>> pool(nullptr, &OnRelease);
        return *pool;
    }
};

} // namespace Detail

/// Elements come back as they were released.
template <class T>
class Pool : public Detail::StaticPool<T, Pool<T>> {};

/// Lists come back empty, with their old capacity.
template <class T>
class ListPool : public Detail::StaticPool<std::vector<T>, ListPool<T>> {
public:
    static void Clear(std::vector<T>& l) { l.clear(); }
};

/// Maps come back empty, with their old capacity.
template <class T, class U>
class DictionaryPool : public Detail::StaticPool<Base::OrderedMap<T, U>, DictionaryPool<T, U>> {
    friend class Detail::StaticPool<Base::OrderedMap<T, U>, DictionaryPool>;

    static void Clear(Base::OrderedMap<T, U>& l) { l.Clear(); }
};

} // namespace Qor::Utility
