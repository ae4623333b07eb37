#pragma once

#include "base/collections/OrderedMap.h"
#include "base/json/Json.h"
#include "qor/common/prefs/IPrefs.h"

#include <mutex>

namespace Qor::Prefs {

/// Preferences in a JSON file, which is replaced whole on every change.
///
///     FilePrefs::I("player").Add("launches", 1, 0);
///     float volume = FilePrefs::I().Get("volume", 1.0f);
///
/// Safe on any thread. A file that cannot be read or written is logged, and what is in memory stays the
/// truth.
class FilePrefs final : public IPrefs {
public:
    static constexpr std::string_view DEFAULT_FILE_NAME = "global.json";

    /// The folder ".prefs" in the persistent data folder.
    static std::string DEFAULT_FILE_SAVE_PATH();

    /// The store in the file `fileName` + ".json". It lives as long as the process.
    static FilePrefs& I(std::string_view fileName = DEFAULT_FILE_NAME);

    std::int64_t Add(std::string_view key, std::int64_t value, std::int64_t defaultValue) override;
    bool HasKey(std::string_view key) const override;
    std::vector<std::string> GetKeys() const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override;

private:
    explicit FilePrefs(std::string filePath) : m_FilePath(std::move(filePath)) {}

    void SetValue(std::string_view key, const Base::Value& value) override;
    std::optional<Base::Value> GetValue(std::string_view key, const Base::Type& type) const override;
    void Load();

    const std::string m_FilePath;
    mutable std::recursive_mutex m_Lock; // Recursive: a log handler may use the store whose error it gets.
    Base::OrderedMap<std::string, Base::Json> m_Datas;
};

} // namespace Qor::Prefs
