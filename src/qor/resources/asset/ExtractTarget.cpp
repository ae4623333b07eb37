/*
 * Works out where an extracted asset goes and lets one writer at a time produce that file.
 * `Default` and `For` choose the path and what a new file pushes out of its folder. `Claim` enters
 * the path in a process-wide set, waiting while another writer has it, and then clears the folder.
 * `Write` stores the content and takes the path out again, which wakes the waiting claims.
 */
#include "qor/resources/asset/ExtractTarget.h"

#include "base/Immortal.h"
#include "base/ScopeExit.h"
#include "base/io/File.h"
#include "base/io/Path.h"
#include "engine/core/Application.h"
#include "qor/common/D.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/settings/ResourceSettings.h"

#include <condition_variable>
#include <set>

using namespace Base;

namespace Qor::ResourceManagement {
namespace {

struct Claims {
    std::mutex mutex;
    std::condition_variable ended;
    std::set<std::string> paths;
};

Claims& GetClaims() {
    static Immortal<Claims> claims;
    return *claims;
}

std::string ExtractDirectory() {
    return Engine::Application::Facts().persistentDataPath + "/extract";
}

// "//a/b" becomes "a/b". With nothing but slashes the search finds no position, and the whole
// string is erased.
std::string WithoutLeadingSlashes(std::string path) {
    return path.erase(0, path.find_first_not_of('/'));
}

} // namespace

std::optional<ExtractTarget> ExtractTarget::Default(const std::string& assetPath) {
    std::string relative =
        WithoutLeadingSlashes(ReplaceAll(assetPath, ResourceSettings::Instance()->projectRoot, ""));
    Displaces displaces = Displaces::Nothing;

    const auto bundle = BundleManager::GetBundleName(assetPath);
    if (const std::string hash = bundle ? BundleManager::GetBundleHash(bundle->bundleName) : "";
        !hash.empty()) {
        // With hash "ab12", "ui/text.json" splits into "ui/text" and ".json" and becomes
        // "ui/text/ab12.json". A new hash therefore means a new file name in the same folder.
        const std::string extension = relative.substr(std::min(relative.rfind('.'), relative.size()));
        const std::string folder = ReplaceAll(relative, extension, "");
        relative = folder + "/" + hash + extension;
        // The extract folder itself belongs to no asset.
        if (StaysBelowFolder(folder))
            displaces = Displaces::OlderVersions;
    }

    // An empty folder makes the join above start with a slash, as in "/ab12.json", so slashes are
    // stripped again for the check.
    if (!StaysBelowFolder(WithoutLeadingSlashes(relative))) {
        D::Error("[ResourceMgr] Refused to extract outside the extract folder: " + assetPath);
        return std::nullopt;
    }
    return ExtractTarget(ExtractDirectory() + "/" + relative, displaces);
}

std::optional<ExtractTarget> ExtractTarget::For(const std::string& assetPath, const std::string& targetPath) {
    // A path given by the caller displaces every file directly in its folder, whatever the
    // extension, if the target does not exist yet.
    return targetPath.empty() ? Default(assetPath) : ExtractTarget(targetPath, Displaces::Everything);
}

bool ExtractTarget::IsClaimed() const {
    // Only a snapshot: a writer on another thread may end its claim right after this returns true.
    const std::lock_guard lock(GetClaims().mutex);
    return GetClaims().paths.contains(m_Path);
}

void ExtractTarget::Claim() const {
    {
        Claims& claims = GetClaims();
        std::unique_lock lock(claims.mutex);
        // The insertion is both test and claim, made under the lock, so two woken waiters cannot
        // both get the path.
        claims.ended.wait(lock, [&] { return claims.paths.insert(m_Path).second; });
    }
    // The lock is already released, so slow file work does not hold up other paths. On failure no
    // `Write` follows, and a claim left behind would block the next one for this path forever.
    try {
        PrepareFolder();
    } catch (...) {
        EndClaim();
        throw;
    }
}

void ExtractTarget::Write(ByteView content) const {
    const ScopeExit end([this] { EndClaim(); });
    WriteAtomically(m_Path, content);
}

void ExtractTarget::PrepareFolder() const {
    // The current version is already there, so nothing is displaced.
    if (FileExists(m_Path))
        return;
    const std::string folder = FolderOf(m_Path);
    CreateFolders(folder);
    // A bare file name gives the target no folder of its own.
    if (m_Displaces == Displaces::Nothing || folder.empty())
        return;
    // "x.json" and "x.txt" share a folder.
    for (const FileEntry& file : ListFiles(folder, Listing::TopOnly))
        if (m_Displaces == Displaces::Everything || FileExtension(file.path) == FileExtension(m_Path))
            DeleteFile(file.path);
}

void ExtractTarget::EndClaim() const {
    Claims& claims = GetClaims();
    const std::lock_guard lock(claims.mutex);
    claims.paths.erase(m_Path);
    // Waiters for different paths share this condition, so waking just one could wake the wrong
    // one.
    claims.ended.notify_all();
}

} // namespace Qor::ResourceManagement
