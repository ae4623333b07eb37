#include "qor/log/SerializeUtil.h"

#include "base/reflection/Serializer.h"
#include "base/reflection/Type.h"
#include "base/text/DateTime.h"
#include "base/text/Unicode.h"
#include "engine/core/Clock.h"
#include "qor/common/text/TStringBuilder.h"

using namespace Base;

namespace Qor::Log {
namespace {

constexpr std::size_t FileNameLimit = 64;

void WriteText(std::string& writer, std::string_view text) {
    if (!SerializeUtil::SerializeFileName(writer, text))
        writer += text;
}

void WriteObject(std::string& writer, const Value& object) {
    const TypeKind kind = object.GetType()->Kind();
    if (kind == TypeKind::String)
        WriteText(writer, object.As<const std::string&>());
    else if (kind <= TypeKind::Enum || kind == TypeKind::Struct || object.Is<TStringBuilder>())
        writer += object.ToString();
    else
        writer += ToJson(object, {.omitNulls = true}).ToString();
}

} // namespace

void SerializeUtil::Serialize(std::string& writer, const LogItem& logItem, bool writeNewLine) {
    if (writeNewLine)
        WriteNewLine(writer);
    for (const LogValue& value : logItem.Value())
        SerializeItem(writer, value, logItem.StringBuilder || &value != &logItem.Value().back());
    if (logItem.StringBuilder)
        writer += logItem.StringBuilder->ToString();
}

void SerializeUtil::Serialize(std::string& writer, const Value& logItem, bool writeNewLine) {
    if (!logItem)
        return;
    if (writeNewLine)
        WriteNewLine(writer);
    SerializeItem(writer, {.object = logItem}, false);
}

void SerializeUtil::WriteNewLine(std::string& writer) {
    // A busy log writes many lines within one millisecond.
    thread_local std::chrono::sys_time<std::chrono::milliseconds> stampTime;
    thread_local std::string stamp;
    const auto now = std::chrono::floor<std::chrono::milliseconds>(Engine::Clock::Now());
    if (std::exchange(stampTime, now) != now || stamp.empty())
        stamp = DateTime::Local(now).ToString("\nHH:mm:ss.fff ");
    writer += stamp;
}

void SerializeUtil::SerializeItem(std::string& writer, const LogValue& item, bool block) {
    try {
        if (block)
            writer += '[';
        if (item.object)
            WriteObject(writer, item.object);
        else
            WriteText(writer, item.text);
        if (block)
            writer += "] ";
    } catch (...) {
        // Reporting this would log from inside the log; the rest of the line is still worth having.
    }
}

bool SerializeUtil::SerializeFileName(std::string& writer, std::string_view item) {
    if (!item.ends_with(".cs"))
        return false;
    const std::size_t separator = item.rfind(item.find('\\') != item.npos ? '\\' : '/');
    const std::string_view name = item.substr(separator + 1);
    writer += separator > 0 && Utf16Length(name) < FileNameLimit ? name : item;
    return true;
}

} // namespace Qor::Log
