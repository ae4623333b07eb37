#pragma once

#include "base/Bytes.h"

#include <string>

namespace Base {

std::string ToBase64(ByteView bytes);

/// Takes the padded form and skips white space. Throws ConversionError, which never quotes the text.
Bytes FromBase64(std::string_view text);

} // namespace Base
