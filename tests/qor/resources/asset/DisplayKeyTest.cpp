/*
 * Checks how tables of numeric keys are merged into one lookup from key to asset path. The fixture
 * ships the settings and the type names, and its helpers write the JSON of lists and tables; a
 * list names tables, and a table gives its type and its keys. The main list is read first and the
 * "Later" group's list after it, either at the first lookup or when the streaming group that
 * carries it is announced as retrieved.
 */
#include "ContentTest.h"
#include "base/text/Text.h"
#include "qor/resources/displaykey/DisplayKeyExtension.h"
#include "qor/resources/streaming/StreamingManager.h"

using namespace Qor::ResourceManagement;
using namespace testing;
using Keys = Displaykey::DisplayKeyExtension;

namespace {

class DisplayKeyTest : public Testing::ContentTest {
protected:
    DisplayKeyTest() {
        // These files must exist before Start packs, so the constructor ships them. The list of
        // the group "Later" is found beside the main one, in a folder of the group's name. Types
        // count from 1: Model is 1, Icon 2 and Sound 3.
        Ship("Assets/Qor Settings/Resources/DisplayKeySettings.asset",
             Data("DisplayKeySettings", R"("manifestPath": "Assets/Keys/List.asset", "groups": ["Later"],
                                           "typeNamePath": "Assets/Keys/Types.asset")"));
        Ship("Assets/Keys/Types.asset", Data("DKTypeDef", R"("typeNames": ["Model", "Icon", "Sound"])"));
    }

    static std::string Data(const std::string& type, const std::string& fields) {
        return R"({"type": "Displaykey.)" + type + R"(", "fields": {)" + fields + "}}";
    }

    static std::string List(const std::vector<std::string>& tables) {
        // Needs at least one table, since the quotes around the joined names would turn an empty
        // list into one empty path.
        return Data("DKPathAssetList", R"("paths": [")" + Base::Join(tables, R"(", ")") + R"("])");
    }

    /// Key 7 of the table "a" stands for "a7".
    std::string ShipTable(const std::string& name, const std::string& type, const std::vector<int>& keys) {
        std::vector<std::string> values;
        for (const int key : keys)
            values.push_back(fmt::format(R"({{"key": {0}, "objPath": "{1}{0}"}})", key, name));
        const std::string fields = fmt::format(R"("type": "{}", "paths": {{"keys": [{}], "values": [{}]}})",
                                               type, fmt::join(keys, ","), Base::Join(values, ","));
        std::string path = "Assets/Keys/" + name + ".asset";
        Ship(path, Data("DisplayKeyPathAsset", fields));
        return path;
    }
};

TEST_F(DisplayKeyTest, MergesTablesByTypeWithTheMainGroupFirst) {
    Ship("Assets/Keys/List.asset",
         List({ShipTable("icon", "Icon", {1}), ShipTable("model", "Model", {1, 6, 7}),
               ShipTable("odd", "Unlisted", {9}), ShipTable("bare", "", {8})}));
    Ship("Assets/Keys/Later/List.asset", List({ShipTable("patch", "Model", {7})}));
    Start();

    // Without a type, key 1 goes to the icon table because it is listed before the model table.
    // Key 7 goes to the group's patch, which replaces model7. Key 8 is lost because its table has
    // no type.
    for (const auto& [key, path] : {std::pair{1, "icon1"}, {6, "model6"}, {7, "patch7"}, {8, ""}})
        EXPECT_EQ(Keys::ToDisplayKeyAssetPath(key), path);
    // A table of an unlisted type is filed under 0, so key 9 is found there. Types 2 and 0 have
    // tables without key 6, while type 3 has no table at all, which gives a different error.
    for (const auto& [key, type, path] :
         {std::tuple{1, 1, "model1"}, {9, 0, "odd9"}, {6, 2, ""}, {6, 0, ""}, {6, 3, ""}})
        EXPECT_EQ(Keys::ToDisplayKeyAssetPath(key, type), path);
    EXPECT_THAT(TakeErrors(), ElementsAre("Assets/Keys/bare.asset  类型错误，无法解析",
                                          "dk:8 在所有的dk表中找不到", "dk:6 在类型Icon的dk表中找不到",
                                          "dk:6 在类型0的dk表中找不到", "dk:6 没有找到类型Sound的dk表"));

    AssetManager::UnloadAll();
    AssetManager::Collect();
    EXPECT_EQ(Keys::ToDisplayKeyAssetPath(7), "patch7") << "The keys must outlast their bundles.";
}

TEST_F(DisplayKeyTest, AStreamedGroupJoinsWhenItHasBeenRetrieved) {
    Host("Assets/Keys/Later/List.asset", List({ShipTable("late", "Model", {5})}), "Chapter2");
    Start();

    // This announcement comes before the keys are first asked for and must leave them empty, as
    // must the one below with the name in lower case.
    StreamingManager::OnGroupRetrieveCompleted().Raise("Chapter2");
    EXPECT_THAT(Keys::DisplayKeyAsset(), IsEmpty());
    EXPECT_THAT(TakeErrors(), Contains("DisplayKey列表文件加载失败: Assets/Keys/List.asset"));
    StreamingManager::OnGroupRetrieveCompleted().Raise("chapter2");
    EXPECT_THAT(Keys::DisplayKeyAsset(), IsEmpty());

    for (int retrieval = 0; retrieval < 2; ++retrieval) {
        StreamingManager::OnGroupRetrieveCompleted().Raise("Chapter2");
        EXPECT_EQ(Keys::ToDisplayKeyAssetPath(5), "late5");
    }
}

TEST_F(DisplayKeyTest, ATypesFirstTableLoadedAgainAfterASweepKeepsWhatLaterTablesReplaced) {
    Host("Assets/Keys/List.asset", List({ShipTable("model", "Model", {7, 8})}), "Chapter1");
    Host("Assets/Keys/Later/List.asset", List({ShipTable("patch", "Model", {7})}), "Chapter2");
    Start();
    EXPECT_THAT(Keys::DisplayKeyAsset(), IsEmpty());
    for (const char* group : {"Chapter1", "Chapter2"})
        StreamingManager::OnGroupRetrieveCompleted().Raise(group);
    EXPECT_EQ(Keys::ToDisplayKeyAssetPath(7), "patch7");

    AssetManager::UnloadAll();
    AssetManager::Collect();
    // Reading the first table again brings back model7 along with model8. The patch was merged
    // later and must still win for key 7, though its own group is not announced again.
    StreamingManager::OnGroupRetrieveCompleted().Raise("Chapter1");
    EXPECT_EQ(Keys::ToDisplayKeyAssetPath(7), "patch7");
    EXPECT_EQ(Keys::ToDisplayKeyAssetPath(8), "model8");
}

} // namespace
