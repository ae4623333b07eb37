#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Base {

/// A moment together with the clock, local or UTC, that it is read on. Moments compare whatever their clocks.
///
///     DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss.fff")
class DateTime {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr std::int64_t TicksPerSecond = 10'000'000;

    /// The start of 1970, UTC.
    DateTime() = default;

    static DateTime Local(TimePoint time);
    static DateTime Utc(TimePoint time) { return {time, {}}; }
    static DateTime Now() { return Local(std::chrono::system_clock::now()); }

    TimePoint Time() const { return m_Time; }
    std::int64_t UnixSeconds() const;

    /// Steps of 100 ns since the start of the year 1, as this clock reads.
    std::int64_t Ticks() const;

    /// Runs of y, M, d, H, h, m and s are the fields, padded with zeros to the run's length ("yy" is the year
    /// within its century); a run of f is that many digits of the second's fraction. Text between single
    /// quotes, and any other character, is copied.
    std::string ToString(std::string_view pattern = "yyyy-MM-dd HH:mm:ss") const;

    bool operator==(const DateTime& other) const { return m_Time == other.m_Time; }
    std::strong_ordering operator<=>(const DateTime& other) const { return m_Time <=> other.m_Time; }

private:
    DateTime(TimePoint time, std::chrono::seconds offset) : m_Time(time), m_Offset(offset) {}

    TimePoint m_Time;
    std::chrono::seconds m_Offset{};
};

} // namespace Base
