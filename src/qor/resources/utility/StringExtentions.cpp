#include "qor/resources/utility/StringExtentions.h"

#include "base/text/Text.h"
#include "base/text/Unicode.h"

using namespace Base;

namespace Qor::ResourceManagement {

namespace {

/// The two cases of a letter can differ in bytes, so a match is measured in characters.
std::string_view LeadingCharacters(std::string_view text, std::string_view asManyAs) {
    std::size_t end = 0;
    for (std::size_t counted = 0; counted < asManyAs.size() && end < text.size();
         DecodeUtf8(asManyAs, counted))
        DecodeUtf8(text, end);
    return text.substr(0, end);
}

} // namespace

std::string StringExtentions::ReplaceIgnoreCase(std::string_view str, std::string_view oldValue,
                                                std::string_view newValue) {
    std::string result(str);
    for (std::size_t start = 0; start < str.size(); DecodeUtf8(str, start))
        if (const auto match = LeadingCharacters(str.substr(start), oldValue);
            EqualsIgnoreCase(match, oldValue))
            return result.replace(start, match.size(), newValue);
    return result;
}

} // namespace Qor::ResourceManagement
