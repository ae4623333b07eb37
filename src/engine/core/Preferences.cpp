/*
 * Keeps integer preferences in memory, backed by a JSON file. The accessors go through
 * `WithStore`, which locks the store and loads the file on first use; changes only set
 * `isChanged`, and `Save` writes the whole map when that flag is set.
 */
#include "engine/core/Preferences.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/io/File.h"
#include "base/json/Json.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

using namespace Base;

namespace Engine {
namespace {

std::string FilePath() {
    const std::string& folder = Application::Facts().persistentDataPath;
    if (folder.empty())
        throw InvalidOperationError("The host has set no persistent data folder.");
    return folder + "/preferences.json";
}

struct Store {
    void Load() {
        try {
            if (const std::string path = FilePath(); FileExists(path)) {
                const Json file = Json::Parse(ReadAllText(path));
                for (const auto& [key, value] : file.AsObject())
                    values[key] = value.AsInt32();
            }
        } catch (const Error& error) {
            Log::Error("Cannot read preferences.json: " + error.Message());
        }
    }

    std::recursive_mutex mutex; // A log handler may read a preference.
    std::map<std::string, std::int32_t> values;
    bool isLoaded = false;
    bool isChanged = false;
};

Store& GetStore() {
    static Immortal<Store> store;
    return *store;
}

// `use` runs under the lock and its result is returned by value, so no reference into the map gets
// out.
template <class Use>
auto WithStore(Use use) {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    // Set before loading: a failed read is logged, and a log handler that reads a preference on
    // this thread would otherwise start the load again.
    if (!std::exchange(store.isLoaded, true))
        store.Load();
    return use(store);
}

} // namespace

bool Preferences::Has(const std::string& key) {
    return WithStore([&](Store& store) { return store.values.contains(key); });
}

std::int32_t Preferences::GetInt(const std::string& key, std::int32_t fallback) {
    // Tests first, because `[]` alone would insert a missing key, which `Save` could then write.
    return WithStore([&](Store& store) { return store.values.contains(key) ? store.values[key] : fallback; });
}

void Preferences::SetInt(const std::string& key, std::int32_t value) {
    WithStore([&](Store& store) {
        store.values[key] = value;
        store.isChanged = true;
    });
}

void Preferences::Delete(const std::string& key) {
    // `|=` keeps an earlier unsaved change on record when the key was not there.
    WithStore([&](Store& store) { store.isChanged |= store.values.erase(key) > 0; });
}

void Preferences::Save() {
    // Needs no load: `isChanged` is set only through `WithStore`, which has loaded by then.
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    if (!store.isChanged)
        return;
    try {
        const Json file = Json::Object(store.values.begin(), store.values.end());
        WriteAtomically(FilePath(), AsBytes(file.ToString()));
        store.isChanged = false;
    } catch (const Error& error) {
        Log::Error("Cannot save the preferences: " + error.Message());
    }
}

} // namespace Engine
