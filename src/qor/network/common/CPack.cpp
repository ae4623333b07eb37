#include "qor/network/common/CPack.h"

#include "base/text/Format.h"
#include "qor/network/common/MemoryStreamPool.h"
#include "qor/network/crypto/Crc.h"
#include "qor/network/crypto/ZLib.h"
#include "qor/network/helper/NetHelper.h"
#include "qor/network/helper/Slice.h"

#include <random>

namespace Net::Common {

using namespace Base;
using Helper::NetHelper;

namespace {

constexpr int IndexBits = 0x1F;
constexpr int CrcOffset = 1;

bool DrawEncryption() {
    thread_local std::minstd_rand generator(std::random_device{}());
    return generator() % 10 < 3;
}

void Expand(ByteView compressed, MemoryStream& output) {
    const std::optional<Bytes> message = Crypto::ZLib::UnZip(compressed, 0, -1);
    if (!message)
        throw InvalidDataError("Recv Decode data null");
    output.Write(*message);
}

} // namespace

void CPack::Encode(ByteView arr, MemoryStream& output, int offset, int size, Crypto::AesEncryptor& encryptor,
                   int sidx, std::uint8_t) {
    const ByteView message = Helper::Slice(arr, offset, size);
    const bool isEncrypted = DrawEncryption();

    output.Write(NetHelper::ToBytes(static_cast<std::int32_t>(message.size() + NetHelper::MinPackLength)));
    output.WriteByte(
        static_cast<std::uint8_t>((sidx & IndexBits) | (isEncrypted ? NetHelper::CCC_Crypto : 0)));
    output.Write(NetHelper::ToBytes(0));
    if (isEncrypted)
        encryptor.Encrypt(arr, offset, size, output);
    else
        output.Write(message);
}

void CPack::Decode(ByteView buffer, MemoryStream& output, int offset, int size,
                   Crypto::AesDecryptor& decryptor, int ridx) {
    if (size < NetHelper::MinPackLength)
        throw InvalidDataError(Format("Recv error length {0}", size));
    const ByteView packet = Helper::Slice(buffer, offset, size);
    const ByteView payload = packet.subspan(NetHelper::MinPackLength);
    const std::uint8_t flags = packet[0];

    if ((flags & IndexBits) != ridx)
        throw InvalidDataError(Format("Recv error idx {0}   lidx{1}", flags & IndexBits, ridx));
    const std::int32_t crc = NetHelper::ToInt32(packet, CrcOffset);
    const std::int32_t expected = flags & NetHelper::CCC_Crc ? Crypto::Crc::Crc32(payload, 0, -1) : 0;
    if (crc != expected)
        throw InvalidDataError(Format("Recv error crc32 {0}   ncrc32{1}", crc, expected));

    const bool isEncrypted = flags & NetHelper::CCC_Crypto;
    const bool isCompressed = flags & NetHelper::CCC_Compress;
    if (isEncrypted && isCompressed) {
        const ScratchStream compressed;
        decryptor.Decrypt(payload, *compressed, 0, -1);
        Expand(compressed->View(), output);
    } else if (isEncrypted) {
        decryptor.Decrypt(payload, output, 0, -1);
    } else if (isCompressed) {
        Expand(payload, output);
    } else {
        output.Write(payload);
    }
}

} // namespace Net::Common
