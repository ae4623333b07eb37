#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Base {

/// The return addresses of the calling thread. Capturing is cheap; naming them is not.
class StackTrace {
public:
    /// Leaves out the innermost `skip` callers.
    static StackTrace Capture(int skip = 0);

    /// One line a frame, innermost first.
    std::string ToString() const;

    /// The file name of the library or program that holds the innermost frame.
    std::string InnermostModule() const;

    /// Names a module that was loaded from memory, and the functions that it does not export. `symbols` has a
    /// line "address size kind name" for each, as `nm --print-size` prints them; other lines are skipped.
    static void DescribeModule(const void* addressInside, std::string name, std::string_view symbols);

private:
    std::array<void*, 32> m_Frames{};
    int m_Begin = 0;
    int m_End = 0;
};

/// The C++ spelling of a symbol or of `typeid(...).name()`; the text itself when it is neither.
std::string Demangle(const char* symbol);

} // namespace Base
