#include "qor/common/text/StringBuilderCache.h"

#include "qor/common/PerThread.h"
#include "qor/common/text/BuilderSlots.h"

namespace Qor {
namespace {

constexpr int UsualCapacity = 256;

StringBuilderCache::Builder MakeBuilder(std::size_t capacity) {
    auto builder = std::make_shared<std::string>();
    builder->reserve(capacity);
    return builder;
}

struct Slots : Detail::BuilderSlots<std::string> {
    static_assert(MaxCount == StringBuilderCache::MAX_BUILDER_COUNT);

    Slots() { builders.push_back(MakeBuilder(UsualCapacity)); }
};

} // namespace

StringBuilderCache::Builder StringBuilderCache::Acquire(int capacity) {
    if (capacity < 0)
        throw Base::OutOfRangeError("capacity");
    const std::size_t wanted = capacity;
    if (capacity > MAX_BUFFER_SIZE)
        return MakeBuilder(wanted);

    Slots& slots = PerThread<Slots>();
    const std::size_t fitting =
        slots.Find(slots.usedCount, [&](const std::string& free) { return free.capacity() >= wanted; });
    if (fitting == slots.builders.size())
        return slots.AddUsed(MakeBuilder(wanted));
    slots.builders[fitting]->clear();
    return slots.Use(fitting);
}

StringBuilderCache::Builder StringBuilderCache::StartAppend(std::string_view src) {
    Builder builder = Acquire(UsualCapacity);
    builder->append(src);
    return builder;
}

void StringBuilderCache::Release(const Builder& sb) {
    Slots& slots = PerThread<Slots>();
    if (sb)
        slots.Free(slots.IndexOf(*sb), sb->capacity() <= MAX_BUFFER_SIZE);
}

std::string StringBuilderCache::GetStringAndRelease(const Builder& sb) {
    std::string text = Base::Require(sb, "The builder");
    Release(sb);
    return text;
}

void StringBuilderCache::Swap(int src, int dest) {
    PerThread<Slots>().Swap(src, dest);
}

} // namespace Qor
