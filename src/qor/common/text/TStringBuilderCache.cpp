#include "qor/common/text/TStringBuilderCache.h"

#include "qor/common/PerThread.h"
#include "qor/common/text/BuilderSlots.h"

namespace Qor {
namespace {

using Slots = Detail::BuilderSlots<TStringBuilder>;

void TakeIn(Slots& slots, const std::shared_ptr<TStringBuilder>& stranger) {
    if (!slots.HasFree() && slots.usedCount >= 2) {
        // This is also how the cache recovers from builders that their users never gave back.
        slots.builders.front() = stranger;
        slots.Free(0, true);
    } else if (!slots.IsFull()) {
        slots.builders.push_back(stranger);
    }
}

} // namespace

std::shared_ptr<TStringBuilder> TStringBuilderCache::Acquire(int capacity) {
    if (capacity > MaxCapacity)
        return std::make_shared<TStringBuilder>(capacity);

    Slots& slots = PerThread<Slots>();
    if (!slots.HasFree())
        return slots.AddUsed(std::make_shared<TStringBuilder>(capacity));

    const std::size_t fitting =
        slots.Find(slots.usedCount, [&](const TStringBuilder& free) { return free.Capacity() >= capacity; });
    auto builder = slots.Use(std::min(fitting, slots.builders.size() - 1));
    builder->Clear();
    builder->EnsureCapacity(capacity);
    return builder;
}

void TStringBuilderCache::Release(const std::shared_ptr<TStringBuilder>& sb, bool bStrictCheck) {
    Slots& slots = PerThread<Slots>();
    if (slots.IndexOf(Base::Require(sb, "The builder")) < slots.builders.size())
        Release(*sb);
    else if (!bStrictCheck && sb->Capacity() <= MaxCapacity)
        TakeIn(slots, sb);
}

void TStringBuilderCache::Release(const TStringBuilder& strBuilder) {
    Slots& slots = PerThread<Slots>();
    slots.Free(slots.IndexOf(strBuilder), strBuilder.Capacity() <= MaxCapacity);
}

void TStringBuilderCache::Swap(int src, int dest) {
    PerThread<Slots>().Swap(src, dest);
}

} // namespace Qor
