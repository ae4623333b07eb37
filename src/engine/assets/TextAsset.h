#pragma once

#include "base/Bytes.h"
#include "engine/core/Object.h"

namespace Engine {

/// A file's bytes as an asset: what any file becomes whose extension has no format of its own.
class TextAsset final : public AssetObject {
public:
    explicit TextAsset(Base::SharedBytes bytes);

    /// Whoever copies the pointer keeps the bytes, on any thread and beyond the asset's end.
    const Base::SharedBytes& GetBytes() const { return m_Bytes; }

    /// Decoded as its byte-order mark says; UTF-8 without one.
    std::string Text() const;

private:
    Base::SharedBytes m_Bytes;
};

} // namespace Engine
