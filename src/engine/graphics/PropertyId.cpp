/*
 * Gives each distinct name a number, its index in a table shared by all threads under one mutex.
 */
#include "engine/graphics/PropertyId.h"

#include "base/Immortal.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace Engine {
namespace {

struct Names {
    std::mutex mutex;
    // A deque, because growing at the end leaves its strings in place, and the map's keys are
    // views into them.
    std::deque<std::string> byNumber{""};
    std::unordered_map<std::string_view, std::int32_t> numbers{{"", 0}};
};

Names& GetNames() {
    static Base::Immortal<Names> names;
    return *names;
}

} // namespace

PropertyId::PropertyId(std::string_view name) {
    Names& names = GetNames();
    std::lock_guard lock(names.mutex);
    if (const auto known = names.numbers.find(name); known != names.numbers.end()) {
        m_Number = known->second;
        return;
    }
    m_Number = static_cast<std::int32_t>(names.byNumber.size());
    names.numbers.emplace(names.byNumber.emplace_back(name), m_Number);
}

// The reference outlives the lock because names are never removed or changed.
const std::string& PropertyId::Name() const {
    Names& names = GetNames();
    std::lock_guard lock(names.mutex);
    return names.byNumber[m_Number];
}

} // namespace Engine
