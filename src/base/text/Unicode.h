#pragma once

#include "base/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace Base {

/// Stands for input that is not a character.
inline constexpr char32_t ReplacementCharacter = 0xFFFD;

/// The character at `position`, which moves past it. Nothing, and no move, at the end or at bad UTF-8.
std::optional<char32_t> TryDecodeUtf8(std::string_view text, std::size_t& position);

/// The same, but a byte that starts no character is stepped over and gives the replacement character.
char32_t DecodeUtf8(std::string_view text, std::size_t& position);

/// A surrogate or a number above U+10FFFF is written as the replacement character.
void AppendUtf8(std::string& text, char32_t character);
std::string EncodeUtf8(char32_t character);

/// How many 16-bit units `ToUtf16` gives.
std::size_t Utf16Length(std::string_view text);
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view text);

bool IsLetter(char32_t character);
/// A decimal digit of any script.
bool IsDigit(char32_t character);
bool IsLetterOrDigit(char32_t character);
bool IsWhiteSpace(char32_t character);

/// Never map into ASCII from outside it, so a look-alike cannot pass for a plain name.
char32_t ToLower(char32_t character);
char32_t ToUpper(char32_t character);

/// `text` with the replacement character for each byte that is not UTF-8.
std::string ToValidUtf8(std::string_view text);

/// A file's content as valid UTF-8. A byte-order mark selects UTF-8, UTF-16 or UTF-32 and is dropped; without
/// one the bytes are read as UTF-8.
std::string DecodeText(ByteView bytes);

} // namespace Base
