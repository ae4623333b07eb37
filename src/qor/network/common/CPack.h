#pragma once

#include "qor/network/common/IPack.h"

namespace Net::Common {

/// The standard codec; docs/formats.md has the layout. It reads every mix of flags. It writes without CRC or
/// compression and encrypts three packets in ten at random, whatever `cccflag` says.
class CPack final : public IPack {
public:
    void Encode(Base::ByteView arr, Base::MemoryStream& output, int offset, int size,
                Crypto::AesEncryptor& encryptor, int sidx, std::uint8_t cccflag) override;
    void Decode(Base::ByteView buffer, Base::MemoryStream& output, int offset, int size,
                Crypto::AesDecryptor& decryptor, int ridx) override;
};

} // namespace Net::Common
