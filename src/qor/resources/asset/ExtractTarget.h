#pragma once

#include "base/Bytes.h"

#include <optional>
#include <string>

namespace Qor::ResourceManagement {

/// The file that a text asset is copied to. Writers take turns: `Claim` on the main thread, then `Write` on
/// any.
class ExtractTarget {
public:
    /// The place of the asset's current version in the extract folder. Logs and gives nothing when the
    /// catalogue's path or hash would lead out of that folder.
    static std::optional<ExtractTarget> Default(const std::string& assetPath);

    /// `targetPath`, or the default place when that is empty.
    static std::optional<ExtractTarget> For(const std::string& assetPath, const std::string& targetPath);

    const std::string& Path() const { return m_Path; }

    /// Whether `Claim` would have to wait for a writer.
    bool IsClaimed() const;

    /// Becomes the file's only writer, and readies its folder. `Write` must follow, unless this throws.
    void Claim() const;

    /// Replaces the file as a whole, and ends the claim even if that fails.
    void Write(Base::ByteView content) const;

private:
    /// What a new file displaces in its folder.
    enum class Displaces { Nothing, OlderVersions, Everything };

    ExtractTarget(std::string path, Displaces displaces) : m_Path(std::move(path)), m_Displaces(displaces) {}

    void PrepareFolder() const;
    void EndClaim() const;

    std::string m_Path;
    Displaces m_Displaces;
};

} // namespace Qor::ResourceManagement
