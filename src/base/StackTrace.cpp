/*
 * Records raw return addresses first and turns them into names only when text is asked for.
 * Capture fills a trace, ToString and InnermostModule pass its addresses to Locate, and Locate
 * asks the dynamic linker, then the table that DescribeModule fills. That table is shared by all
 * threads and guarded by its mutex. A module must be described before its frames are printed, or
 * they show just what the linker knows.
 */
#include "base/StackTrace.h"

#include "base/Immortal.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

namespace Base {
namespace {

struct Symbol {
    std::uintptr_t offset = 0;
    std::uintptr_t size = 0;
    std::string name;
};

struct DescribedModule {
    std::string name;
    std::vector<Symbol> symbols;
};

struct DescribedModules {
    std::mutex mutex;
    std::map<const void*, DescribedModule> byBase;
};

DescribedModules& GetDescribedModules() {
    static Immortal<DescribedModules> modules;
    return *modules;
}

struct Location {
    std::string function = "?";
    std::string module = "?";
    std::uintptr_t offset = 0;
};

Location Locate(const void* address) {
    Location location;
    Dl_info info{};
    if (!dladdr(address, &info))
        return location;

    const std::string_view path = info.dli_fname;
    location.module = path.substr(path.rfind('/') + 1);
    location.offset =
        reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    if (info.dli_sname)
        location.function = Demangle(info.dli_sname);

    DescribedModules& modules = GetDescribedModules();
    std::lock_guard lock(modules.mutex);
    if (const auto described = modules.byBase.find(info.dli_fbase); described != modules.byBase.end()) {
        // The subtraction in the loop is unsigned, so an address before a symbol wraps to a huge
        // number and fails the same test as one past its end. A symbol at 0x100 of size 0x20
        // matches return offsets 0x101 to 0x120.
        location.module = described->second.name;
        // A return address lies just past its call, which may be the function's last instruction.
        for (const Symbol& symbol : described->second.symbols)
            if (location.offset - 1 - symbol.offset < symbol.size)
                location.function = Demangle(symbol.name.c_str());
    }
    return location;
}

} // namespace

[[gnu::noinline]] StackTrace StackTrace::Capture(int skip) {
    StackTrace trace;
    trace.m_End = backtrace(trace.m_Frames.data(), static_cast<int>(trace.m_Frames.size()));
    // The caller is not always the second frame: a sanitizer wraps `backtrace` in one of its own.
    const auto frames = trace.m_Frames.begin();
    // Capture must stay a real call, hence noinline, or this would be the return address of an
    // outer function. When the address is not among the frames, the search stops at m_End and the
    // trace is empty.
    const auto caller = std::find(frames, frames + trace.m_End, __builtin_return_address(0));
    trace.m_Begin = std::min(static_cast<int>(caller - frames) + skip, trace.m_End);
    return trace;
}

std::string StackTrace::ToString() const {
    std::string text;
    for (int i = m_Begin; i < m_End; ++i) {
        // With the offset, a symbolizer finds the line, also of a function that exports no name.
        const Location at = Locate(m_Frames[i]);
        text +=
            fmt::format("{}  at {} ({}+{:#x})", text.empty() ? "" : "\n", at.function, at.module, at.offset);
    }
    return text;
}

std::string StackTrace::InnermostModule() const {
    // An empty trace looks up null, which lies in no module, and gives "?".
    return Locate(m_Begin < m_End ? m_Frames[m_Begin] : nullptr).module;
}

void StackTrace::DescribeModule(const void* addressInside, std::string name, std::string_view symbols) {
    DescribedModule module{std::move(name)};
    std::istringstream lines{std::string(symbols)};
    for (std::string line; std::getline(lines, line);) {
        Symbol symbol;
        char kind = 0;
        // The line "1a0 2c t Foo" gives offset 0x1a0 and size 0x2c, counted from the module's base
        // as in Locate.
        if (std::istringstream(line) >> std::hex >> symbol.offset >> symbol.size >> kind >> symbol.name)
            module.symbols.push_back(std::move(symbol));
    }

    if (Dl_info info{}; dladdr(addressInside, &info)) {
        std::lock_guard lock(GetDescribedModules().mutex);
        GetDescribedModules().byBase[info.dli_fbase] = std::move(module);
    }
}

std::string Demangle(const char* symbol) {
    // The demangler allocates with malloc, so free must release the result; null means that the
    // text was no mangled name.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(symbol, nullptr, nullptr, nullptr), &std::free);
    return name ? name.get() : symbol;
}

} // namespace Base
