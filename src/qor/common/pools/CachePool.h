#pragma once

#include "base/reflection/Value.h"
#include "base/text/Format.h"
#include "engine/core/Log.h"
#include "qor/common/collections/LinkedDictionary.h"

#include <mutex>

namespace Qor {

/// Keeps released objects by category, and drops the least recently released category when there are too
/// many.
///
///     CachePool<Handle<SceneObject>, Handle<ObjectTemplate>> effects(20, 4, &Spawn, &Despawn);
///     auto spark = effects.Get("spark", sparkTemplate);
///     effects.Release("spark", spark);
///
/// One thread at a time, unless all of them keep to `SafeGet` and `SafeRelease`. The destructor lets the idle
/// objects go without a callback: call `Dispose` first.
template <class T_OB, class T_DATA, class T_CATEGORY = std::string>
class CachePool {
public:
    using CreateFunc = std::function<T_OB(const T_DATA&)>;
    using DestroyFunc = std::function<void(const T_OB&)>;
    using CacheCheckFunc = std::function<bool(const T_OB&)>;

    /// `cacheCheckFunc` says whether a released object may be kept at all.
    explicit CachePool(int typeMaxCount = 100, int elementMaxCount = 1, CreateFunc createFunc = {},
                       DestroyFunc destroyFunc = {}, CacheCheckFunc cacheCheckFunc = {})
        : m_TypeMaxCount(typeMaxCount),
          m_ElementMaxCount(elementMaxCount),
          m_CreateFunc(std::move(createFunc)),
          m_DestroyFunc(std::move(destroyFunc)),
          m_CacheCheckFunc(std::move(cacheCheckFunc)) {}

    /// Ten categories of one object.
    CachePool(CreateFunc createFunc, DestroyFunc destroyFunc, CacheCheckFunc cacheCheckFunc = {})
        : CachePool(10, 1, std::move(createFunc), std::move(destroyFunc), std::move(cacheCheckFunc)) {}

    virtual ~CachePool() = default;

    /// An idle object as it was released, or else one made from `newData`. Does not refresh the category.
    T_OB Get(const T_CATEGORY& gategory, const T_DATA& newData) {
        if (SharedStack stack; m_Pool.TryGetValue(gategory, stack) && !stack->empty())
            return Pop(*stack);
        return m_CreateFunc ? m_CreateFunc(newData) : T_OB();
    }

    /// A new category keeps its first object whatever the limit.
    void Release(const T_CATEGORY& gategory, T_OB ob) {
        if (m_CacheCheckFunc && !m_CacheCheckFunc(ob))
            return Destroy(ob);

        SharedStack stack;
        if (!m_Pool.TryGetValue(gategory, stack))
            return AddCategory(gategory, std::move(ob));
        if (std::ssize(*stack) < m_ElementMaxCount)
            stack->push_back(std::move(ob));
        else
            Destroy(ob);
        m_Pool.MoveToLast(gategory);
    }

    /// The lock is held while the callbacks run, and they may take it again.
    T_OB SafeGet(const T_CATEGORY& gategory, const T_DATA& newData) {
        std::lock_guard lock(m_Mutex);
        return Get(gategory, newData);
    }

    void SafeRelease(const T_CATEGORY& gategory, T_OB ob) {
        std::lock_guard lock(m_Mutex);
        Release(gategory, std::move(ob));
    }

    void RemoveType(const T_CATEGORY& gategory) {
        if (const SharedStack stack = m_Pool.Remove(gategory))
            DestroyStack(*stack, gategory);
    }

    /// What the destroy callback throws reaches the caller; the objects that it has not seen stay pooled.
    void ClearAll() {
        while (m_Pool.Count() > 0) {
            if (Stack& oldest = **m_Pool.begin(); oldest.empty())
                m_Pool.PopFirstKV();
            else
                Destroy(Pop(oldest));
        }
    }

    virtual void Dispose() { ClearAll(); }

private:
    using Stack = std::vector<T_OB>;
    using SharedStack = std::shared_ptr<Stack>;

    static T_OB Pop(Stack& stack) {
        T_OB top = std::move(stack.back());
        stack.pop_back();
        return top;
    }

    void Destroy(const T_OB& ob) const {
        if (m_DestroyFunc)
            m_DestroyFunc(ob);
    }

    void AddCategory(const T_CATEGORY& gategory, T_OB ob) {
        if (m_ElementMaxCount < 0)
            throw Base::OutOfRangeError("elementMaxCount");
        auto stack = std::make_shared<Stack>();
        stack->push_back(std::move(ob));
        m_Pool.AddLast(std::move(stack), gategory);
        if (m_Pool.Count() > m_TypeMaxCount) {
            const auto [oldest, objects] = m_Pool.PopFirstKV();
            DestroyStack(*objects, oldest);
        }
    }

    void DestroyStack(Stack& obStack, const T_CATEGORY& gategory) const {
        while (!obStack.empty()) {
            try {
                Destroy(Pop(obStack));
            } catch (...) {
                const Base::ErrorReport error = Base::Describe();
                Engine::Log::Error(Base::Format("typename {0}, e.msg = {1} e.stack = {2}",
                                                Base::Value::Of(gategory), error.message, error.stackTrace));
            }
        }
    }

    const int m_TypeMaxCount;
    const int m_ElementMaxCount;
    const CreateFunc m_CreateFunc;
    const DestroyFunc m_DestroyFunc;
    const CacheCheckFunc m_CacheCheckFunc;
    LinkedDictionary<T_CATEGORY, SharedStack> m_Pool;
    std::recursive_mutex m_Mutex;
};

} // namespace Qor
