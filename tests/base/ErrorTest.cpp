/*
 * Checks that a report names the kind, the throwing function, the cause and the system's error
 * number, for the library's own errors and for foreign exceptions.
 */
#include "base/Error.h"

#include <gmock/gmock.h>

#include <cerrno>

using namespace Base;
using testing::HasSubstr;

// Kept out of line so that it has its own frame in the stack trace, where the test looks for its
// name.
[[gnu::noinline]] void FailToSave() {
    try {
        throw IoError::FromErrno("Cannot write a.txt", ENOSPC);
    } catch (...) {
        throw InvalidOperationError("Saving failed", std::current_exception());
    }
}

TEST(ErrorTest, ReportsKindThrowerAndCause) {
    try {
        FailToSave();
        FAIL();
    } catch (const Error& error) {
        // Without an argument it describes the exception being handled, so it belongs inside the
        // handler.
        const ErrorReport report = Describe();
        EXPECT_THAT(report.FullText(), HasSubstr("Base::InvalidOperationError: Saving failed"));
        EXPECT_THAT(report.stackTrace, HasSubstr("FailToSave()"));
        EXPECT_THAT(report.cause, HasSubstr("Cannot write a.txt: No space left on device"));
        EXPECT_EQ(Describe(error.Inner()).number, ENOSPC);
    }
}

TEST(ErrorTest, DescribesForeignExceptions) {
    EXPECT_EQ(Describe(std::make_exception_ptr(std::system_error(EDQUOT, std::generic_category()))).number,
              EDQUOT);
    EXPECT_EQ(Describe(std::make_exception_ptr(7)).kind, "int");
}
