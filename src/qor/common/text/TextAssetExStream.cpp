#include "qor/common/text/TextAssetExStream.h"

#include "base/Error.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"

#include <algorithm>

using namespace Base;

namespace Qor::Misc {

TextAssetExStream::TextAssetExStream(const std::uint8_t* data, std::int64_t size) {
    if (size < 0 || !std::in_range<std::ptrdiff_t>(size))
        throw OutOfRangeError("size");
    if (!data && size > 0)
        throw ArgumentNullError("data");
    m_Bytes = {data, static_cast<std::size_t>(size)};
}

TextAssetExStream::TextAssetExStream(SharedBytes data)
    : m_Held(std::move(data)), m_Bytes(Require(m_Held, "The stream's data")), m_UseManagedBuffer(true) {}

TextAssetExStream::TextAssetExStream(const Engine::TextAsset& asset) : TextAssetExStream(asset.GetBytes()) {
    m_UseManagedBuffer = false;
}

TextAssetExStream::~TextAssetExStream() {
    Engine::RunGuarded([this] { Dispose(); });
}

ByteView TextAssetExStream::View() const {
    if (m_Disposed)
        throw ObjectDisposedError("The stream has been disposed.");
    return m_Bytes;
}

std::int64_t TextAssetExStream::Seek(std::int64_t offset, SeekOrigin origin) {
    const std::int64_t length = Length();
    std::int64_t start = 0;
    if (origin != SeekOrigin::Begin)
        start = origin == SeekOrigin::Current ? Position() : length;
    if (offset < -start || offset > length - start)
        throw IoError("Cannot seek outside the stream.");
    m_Position = static_cast<std::size_t>(start + offset);
    return Position();
}

std::size_t TextAssetExStream::Read(std::span<std::uint8_t> buffer) {
    const ByteView unread = View().subspan(m_Position);
    const std::size_t count = std::min(unread.size(), buffer.size());
    std::copy_n(unread.begin(), count, buffer.begin());
    m_Position += count;
    return count;
}

int TextAssetExStream::ReadByte() {
    std::uint8_t byte = 0;
    return Read({&byte, 1}) == 1 ? byte : -1;
}

void TextAssetExStream::Write(ByteView) {
    throw NotSupportedError("The stream is read-only.");
}

void TextAssetExStream::Detach() {
    if (m_UseManagedBuffer)
        Close();
}

void TextAssetExStream::Dispose(bool disposing) {
    if (std::exchange(m_Disposed, true) || !disposing)
        return;
    if (const auto notify = std::exchange(OnDispoing, nullptr))
        notify();
}

void TextAssetExStream::Close() {
    const SharedBytes held = std::move(m_Held);
    m_UseManagedBuffer = false;
    Dispose();
}

} // namespace Qor::Misc
