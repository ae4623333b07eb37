/*
 * Builds, on first use, one merged table of display keys for each type and looks up asset paths in
 * it. Each configured group has a list asset that names its tables: a list at hand is loaded at
 * once, one carried by streaming groups when such a group arrives. Merge copies the entries into
 * the shared tables, where a later entry replaces an earlier one with the same key. The order of
 * groups and arrivals therefore decides which path wins.
 */
#include "qor/resources/displaykey/DisplayKeyExtension.h"

#include "base/collections/OrderedMap.h"
#include "base/io/Path.h"
#include "base/text/Text.h"
#include "qor/common/D.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/displaykey/DisplayKeySettings.h"
#include "qor/resources/streaming/StreamingManager.h"

using namespace Qor;
using namespace Qor::ResourceManagement;
using Engine::Handle;

namespace Displaykey {
namespace {

using Names = std::vector<std::string>;

std::optional<DisplayKeyExtension::Tables>& MergedTables() {
    static Base::Immortal<std::optional<DisplayKeyExtension::Tables>> tables;
    return *tables;
}

const Names& TypeNames() {
    static Base::Immortal<std::optional<Names>> names;
    // Read once and kept. A list that fails to load is kept as empty, which makes every type 0.
    if (!*names) {
        const auto list = ResourceMgr::LoadResource<DKTypeDef>(DisplayKeySettings::Instance()->typeNamePath);
        *names = list ? list->typeNames : Names();
    }
    return **names;
}

int TypeValue(const std::string& name) {
    const Names& names = TypeNames();
    const auto found = std::ranges::find(names, name);
    // With the names A and B, B is at index 1 and gives 2.
    return found == names.end() ? 0 : static_cast<int>(found - names.begin()) + 1;
}

std::string TypeLabel(int value) {
    const Names& names = TypeNames();
    // Undoes TypeValue: 2 gives the second name, while 0 or a number past the list is shown as
    // digits.
    return value >= 1 && value <= std::ssize(names) ? names[value - 1] : std::to_string(value);
}

/// Merges into a copy, which outlasts the bundles when a bulk unload takes them.
void Merge(const std::string& path, const Handle<DisplayKeyPathAsset>& table) {
    // Meeting a type's first table again must not undo what later ones have replaced. It is known by its
    // asset path, as a sweep and a reload give it a new object.
    static Base::Immortal<Base::OrderedSet<std::string>> firstOfTheirType(Base::KeyComparison::IgnoreCase);
    const std::string assetPath = BundleManager::GetAssetPath(path);
    if (firstOfTheirType->Contains(assetPath))
        return;
    const int type = TypeValue(table->type);
    Handle<DisplayKeyPathAsset>& merged = (*MergedTables())[type];
    if (!merged) {
        merged = Engine::Create<DisplayKeyPathAsset>();
        merged->type = table->type;
        // Only the table that opens a type is remembered here; a later one met again is merged
        // again.
        firstOfTheirType->Add(assetPath);
    }
    for (const auto& [key, entry] : table->paths)
        merged->paths.Set(key, entry);
}

void LoadList(const std::string& listPath) {
    const auto list = ResourceMgr::LoadResource<DKPathAssetList>(listPath);
    if (!list) {
        D::Error("DisplayKey列表文件加载失败: " + listPath);
        return;
    }
    for (const std::string& path : list->paths) {
        const auto table = ResourceMgr::LoadResource<DisplayKeyPathAsset>(path);
        if (!table)
            continue;
        if (table->type.empty())
            D::Error(path + " " + table->type + " 类型错误，无法解析");
        else
            Merge(path, table);
    }
}

void FetchList(const std::string& listPath) {
    Names carriers;
    // A list that does not exist yet but is carried by bundle groups has to wait for one of them.
    // With no carriers LoadList runs at once and reports a list it cannot load.
    if (!ResourceMgr::Exists(listPath, true))
        carriers = BundleManager::GetBundleGroups(listPath);
    if (carriers.empty())
        return LoadList(listPath);

    QOR_LOG(D::cGlobal, "Add dynamic displayKey: " + listPath);
    // The handler holds copies because it outlives this call. It is not removed here, so each
    // arrival of a carrier loads the list again.
    StreamingManager::OnGroupRetrieveCompleted().Add([listPath, carriers](const std::string& group) {
        if (std::ranges::find(carriers, group) == carriers.end())
            return;
        QOR_LOG(D::cGlobal, "Load dynamic displayKey: " + listPath + ", StreamingGroup = " + group);
        LoadList(listPath);
    });
}

} // namespace

const DisplayKeyExtension::Tables& DisplayKeyExtension::DisplayKeyAsset() {
    if (!MergedTables()) {
        DisplayKeySettings& settings = *DisplayKeySettings::Instance();
        // Must come before the loop, since Merge writes into the tables that this creates.
        MergedTables().emplace();
        // The main group goes first when the settings leave it out, so that other groups can
        // override its keys.
        if (std::ranges::find(settings.groups, settings.mainGroup) == settings.groups.end())
            settings.groups.insert(settings.groups.begin(), settings.mainGroup);
        for (const std::string& group : settings.groups)
            FetchList(GetManifestPath(group));
    }
    return *MergedTables();
}

std::string DisplayKeyExtension::ToDisplayKeyAssetPath(int displayKey) {
    for (const auto& [type, table] : DisplayKeyAsset())
        if (const DisplayKeyPath* entry = table->paths.Find(displayKey))
            return entry->objPath;
    D::Error("dk:{0} 在所有的dk表中找不到", displayKey);
    return {};
}

std::string DisplayKeyExtension::ToDisplayKeyAssetPath(int displayKey, int type) {
    const auto* table = DisplayKeyAsset().Find(type);
    if (!table)
        D::Error("dk:{0} 没有找到类型{1}的dk表", displayKey, TypeLabel(type));
    else if (const DisplayKeyPath* entry = (*table)->paths.Find(displayKey))
        return entry->objPath;
    else
        D::Error("dk:{0} 在类型{1}的dk表中找不到", displayKey, TypeLabel(type));
    return {};
}

std::string DisplayKeyExtension::GetManifestPath(const std::string& groupName) {
    const DisplayKeySettings& settings = *DisplayKeySettings::Instance();
    std::string path = settings.manifestPath;
    // With Res/List.asset as the main path, group Ext gives Res/Ext/List.asset.
    if (groupName != settings.mainGroup)
        path = Base::CombinePath(Base::FolderOf(path), groupName, Base::FileName(path));
    return Base::ReplaceAll(path, "\\", "/");
}

} // namespace Displaykey
