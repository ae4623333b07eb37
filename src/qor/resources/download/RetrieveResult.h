#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace Qor::ResourceManagement {

enum class ErrorCode : std::int32_t {
    Unknown,
    Success,
    DiskFull,
    IOException,
    UserCancel,
    DataProcessFailed
};

/// The outcome of a download or of a step built on one. Only `Code` says whether it succeeded.
struct RetrieveResult {
    std::string Target;
    std::string Error;
    ErrorCode Code = ErrorCode::Unknown;

    static const RetrieveResult clear;
    static const RetrieveResult success;
};

class HResult {
public:
    static constexpr std::int32_t ERROR_HANDLE_DISK_FULL = -2147024857;
    static constexpr std::int32_t ERROR_DISK_FULL = -2147024784;

    static ErrorCode ToErrorCode(std::int32_t errorCode);

    /// The number of a failure with this errno value. Never 0, which would read as success.
    static std::int32_t FromErrno(int number);

    /// The code for anything thrown. Inside a catch block the argument can be left out.
    static ErrorCode CodeOf(std::exception_ptr error = std::current_exception());
};

} // namespace Qor::ResourceManagement
