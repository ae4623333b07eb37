#include "base/text/DateTime.h"

#include <fmt/format.h>

#include <ctime>
#include <optional>

namespace Base {
namespace {

using namespace std::chrono;
using Tick = duration<std::int64_t, std::ratio<1, DateTime::TicksPerSecond>>;

constexpr sys_days FirstDay = year(1) / January / 1;

struct Fields {
    year_month_day date;
    hh_mm_ss<Tick> time;
};

std::optional<std::int64_t> FieldValue(const Fields& fields, char letter, std::size_t width) {
    switch (letter) {
    case 'y': return width <= 2 ? int(fields.date.year()) % 100 : int(fields.date.year());
    case 'M': return unsigned(fields.date.month());
    case 'd': return unsigned(fields.date.day());
    case 'H': return fields.time.hours().count();
    case 'h': return make12(fields.time.hours()).count();
    case 'm': return fields.time.minutes().count();
    case 's': return fields.time.seconds().count();
    default: return std::nullopt;
    }
}

void AppendRun(std::string& text, const Fields& fields, std::string_view run) {
    if (run[0] == 'f') {
        const std::size_t end = text.size() + run.size();
        fmt::format_to(std::back_inserter(text), "{:07}", fields.time.subseconds().count());
        text.resize(end, '0');
    } else if (const auto value = FieldValue(fields, run[0], run.size())) {
        fmt::format_to(std::back_inserter(text), "{:0{}}", *value, run.size());
    } else {
        text += run;
    }
}

} // namespace

DateTime DateTime::Local(TimePoint time) {
    const std::time_t whole = system_clock::to_time_t(time);
    std::tm fields{};
    localtime_r(&whole, &fields);
    return {time, seconds(fields.tm_gmtoff)};
}

std::int64_t DateTime::UnixSeconds() const {
    return floor<seconds>(m_Time.time_since_epoch()).count();
}

std::int64_t DateTime::Ticks() const {
    return (floor<Tick>(m_Time) + m_Offset - FirstDay).count();
}

std::string DateTime::ToString(std::string_view pattern) const {
    const auto reading = floor<Tick>(m_Time) + m_Offset;
    const auto midnight = floor<days>(reading);
    const Fields fields{midnight, hh_mm_ss(reading - midnight)};

    std::string text;
    while (!pattern.empty()) {
        std::size_t length = 0;
        if (pattern[0] == '\'') {
            length = std::min(pattern.find('\'', 1), pattern.size()) + 1;
            text += pattern.substr(1, length - 2);
        } else {
            length = pattern.find_first_not_of(pattern[0]);
            AppendRun(text, fields, pattern.substr(0, length));
        }
        pattern.remove_prefix(std::min(length, pattern.size()));
    }
    return text;
}

} // namespace Base
