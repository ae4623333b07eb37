#include "qor/common/pools/KeyedObjectPool.h"

namespace Qor {

std::any ObjectPool::Get(std::string_view key) {
    std::vector<std::any>* stack = m_PoolMap.Find(key);
    if (!stack || stack->empty())
        return {};
    std::any obj = std::move(stack->back());
    stack->pop_back();
    return obj;
}

bool ObjectPool::Park(std::string_view key, std::any obj) {
    if (key.empty() || !obj.has_value())
        return false;
    if (const auto* stack = m_PoolMap.Find(key); stack && std::ssize(*stack) > m_Capacity)
        return false;
    m_PoolMap[key].push_back(std::move(obj));
    return true;
}

void ObjectPool::Clear(const std::function<void(const std::any&)>& dispose) {
    // One at a time: the callback may use the pool, and if it throws the rest stay parked.
    while (dispose && !m_PoolMap.empty()) {
        const std::string key = m_PoolMap.begin()->first;
        if (const std::any obj = Get(key); obj.has_value())
            dispose(obj);
        else
            m_PoolMap.Remove(key);
    }
    m_PoolMap.Clear();
}

} // namespace Qor
