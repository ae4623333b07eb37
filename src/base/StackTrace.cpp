#include "base/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace Base {
namespace {

std::string_view ModuleName(const Dl_info& info) {
    const std::string_view path = info.dli_fname ? info.dli_fname : "?";
    return path.substr(path.rfind('/') + 1);
}

} // namespace

[[gnu::noinline]] StackTrace StackTrace::Capture(int skip) {
    StackTrace trace;
    trace.m_End = backtrace(trace.m_Frames.data(), static_cast<int>(trace.m_Frames.size()));
    trace.m_Begin = std::min(skip + 1, trace.m_End);
    return trace;
}

std::string StackTrace::ToString() const {
    std::string text;
    for (int i = m_Begin; i < m_End; ++i) {
        Dl_info info{};
        dladdr(m_Frames[i], &info);
        // With the offset, a symbolizer finds the line, also of a function that exports no name.
        const auto offset = static_cast<char*>(m_Frames[i]) - static_cast<char*>(info.dli_fbase);
        text += fmt::format("{}  at {} ({}+{:#x})", text.empty() ? "" : "\n",
                            info.dli_sname ? Demangle(info.dli_sname) : "?", ModuleName(info), offset);
    }
    return text;
}

std::string StackTrace::InnermostModule() const {
    Dl_info info{};
    if (m_Begin < m_End)
        dladdr(m_Frames[m_Begin], &info);
    return std::string(ModuleName(info));
}

std::string Demangle(const char* symbol) {
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(symbol, nullptr, nullptr, nullptr), &std::free);
    return name ? name.get() : symbol;
}

} // namespace Base
