#include "engine/web/HttpResponse.h"

#include <strings.h>

#include <charconv>

namespace Engine {

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0)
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
    std::uint64_t count = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, count);
    return error == std::errc() && end == last ? std::optional(count) : std::nullopt;
}

} // namespace Engine
