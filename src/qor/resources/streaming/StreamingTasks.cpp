/*
 * Carries retrieve requests over a restart as one text: Save writes each as name,timing,type
 * closed by a bar, and Restore splits that text, hands each record that parses to the caller and
 * then empties the file. Both directions share the two name tables below. Writing goes through
 * WriteText, which logs a failure rather than passing it on.
 */
#include "qor/resources/streaming/StreamingTasks.h"

#include "base/Error.h"
#include "base/io/File.h"
#include "base/text/Parse.h"
#include "base/text/Text.h"
#include "engine/core/Application.h"
#include "qor/common/D.h"

using namespace Base;

namespace Qor::ResourceManagement {
namespace {

using Names = std::array<std::string_view, 2>;
// The position of a name is the number of its enum value, for writing and for reading, so the
// order here must follow the enums.
constexpr Names TimingNames{"AnyTime", "WifiAvailable"};
constexpr Names TypeNames{"Immediately", "Background"};

std::string FilePath() {
    return Engine::Application::Facts().persistentDataPath + "/STREAMING_TASKS";
}

void WriteText(std::string_view text) {
    try {
        WriteAtomically(FilePath(), text);
    } catch (...) {
        D::Error("Failed to write tasks: " + MessageOf());
    }
}

// A value outside the table goes to ToText; a negative one does too, because the cast makes it a
// huge index.
template <class Enum>
std::string NameOf(Enum value, const Names& names) {
    const auto index = static_cast<std::size_t>(value);
    return index < names.size() ? std::string(names[index]) : ToText(value);
}

/// A name, or any number.
template <class Enum>
std::optional<Enum> ParseEnum(std::string_view text, const Names& names) {
    text = Trim(text);
    if (const auto* name = std::ranges::find(names, text); name != names.end())
        return static_cast<Enum>(name - names.begin());
    const auto number = ParseNumber<std::int32_t>(text);
    return number ? std::optional(static_cast<Enum>(*number)) : std::nullopt;
}

std::optional<StreamingTasks::Request> ParseRequest(std::string_view record) {
    const std::vector<std::string> fields = Split(record, ',');
    if (fields.size() != 3)
        return std::nullopt;
    const auto timing = ParseEnum<RetrieveTiming>(fields[1], TimingNames);
    const auto type = ParseEnum<RetrieveType>(fields[2], TypeNames);
    if (!timing || !type)
        return std::nullopt;
    return StreamingTasks::Request{fields[0], *timing, *type};
}

} // namespace

void StreamingTasks::Save(const std::vector<Request>& requests) {
    if (requests.empty())
        return;
    std::string text;
    for (const auto& [groupName, timing, type] : requests)
        text += Format("{0},{1},{2}|", groupName, NameOf(timing, TimingNames), NameOf(type, TypeNames));
    WriteText(text);
}

void StreamingTasks::Restore(const std::function<void(const Request&)>& take) {
    const std::string text = FileExists(FilePath()) ? ReadAllText(FilePath()) : std::string();
    if (text.empty())
        return;
    // The bar that closes the last record can leave an empty piece behind it, which is not damage
    // and is passed over in silence.
    for (const std::string& record : Split(text, '|')) {
        if (const auto request = ParseRequest(record))
            take(*request);
        else if (!record.empty())
            D::Error("Failed to restore streaming task: " + record);
    }
    // Runs only after the loop, so an exception out of `take` leaves the saved requests in place.
    WriteText("");
}

} // namespace Qor::ResourceManagement
