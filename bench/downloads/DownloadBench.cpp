/*
 * Times the download of a 256 MiB file from a server in this process, once with WebRequest and
 * once with curl. Measure runs either fetch on the shared Site, then checks the size and deletes
 * the file off the clock, so the next iteration starts without it. The WebRequest side also fails
 * if resident memory grows too much.
 */
#include "base/io/File.h"
#include "engine/core/FrameLoop.h"
#include "qor/resources/download/WebRequest.h"
#include "support/Comparison.h"
#include "support/Folders.h"
#include "support/HttpServer.h"
#include "support/Process.h"

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>
#include <thread>

using namespace Qor::ResourceManagement;

namespace {

constexpr std::size_t MiB = 1024 * 1024;
constexpr std::size_t FileBytes = 256 * MiB;
constexpr std::size_t GrowthLimit = 16 * MiB;
constexpr std::chrono::duration<double> Frame(1.0 / 60);

// The order of the members matters: `url` needs the server and `path` the folder.
struct Site {
    Testing::HttpServer server;
    Testing::TemporaryFolder folder;
    const std::string url = server.Serve("/large", Testing::NoiseBytes(FileBytes));
    const std::string path = folder / "large";
};

std::size_t ResidentBytes() {
    std::size_t pages = 0;
    // The first number is the total size and the second the resident pages; the second read
    // overwrites the first.
    std::ifstream("/proc/self/statm") >> pages >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

/// Each returns what went wrong, or null.
const char* FetchWithWebRequest(const Site& site) {
    const std::size_t before = ResidentBytes();
    std::size_t peak = before;
    const auto request = WebRequest::Get(site.url, site.path);
    const auto start = std::chrono::steady_clock::now();
    request->SendWebRequest();
    for (int frame = 0; !request->IsDone(); ++frame) {
        // Deadlines count from the start, so a late frame does not push back those after it.
        std::this_thread::sleep_until(start + frame * Frame);
        peak = std::max(peak, ResidentBytes());
        Engine::FrameLoop::Step(Frame.count());
    }
    if (request->Result.Code != ErrorCode::Success)
        return "the request failed";
    // `peak` starts at `before` and never falls, so the unsigned difference cannot wrap.
    return peak - before < GrowthLimit ? nullptr : "memory grew by 16 MiB or more";
}

const char* FetchWithCurl(const Site& site) {
    // `--fail` turns an HTTP error into a failing exit code, and `--noproxy` keeps a configured
    // proxy out of the measurement.
    const auto command =
        fmt::format("exec curl --silent --fail --noproxy '*' -o '{}' {}", site.path, site.url);
    return Testing::RunCommand(command).exitCode == 0 ? nullptr : "curl failed";
}

const Site& TheSite() {
    static const Site site;
    return site;
}

template <const char* (*Fetch)(const Site&)>
void Measure(benchmark::State& state) {
    const Site& site = TheSite();
    for (auto _ : state) {
        const char* failure = Fetch(site);
        state.PauseTiming();
        // Checked only after a successful fetch, so an earlier failure keeps its own message.
        if (!failure && Base::FileSize(site.path) != FileBytes)
            failure = "the file has the wrong size";
        Base::DeleteFile(site.path);
        state.ResumeTiming();
        if (failure)
            return state.SkipWithError(failure);
    }
}

const Bench::Comparison download("download", 1.15, &Measure<FetchWithWebRequest>, &Measure<FetchWithCurl>);

} // namespace
