/*
 * Defines the shared blank and success results, and turns system error numbers into the error
 * codes of a download.
 */
#include "qor/resources/download/RetrieveResult.h"

#include "base/Error.h"

#include <cerrno>

namespace Qor::ResourceManagement {

const RetrieveResult RetrieveResult::clear{};
const RetrieveResult RetrieveResult::success{.Code = ErrorCode::Success};

ErrorCode HResult::ToErrorCode(std::int32_t errorCode) {
    if (errorCode == ERROR_HANDLE_DISK_FULL || errorCode == ERROR_DISK_FULL)
        return ErrorCode::DiskFull;
    return errorCode == 0 ? ErrorCode::Success : ErrorCode::Unknown;
}

std::int32_t HResult::FromErrno(int number) {
    if (number == ENOSPC || number == EDQUOT)
        return ERROR_DISK_FULL;
    // A failure without an error number becomes -1, which ToErrorCode turns into Unknown; 0 would
    // read as Success.
    return number == 0 ? -1 : number;
}

ErrorCode HResult::CodeOf(std::exception_ptr error) {
    return ToErrorCode(FromErrno(Base::Describe(std::move(error)).number));
}

} // namespace Qor::ResourceManagement
