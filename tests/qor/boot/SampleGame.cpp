/*
 * Packs the sample game for tests, either as an installed package or as an update on a server
 * folder. Both runs read the replaced files from the same temporary folder, so Replace must come
 * before the run that is to contain them.
 */
#include "qor/boot/SampleGame.h"

#include "base/crypto/Ed25519.h"
#include "base/io/File.h"
#include "pack/Packer.h"

namespace Testing {

SampleGame::SampleGame() {
    // The second key exists only to sign updates that the installed package must reject.
    for (const char* name : {"trusted.pem", "other.pem"})
        m_Folder.Write(name, Base::Ed25519::GenerateKeys().privateKey);
    // Both runs list this folder as content, even if no file was replaced.
    Base::CreateFolders(m_Folder / "replaced");
}

void SampleGame::Replace(std::string_view path, std::string_view content) const {
    m_Folder.Write("replaced/" + std::string(path), content);
}

void SampleGame::Install(std::map<std::string, std::string> settings) const {
    Pack::Run(
        {.description = BuildPath("sample/source/release-1.json"),
         .content = {BuildPath("sample/source/content"), BuildPath("sample/code-1"), m_Folder / "replaced"},
         .package = Package(),
         .signKey = m_Folder / "trusted.pem",
         .settings = std::move(settings)});
}

void SampleGame::Publish(bool isTrusted) const {
    // No settings are passed here, because an update brings content and not a player package.
    Pack::Run({.description = BuildPath("sample/source/release-2.json"),
               .content = {BuildPath("sample/source/content"), BuildPath("sample/source/content-2"),
                           BuildPath("sample/code-2"), m_Folder / "replaced"},
               .server = Server(),
               .signKey = m_Folder / (isTrusted ? "trusted.pem" : "other.pem")});
}

std::vector<std::string> SampleGame::Command() const {
    return {BuildPath("bin/qor-player"), "--headless", "--unpaced", "--package", Package(), "--data", Data()};
}

} // namespace Testing
