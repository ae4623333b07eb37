#pragma once

#include "base/reflection/Attribute.h"

#include <optional>
#include <string>

namespace DebugConosle {

/// Marks a method as a command of the in-game console; see `DebugConsoleMain::RegisterCommands`. Other tool
/// attributes derive from it, so that what they mark is a console command too.
class DebugConsoleItemAttribute : public Base::Attribute {
public:
    /// `isListString`: the command takes all of the line after its name as one text.
    explicit DebugConsoleItemAttribute(std::optional<std::string> info = std::nullopt, bool isPreset = false,
                                       bool isListString = false)
        : m_Info(std::move(info)), m_IsPreset(isPreset), m_IsListString(isListString) {}

    /// The command's description; none differs from an empty one.
    const std::optional<std::string>& Info() const { return m_Info; }
    bool IsPreset() const { return m_IsPreset; }
    bool IsListString() const { return m_IsListString; }

private:
    std::optional<std::string> m_Info;
    bool m_IsPreset;
    bool m_IsListString;
};

} // namespace DebugConosle
