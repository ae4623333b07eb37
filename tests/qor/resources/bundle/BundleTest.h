/*
 * Gives bundle tests a real pack, publish and pull cycle: Release packs text files into the
 * package or the served folder, and StartAndPull starts the system and fetches the server's
 * catalogues. Version 1 has to be released before StartAndPull, since start-up reads the package.
 * RequestsFor then tells from the server's log what was downloaded.
 */
#pragma once

#include "base/json/Json.h"
#include "base/text/Format.h"
#include "pack/Packer.h"
#include "qor/resources/Module.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/bundle/BundleSourceMgr.h"
#include "support/EngineTest.h"
#include "support/HttpServer.h"

namespace Testing {

/// A game with one source, "Main", in which the file "Assets/x.txt" is the only asset of the bundle "x".
class BundleTest : public EngineTest {
protected:
    using Files = std::map<std::string, std::string>;

    BundleTest() {
        Qor::ResourceManagement::RegisterModule();
        Qor::ResourceMgr::SetRootPath(m_Server.Url());
        m_Server.ServeFolder(m_Work / "server");
    }

    /// Version 1 goes into the package, any other to the server.
    void Release(int version, const Files& files) {
        // Exists just for this call, so Pack::Run has to finish reading it before the function
        // returns.
        const TemporaryFolder content;
        Base::Json::Array bundles;
        for (const auto& [file, text] : files) {
            content.Write("Assets/" + file, text);
            // The bundle takes the file's name up to its last dot: "x.txt" gives "x", and
            // "a.b.txt" gives "a.b".
            bundles.push_back(Base::Json::Object{{"name", file.substr(0, file.rfind('.'))},
                                                 {"assets", Base::Json::Array{"Assets/" + file}}});
        }
        const Base::Json source = Base::Json::Object{{"name", "Main"},
                                                     {"version", version},
                                                     {"updateType", "UpdateInLogo"},
                                                     {"inPackage", true},
                                                     {"bundles", bundles}};
        Pack::Options options{m_Work.Write("pack.json", R"({"sources": [)" + source.ToString() + "]}"),
                              {content.Path()}};
        (version == 1 ? options.package : options.server) =
            version == 1 ? m_Package.Path() : m_Work / "server";
        Pack::Run(options);
    }

    /// Starts the resource system, and pulls the server's catalogues without merging them.
    void StartAndPull() {
        using Qor::ResourceManagement::BundleSourceMgr;
        Await(Qor::ResourceMgr::Init());
        // The list of sources must be set as the remote before the next step, which pulls the
        // catalogues of whatever Remote returns.
        BundleSourceMgr::SetRemote(
            Await(BundleSourceMgr::ReadLocalBundleSourceManifest(m_Server.Url("/android/SourceManifest"))));
        Await(BundleSourceMgr::Remote()->PullManifest());
    }

    // Counts a request if the text occurs anywhere in its target, so a short argument may match
    // more than one folder.
    std::size_t RequestsFor(std::string_view folder) const {
        return std::ranges::count_if(m_Server.Requests(), [&](const auto& request) {
            return request.target.find(folder) != std::string::npos;
        });
    }

    // Declared before the server and so destroyed after it: the served folder outlives the server
    // that reads from it.
    TemporaryFolder m_Work;
    HttpServer m_Server;
};

} // namespace Testing
