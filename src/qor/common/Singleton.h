#pragma once

#include "base/Immortal.h"

#include <memory>
#include <vector>

/// Gives a class one shared instance, made on first use. Main thread only.
///
///     class Inventory : public Singleton<Inventory> { ... };
///     Inventory::I().Add(item);
template <class T>
class Singleton {
public:
    static T& I() {
        // Never freed: callbacks that an instance has registered go on after `CleanInstance`.
        static Base::Immortal<std::vector<std::unique_ptr<T>>> made;
        if (!mInstance) {
            std::unique_ptr<T> instance(new T());
            mInstance = made->emplace_back(std::move(instance)).get();
        }
        return *mInstance;
    }

    static T& Instance() { return I(); }

    /// The next `I` makes a new instance. This one stays valid.
    void CleanInstance() { mInstance = nullptr; }

private:
    static inline T* mInstance = nullptr;
};
