/*
 * Holds a file's bytes as they are and decodes them anew at each call of Text.
 */
#include "engine/assets/TextAsset.h"

#include "base/Error.h"
#include "base/text/Unicode.h"

namespace Engine {

TextAsset::TextAsset(Base::SharedBytes bytes) : m_Bytes(std::move(bytes)) {
    if (!m_Bytes)
        throw Base::ArgumentNullError("bytes");
}

std::string TextAsset::Text() const {
    return Base::DecodeText(*m_Bytes);
}

} // namespace Engine
