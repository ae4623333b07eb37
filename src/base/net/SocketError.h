#pragma once

#include "base/Error.h"

#include <cstdint>

namespace Base {

/// The numbers are the same on every system, so logs and callers can rely on them.
enum class SocketErrorCode : std::int32_t {
    Unknown = -1,
    Success = 0,
    Interrupted = 10004,
    AccessDenied = 10013,
    InvalidArgument = 10022,
    TooManyOpenSockets = 10024,
    WouldBlock = 10035,
    InProgress = 10036,
    NotASocket = 10038,
    MessageTooLong = 10040,
    FamilyNotSupported = 10047,
    AddressInUse = 10048,
    AddressNotAvailable = 10049,
    NetworkDown = 10050,
    NetworkUnreachable = 10051,
    NetworkReset = 10052,
    ConnectionAborted = 10053,
    ConnectionReset = 10054,
    NoBufferSpace = 10055,
    AlreadyConnected = 10056,
    NotConnected = 10057,
    ShutDown = 10058,
    TimedOut = 10060,
    ConnectionRefused = 10061,
    HostDown = 10064,
    HostUnreachable = 10065,
    HostNotFound = 11001,
};

SocketErrorCode SocketErrorFromErrno(int number);

/// The enumerator's name: "ConnectionReset".
std::string_view NameOf(SocketErrorCode code);

class SocketError : public IoError {
public:
    /// "<what>: ConnectionReset (10054)". `number` is the errno value behind the code, if there is one.
    explicit SocketError(SocketErrorCode code, std::string_view what = "Socket error", int number = 0);

    static SocketError FromErrno(std::string_view what, int number);

    SocketErrorCode Code() const { return m_Code; }

private:
    SocketErrorCode m_Code;
};

} // namespace Base
