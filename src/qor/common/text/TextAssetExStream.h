#pragma once

#include "base/Bytes.h"

#include <functional>

namespace Engine {
class TextAsset;
}

namespace Qor::Misc {

enum class SeekOrigin { Begin, Current, End };

/// A read-only, seekable stream over bytes that it does not copy. One thread at a time. Once it is disposed,
/// reading and seeking throw `ObjectDisposedError`.
class TextAssetExStream {
public:
    /// Over memory that must outlive the stream.
    TextAssetExStream(const std::uint8_t* data, std::int64_t size);
    /// Over an array, which the stream holds until it is closed.
    explicit TextAssetExStream(Base::SharedBytes data);
    explicit TextAssetExStream(const Engine::TextAsset& asset);
    ~TextAssetExStream();
    TextAssetExStream(const TextAssetExStream&) = delete;
    TextAssetExStream& operator=(const TextAssetExStream&) = delete;

    /// Called once, when the stream is disposed, closed or destroyed.
    std::function<void()> OnDispoing;

    /// Whether the stream holds an array that it was given.
    bool UseManagedBuffer() const { return m_UseManagedBuffer; }

    bool CanRead() const { return !m_Disposed; }
    bool CanSeek() const { return !m_Disposed; }
    bool CanWrite() const { return false; }

    /// All the bytes, whatever the position.
    Base::ByteView View() const;
    std::int64_t Length() const { return std::ssize(View()); }
    std::int64_t Capacity() const { return Length(); }

    std::int64_t Position() const { return static_cast<std::int64_t>(m_Position); }
    void SetPosition(std::int64_t position) { Seek(position, SeekOrigin::Begin); }
    /// Returns the new position. Throws `IoError` for one outside the stream.
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin);

    /// Returns how many bytes there were to read.
    std::size_t Read(std::span<std::uint8_t> buffer);
    /// -1 at the end.
    int ReadByte();

    /// Always throws `NotSupportedError`.
    void Write(Base::ByteView bytes);

    /// Disposes a stream that holds an array, and leaves any other alone.
    void Detach();
    /// `OnDispoing` is left out unless `disposing`.
    void Dispose(bool disposing = true);
    /// Disposes, and lets go of the bytes.
    void Close();

private:
    Base::SharedBytes m_Held;
    Base::ByteView m_Bytes;
    std::size_t m_Position = 0;
    bool m_UseManagedBuffer = false;
    bool m_Disposed = false;
};

} // namespace Qor::Misc
