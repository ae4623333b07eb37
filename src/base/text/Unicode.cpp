/*
 * Converts text between UTF-8 and the 16-bit and 32-bit encodings, and sorts and maps single
 * characters by utf8proc's tables. Reading UTF-8 rests on `TryDecodeUtf8` and writing it on
 * `AppendUtf8`, so both ends agree on what counts as a character. Bad input becomes replacement
 * characters instead of an error. The reading loops share one pattern: the caller owns `position`,
 * and each round moves it forward, which is what ends the loop.
 */
#include "base/text/Unicode.h"

#include <utf8proc.h>

#include <bit>

namespace Base {
namespace {

using namespace std::string_view_literals;

utf8proc_category_t Category(char32_t character) {
    return utf8proc_category(static_cast<utf8proc_int32_t>(character));
}

// The Kelvin sign U+212A has 'k' as its lower case; it comes back unchanged here, since it lies
// outside ASCII and 'k' inside.
char32_t MapCase(char32_t character, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
    const auto mapped = static_cast<char32_t>(map(static_cast<utf8proc_int32_t>(character)));
    return character >= 0x80 && mapped < 0x80 ? character : mapped;
}

/// A last unit that is cut short becomes the replacement character.
template <class Unit>
std::basic_string<Unit> ReadUnits(ByteView bytes, std::endian order) {
    std::basic_string<Unit> units;
    // One more than the whole units leaves room for the mark of a cut one.
    units.reserve(bytes.size() / sizeof(Unit) + 1);
    for (; bytes.size() >= sizeof(Unit); bytes = bytes.subspan(sizeof(Unit))) {
        char32_t unit = 0;
        // Takes the most significant byte first in either order: the little-endian bytes 41 00 are
        // read as 00, then 41, which gives 0x0041.
        for (std::size_t i = 0; i < sizeof(Unit); ++i)
            unit = unit << 8 | bytes[order == std::endian::big ? i : sizeof(Unit) - 1 - i];
        units += static_cast<Unit>(unit);
    }
    if (!bytes.empty())
        units += static_cast<Unit>(ReplacementCharacter);
    return units;
}

std::string FromUtf32(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters)
        AppendUtf8(text, character);
    return text;
}

} // namespace

std::optional<char32_t> TryDecodeUtf8(std::string_view text, std::size_t& position) {
    if (position >= text.size())
        return std::nullopt;
    const ByteView rest = AsBytes(text).subspan(position);
    // ASCII is its own value, so it skips the library call.
    utf8proc_int32_t character = rest[0];
    const auto length = character < 0x80 ? 1 : utf8proc_iterate(rest.data(), std::ssize(rest), &character);
    // `utf8proc_iterate` reports bad input as a negative length; leaving before the addition keeps
    // `position` in place.
    if (length <= 0)
        return std::nullopt;
    position += static_cast<std::size_t>(length);
    return static_cast<char32_t>(character);
}

// Call it only with `position` inside the text, because the failure path steps on without looking
// at the end.
char32_t DecodeUtf8(std::string_view text, std::size_t& position) {
    if (const auto character = TryDecodeUtf8(text, position))
        return *character;
    ++position;
    return ReplacementCharacter;
}

void AppendUtf8(std::string& text, char32_t character) {
    // A number too large for the signed type turns negative here and then fails the validity test
    // like any other bad one.
    const auto number = static_cast<utf8proc_int32_t>(character);
    std::uint8_t bytes[4];
    const auto length =
        utf8proc_encode_char(utf8proc_codepoint_valid(number) ? number : ReplacementCharacter, bytes);
    text += AsText({bytes, static_cast<std::size_t>(length)});
}

std::string EncodeUtf8(char32_t character) {
    std::string text;
    AppendUtf8(text, character);
    return text;
}

// Walks the text as `ToUtf16` does, so a bad byte counts as one unit in both.
std::size_t Utf16Length(std::string_view text) {
    std::size_t length = 0;
    for (std::size_t position = 0; position < text.size();)
        length += DecodeUtf8(text, position) > 0xFFFF ? 2 : 1;
    return length;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    // Enough for any input: four bytes give at most two units, and a bad byte gives one.
    units.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const char32_t character = DecodeUtf8(text, position);
        if (character > 0xFFFF) {
            // U+1F600 leaves 0xF600 after the subtraction; its upper ten bits 0x3D give D83D and
            // its lower ten 0x200 give DE00.
            units += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + (character & 0x3FF));
        } else {
            units += static_cast<char16_t>(character);
        }
    }
    return units;
}

std::string FromUtf16(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t character = text[i];
        // Only a high surrogate with a low one right after it is joined, and `++i` uses up the
        // second. A lone one goes on as it is, and `AppendUtf8` replaces it.
        if ((character & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00)
            character = 0x10000 + ((character & 0x3FF) << 10) + (text[++i] & 0x3FF);
        AppendUtf8(result, character);
    }
    return result;
}

bool IsLetter(char32_t character) {
    const auto category = Category(character);
    // The range test relies on utf8proc numbering its letter categories in one run from LU to LO.
    return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
}

bool IsDigit(char32_t character) {
    return Category(character) == UTF8PROC_CATEGORY_ND;
}

bool IsLetterOrDigit(char32_t character) {
    return IsLetter(character) || IsDigit(character);
}

bool IsWhiteSpace(char32_t character) {
    if (character < 0x80)
        return character == ' ' || (character >= '\t' && character <= '\r');
    const auto category = Category(character);
    // U+0085 is a control character by category, as tab and line feed are, so it has to be named.
    return character == 0x85 || (category >= UTF8PROC_CATEGORY_ZS && category <= UTF8PROC_CATEGORY_ZP);
}

char32_t ToLower(char32_t character) {
    return MapCase(character, utf8proc_tolower);
}

char32_t ToUpper(char32_t character) {
    return MapCase(character, utf8proc_toupper);
}

std::string ToValidUtf8(std::string_view text) {
    std::string result;
    // `position` is the length of the good run at the front of `text`. For "ab", a bad byte and
    // "c", the run "ab" and the mark are written, and the scan restarts on "c".
    for (std::size_t position = 0; position < text.size();) {
        if (static_cast<unsigned char>(text[position]) < 0x80) {
            ++position;
        } else if (!TryDecodeUtf8(text, position)) {
            AppendUtf8(result.append(text.substr(0, position)), ReplacementCharacter);
            text.remove_prefix(position + 1);
            position = 0;
        }
    }
    // The last good run; for text without bad bytes this is the only copy.
    result.append(text);
    return result;
}

std::string DecodeText(ByteView bytes) {
    const std::string_view text = AsText(bytes);
    // The little-endian UTF-32 mark starts with the UTF-16 one, so it goes first.
    if (text.starts_with("\xFF\xFE\0\0"sv))
        return FromUtf32(ReadUnits<char32_t>(bytes.subspan(4), std::endian::little));
    // The `sv` suffix keeps the zero bytes. A plain literal would end at the first one, and an
    // empty prefix fits every text.
    if (text.starts_with("\0\0\xFE\xFF"sv))
        return FromUtf32(ReadUnits<char32_t>(bytes.subspan(4), std::endian::big));
    if (text.starts_with("\xFF\xFE"))
        return FromUtf16(ReadUnits<char16_t>(bytes.subspan(2), std::endian::little));
    if (text.starts_with("\xFE\xFF"))
        return FromUtf16(ReadUnits<char16_t>(bytes.subspan(2), std::endian::big));
    return ToValidUtf8(text.substr(text.starts_with("\xEF\xBB\xBF") ? 3 : 0));
}

} // namespace Base
