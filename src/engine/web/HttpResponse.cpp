/*
 * Looks up response headers and reads byte counts from them, giving an empty optional rather than
 * an error when a header is missing or malformed.
 */
#include "engine/web/HttpResponse.h"

#include "base/text/Parse.h"
#include "base/text/Text.h"

namespace Engine {

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (Base::EqualsIgnoreCase(key, name))
            return value;
    return std::nullopt;
}

std::optional<std::uint64_t> HttpResponse::ContentLength() const {
    return ParseByteCount(Header("Content-Length").value_or(""));
}

ContentRange HttpResponse::Range() const {
    constexpr std::string_view Unit = "bytes ";
    const std::string header = Header("Content-Range").value_or("");
    const std::size_t slash = header.find('/');
    if (!header.starts_with(Unit) || slash == std::string::npos)
        return {};
    const std::string span = header.substr(Unit.size(), slash - Unit.size());
    return {ParseByteCount(span.substr(0, span.find('-'))), ParseByteCount(header.substr(slash + 1))};
}

std::optional<std::uint64_t> ParseByteCount(std::string_view text) {
    return Base::ParseNumber<std::uint64_t>(text);
}

} // namespace Engine
