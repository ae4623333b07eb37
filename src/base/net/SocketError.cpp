/*
 * Maps errno values to portable socket error codes and codes to their names, and builds the
 * exception that carries both. One table serves both directions, each searched from the top for
 * the first match. FromErrno looks up the code and hands it to the constructor with the errno
 * value, which is thus kept even when the code is Unknown.
 */
#include "base/net/SocketError.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>

namespace Base {
namespace {

using enum SocketErrorCode;

struct Row {
    SocketErrorCode code;
    std::string_view name;
    int number;
};

// Marks a code that no errno value stands for. ResolveHost throws such a code directly.
constexpr int NoErrno = -1;

// Several errno values may share a code: EACCES and EPERM both give AccessDenied. Rows with the
// same code must repeat the same name, because NameOf stops at the first of them. An errno value
// should appear once, as a later row for it would not be reached.
constexpr Row Rows[] = {
    {Success, "Success", 0},
    {Interrupted, "Interrupted", EINTR},
    {AccessDenied, "AccessDenied", EACCES},
    {AccessDenied, "AccessDenied", EPERM},
    {InvalidArgument, "InvalidArgument", EINVAL},
    {TooManyOpenSockets, "TooManyOpenSockets", EMFILE},
    {TooManyOpenSockets, "TooManyOpenSockets", ENFILE},
    {WouldBlock, "WouldBlock", EAGAIN},
    {InProgress, "InProgress", EINPROGRESS},
    {InProgress, "InProgress", EALREADY},
    {NotASocket, "NotASocket", ENOTSOCK},
    {NotASocket, "NotASocket", EBADF},
    {MessageTooLong, "MessageTooLong", EMSGSIZE},
    {FamilyNotSupported, "FamilyNotSupported", EAFNOSUPPORT},
    {AddressInUse, "AddressInUse", EADDRINUSE},
    {AddressNotAvailable, "AddressNotAvailable", EADDRNOTAVAIL},
    {NetworkDown, "NetworkDown", ENETDOWN},
    {NetworkUnreachable, "NetworkUnreachable", ENETUNREACH},
    {NetworkReset, "NetworkReset", ENETRESET},
    {ConnectionAborted, "ConnectionAborted", ECONNABORTED},
    {ConnectionReset, "ConnectionReset", ECONNRESET},
    {NoBufferSpace, "NoBufferSpace", ENOBUFS},
    {NoBufferSpace, "NoBufferSpace", ENOMEM},
    {AlreadyConnected, "AlreadyConnected", EISCONN},
    {NotConnected, "NotConnected", ENOTCONN},
    {ShutDown, "ShutDown", EPIPE},
    {ShutDown, "ShutDown", ESHUTDOWN},
    {TimedOut, "TimedOut", ETIMEDOUT},
    {ConnectionRefused, "ConnectionRefused", ECONNREFUSED},
    {HostDown, "HostDown", EHOSTDOWN},
    {HostUnreachable, "HostUnreachable", EHOSTUNREACH},
    {HostNotFound, "HostNotFound", NoErrno},
};

} // namespace

SocketErrorCode SocketErrorFromErrno(int number) {
    const Row* row = std::ranges::find(Rows, number, &Row::number);
    return row == std::end(Rows) ? Unknown : row->code;
}

std::string_view NameOf(SocketErrorCode code) {
    const Row* row = std::ranges::find(Rows, code, &Row::code);
    return row == std::end(Rows) ? "Unknown" : row->name;
}

// FromErrno("Cannot listen", EADDRINUSE) ends up here and reads "Cannot listen: AddressInUse
// (10048)". The number in the text is the portable code; the errno value goes to IoError
// separately.
SocketError::SocketError(SocketErrorCode code, std::string_view what, int number)
    : IoError(fmt::format("{}: {} ({})", what, NameOf(code), static_cast<int>(code)), number), m_Code(code) {}

SocketError SocketError::FromErrno(std::string_view what, int number) {
    return SocketError(SocketErrorFromErrno(number), what, number);
}

} // namespace Base
