#include "qor/common/prefs/FilePrefs.h"

#include "base/Immortal.h"
#include "base/io/File.h"
#include "base/io/Path.h"
#include "base/reflection/Type.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "qor/common/prefs/StoredValue.h"

using namespace Base;

namespace Qor::Prefs {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

struct Stores {
    std::recursive_mutex mutex;
    OrderedMap<std::string, std::unique_ptr<FilePrefs>> byName;
};

} // namespace

std::string FilePrefs::DEFAULT_FILE_SAVE_PATH() {
    return CombinePath(Engine::Application::Facts().persistentDataPath, ".prefs");
}

FilePrefs& FilePrefs::I(std::string_view fileName) {
    static Immortal<Stores> stores;
    std::lock_guard lock(stores->mutex);
    std::unique_ptr<FilePrefs>& store = stores->byName[fileName];
    if (!store) {
        store.reset(new FilePrefs(CombinePath(DEFAULT_FILE_SAVE_PATH(), std::string(fileName) + ".json")));
        store->Load();
    }
    return *store;
}

std::int64_t FilePrefs::Add(std::string_view key, std::int64_t value, std::int64_t defaultValue) {
    std::lock_guard lock(m_Lock);
    const auto sum = static_cast<std::int64_t>(static_cast<std::uint64_t>(Get(key, defaultValue)) +
                                               static_cast<std::uint64_t>(value));
    Set(key, sum);
    return sum;
}

bool FilePrefs::HasKey(std::string_view key) const {
    std::lock_guard lock(m_Lock);
    return m_Datas.Contains(key);
}

std::vector<std::string> FilePrefs::GetKeys() const {
    std::lock_guard lock(m_Lock);
    return m_Datas.Keys();
}

void FilePrefs::DeleteKey(std::string_view key) {
    std::lock_guard lock(m_Lock);
    if (m_Datas.Remove(key))
        Save();
}

void FilePrefs::DeleteAll() {
    std::lock_guard lock(m_Lock);
    m_Datas.Clear();
    Save();
}

void FilePrefs::Save() {
    std::lock_guard lock(m_Lock);
    try {
        const Json file = Json::Object(m_Datas.begin(), m_Datas.end());
        WriteAtomically(m_FilePath, std::string(ByteOrderMark) + file.ToString());
    } catch (const Error& error) {
        Engine::Log::Error("Cannot save the preferences " + m_FilePath + ": " + error.Message());
    }
}

void FilePrefs::SetValue(std::string_view key, const Value& value) {
    Json stored = ToStored(value);
    std::lock_guard lock(m_Lock);
    m_Datas.Set(key, std::move(stored));
    Save();
}

std::optional<Value> FilePrefs::GetValue(std::string_view key, const Type& type) const {
    std::lock_guard lock(m_Lock);
    const Json* stored = m_Datas.Find(key);
    if (!stored)
        return std::nullopt;
    try {
        return FromStored(*stored, type);
    } catch (const Error&) {
        throw ConversionError("The preference \"" + std::string(key) + "\" is no " + type.FullName() + ".",
                              std::current_exception());
    }
}

void FilePrefs::Load() {
    try {
        CreateFolders(DEFAULT_FILE_SAVE_PATH());
        if (!FileExists(m_FilePath))
            return;
        const Json file = Json::Parse(ReadAllText(m_FilePath));
        for (const auto& [key, value] : file.AsObject())
            m_Datas.Set(key, value);
    } catch (const Error& error) {
        Engine::Log::Error("Cannot read the preferences " + m_FilePath + ": " + error.Message());
    }
}

} // namespace Qor::Prefs
