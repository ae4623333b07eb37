#pragma once

#include "base/Immortal.h"
#include "qor/common/pools/SafeObjectPool.h"

/// One `SafeObjectPool` for each element type, shared by the whole process and safe on any thread.
namespace Qor {

namespace Detail {

template <class T, bool EmptiesOnRelease>
class SafeStaticPool {
public:
    static std::shared_ptr<T> Get() { return Shared().Get(); }
    static SafePooledObject<T> Get(std::shared_ptr<T>& value) { return Shared().Get(value); }
    static void Release(std::shared_ptr<T> toRelease) { Shared().Release(std::move(toRelease)); }

private:
    static void OnRelease(T& element) {
        if constexpr (EmptiesOnRelease && requires { element.Clear(); })
            element.Clear();
        else if constexpr (EmptiesOnRelease)
            element.clear();
    }

    static SafeObjectPool<T>& Shared() {
        static Base::Immortal<SafeObjectPool<T>> pool([] { return std::make_shared<T>(); }, nullptr,
                                                      &OnRelease);
        return *pool;
    }
};

} // namespace Detail

/// Elements come back as they were released.
template <class T>
class SafeGenericPool : public Detail::SafeStaticPool<T, false> {};

/// Collections come back empty.
template <class TCollection, class TItem = typename TCollection::value_type>
class SafeCollectionPool : public Detail::SafeStaticPool<TCollection, true> {};

} // namespace Qor
