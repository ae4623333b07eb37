#pragma once

#include <string>
#include <string_view>

namespace Qor::ResourceManagement {

class StringExtentions {
public:
    /// Replaces the first occurrence only. An empty `oldValue` matches at the start of any text but an empty
    /// one.
    static std::string ReplaceIgnoreCase(std::string_view str, std::string_view oldValue,
                                         std::string_view newValue);
};

} // namespace Qor::ResourceManagement
