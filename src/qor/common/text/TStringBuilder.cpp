#include "qor/common/text/TStringBuilder.h"

#include "base/Error.h"
#include "base/text/Format.h"
#include "engine/core/Log.h"
#include "qor/common/text/TStringBuilderCache.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Base;

namespace Qor {
namespace {

constexpr int MaxCapacity = std::numeric_limits<int>::max();

int CheckedLength(std::uint64_t length) {
    if (length > MaxCapacity)
        throw OverflowError("The text is too long for a TStringBuilder.");
    return static_cast<int>(length);
}

std::string_view Stretch(std::string_view value, int startIndex, int length) {
    if (length < 0)
        throw OutOfRangeError("length", "ArgumentOutOfRange_MustBeNonNegNum");
    if (startIndex < 0)
        throw OutOfRangeError("startIndex", "ArgumentOutOfRange_StartIndex");
    if (startIndex > CheckedLength(value.size()) - length)
        throw OutOfRangeError("length", "ArgumentOutOfRange_IndexLength");
    return value.substr(startIndex, length);
}

template <std::floating_point T>
TStringBuilder& AppendFixedPoint(TStringBuilder& builder, T value, std::uint32_t precision, bool trimZero,
                                 int significantDigits) {
    const T magnitude = std::abs(value);
    if (!NumberText::FitsInteger(magnitude))
        return builder.Append(ToText(value));

    const auto whole = static_cast<std::uint64_t>(magnitude);
    const int room = std::max(0, significantDigits - NumberText::CountDigits(whole));
    auto places = std::min<std::uint32_t>(precision, room);
    const std::uint64_t scale = TStringBuilder::PowerOfTen(places);
    std::uint64_t fraction = static_cast<std::uint64_t>(magnitude * static_cast<T>(scale)) - whole * scale;
    for (; trimZero && fraction != 0 && fraction % 10 == 0; --places)
        fraction /= 10;
    return builder.Append(NumberText(value < 0, whole, fraction, static_cast<int>(places)).View());
}

} // namespace

TStringBuilder::TStringBuilder(int capacity) : TStringBuilder({}, capacity) {}

// Only the form that takes a stretch refuses a negative capacity; the others take the minimum for it.
TStringBuilder::TStringBuilder(std::string_view value, int capacity)
    : TStringBuilder(value, 0, CheckedLength(value.size()), std::max(capacity, DefaultCapacity)) {}

TStringBuilder::TStringBuilder(std::string_view value, int startIndex, int length, int capacity)
    : m_Capacity(std::max({DefaultCapacity, capacity, length})) {
    if (capacity < 0)
        throw OutOfRangeError("capacity", "ArgumentOutOfRange_MustBePositive");
    const std::string_view text = Stretch(value, startIndex, length);
    m_Buffer.reserve(m_Capacity);
    m_Buffer = text;
}

void TStringBuilder::SetSize(int size) {
    if (size < 0 || size > m_Capacity)
        throw OutOfRangeError("size");
    m_Buffer.resize(size, FillChar);
}

void TStringBuilder::EnsureCapacity(int capacity) {
    if (m_Capacity >= capacity)
        return;
    const int grown = std::max(capacity, m_Capacity > MaxCapacity / 2 ? MaxCapacity : 2 * m_Capacity);
    if (grown >= WarningCapacity)
        Engine::Log::Error(Format("TStringBuilder ensureCapacity value = {0}", grown));
    m_Buffer.reserve(grown);
    m_Capacity = grown;
}

TStringBuilder& TStringBuilder::Append(std::string_view value) {
    const int size = CheckedLength(std::uint64_t{m_Buffer.size()} + value.size());
    // In this order, because the value may be a part of the storage that growing would free.
    m_Buffer.append(value);
    EnsureCapacity(size);
    return *this;
}

TStringBuilder& TStringBuilder::Append(std::string_view value, int startIndex, int length) {
    return Append(Stretch(value, startIndex, length));
}

TStringBuilder& TStringBuilder::Append(float value, std::uint32_t precision, bool trimZero) {
    return AppendFixedPoint(*this, value, precision, trimZero, FloatMaxAccuracy);
}

TStringBuilder& TStringBuilder::Append(double value, std::uint32_t precision, bool trimZero) {
    return AppendFixedPoint(*this, value, precision, trimZero, DoubleMaxAccuracy);
}

void TStringBuilder::Dispose() {
    TStringBuilderCache::Release(*this);
}

std::uint64_t TStringBuilder::PowerOfTen(std::uint32_t num) {
    if (num > std::numeric_limits<std::uint64_t>::digits10)
        throw OutOfRangeError("num", "ArgumentOutOfRange");
    std::uint64_t power = 1;
    for (; num > 0; --num)
        power *= 10;
    return power;
}

} // namespace Qor
