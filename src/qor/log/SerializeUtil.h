#pragma once

#include "qor/log/LogItem.h"

namespace Qor::Log {

/// Appends log items to a text, as "\n09:05:07.042 [first] [second] last". Safe on any thread.
class SerializeUtil {
public:
    static void Serialize(std::string& writer, const LogItem& logItem, bool writeNewLine);

    /// A lone value, without brackets. None writes nothing at all.
    static void Serialize(std::string& writer, const Base::Value& logItem, bool writeNewLine);

    /// A line feed, the local time and a blank.
    static void WriteNewLine(std::string& writer);

    /// Objects are written as JSON. With `block` the value is put in brackets, and a blank follows.
    static void SerializeItem(std::string& writer, const LogValue& item, bool block);

    /// Writes a path that ends in ".cs" without its folder. For any other text, writes nothing and answers
    /// false.
    static bool SerializeFileName(std::string& writer, std::string_view item);
};

} // namespace Qor::Log
