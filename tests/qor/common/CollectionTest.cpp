/*
 * Pins down how the collections behave at their edges: ties, repeated keys, changes during a walk,
 * empty containers and stored forms. The first tests build each container in place and follow it
 * through a chain of changes, so their later checks depend on the earlier steps. The stored
 * dictionaries share a fixture that registers their types for reflection, which the JSON functions
 * need before they can save or load.
 */
#include "base/reflection/Registration.h"
#include "base/reflection/Serializer.h"
#include "qor/common/collections/LinkedDictionary.h"
#include "qor/common/collections/LinkedHashset.h"
#include "qor/common/collections/ModifiableDictionary.h"
#include "qor/common/collections/MultiKeyDictionary.h"
#include "qor/common/collections/PriorityQueue.h"
#include "qor/common/collections/SerializableDictionary.h"
#include "qor/common/collections/SerializabledSortedDictionary.h"

#include <gmock/gmock.h>

using namespace Base;
using namespace Qor;
using namespace testing;

namespace {

TEST(PriorityQueueTest, PopsTheGreatestWithTiesInItsOwnOrder) {
    struct Job {
        // A positive result means a higher rank, and the highest rank is popped first.
        int CompareTo(const Job& other) const { return rank - other.rank; }
        int rank;
        char name;
    };
    // Jobs are named a, b, c in the order of pushing. For "13231" the two 3s leave first as b and
    // d, then c with 2, then a and e. Ties do not keep the order of pushing in general: four equal
    // jobs leave as a, b, d, c.
    for (const auto& [ranks, order] :
         {std::pair<std::string, std::string>{"13231", "bdcae"}, {"1111", "abdc"}, {"111", "abc"}}) {
        // Starting with room for one makes the later pushes grow the queue.
        PriorityQueue<std::shared_ptr<Job>> queue(1);
        char name = 'a';
        for (const char rank : ranks)
            queue.Push(std::make_shared<Job>(rank, name++));
        std::string popped;
        while (!queue.Empty())
            popped += queue.Pop()->name;
        EXPECT_EQ(popped, order);
        EXPECT_THROW(queue.Pop(), IndexError);
    }
    // A capacity of 0 does not grow, so even the first Push throws.
    EXPECT_THROW(PriorityQueue<int>(0).Push(1), IndexError);
}

TEST(MultiKeyDictionaryTest, AFirstKeyGoesWithItsLastValueOnly) {
    MultiKeyDictionary<std::string, std::string, int> map;
    map["u"].Set("p1", 1);
    map["u"].Set("p2", 2);
    // Reading an unknown first key creates an empty entry for it.
    EXPECT_TRUE(map["read"].empty());

    int value = 9;
    EXPECT_FALSE(map.TryGetValue("u", "p3", value));
    // A failed lookup resets the output, so the earlier 9 is gone.
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(map.Remove("u", "p1"));
    EXPECT_TRUE(map.TryGetValue("u", "p2", value) && value == 2);
    // This was the last value under "u", so the first key goes with it. The failed removal below
    // leaves the empty "read" in place.
    EXPECT_TRUE(map.Remove("u", "p2"));
    EXPECT_FALSE(map.Remove("read", "p1"));
    EXPECT_THAT(map.Keys(), ElementsAre("read"));
}

TEST(LinkedCollectionTest, DictionaryPopsTheLeastRecentlyMoved) {
    LinkedDictionary<std::string, int> map;
    // The value comes first and the key second.
    map.AddLast(1, "a");
    map.AddLast(2, "b");
    EXPECT_THROW(map.AddLast(3, "a"), ArgumentError);
    const auto walk = map.begin();
    EXPECT_TRUE(map.MoveToLast("a"));
    // The iterator was taken before the move, and it refuses to advance once the order has
    // changed.
    EXPECT_THROW(std::ignore = std::next(walk), InvalidOperationError);
    EXPECT_THAT(map.PopFirstKV(), Pair("b", 2));
    EXPECT_EQ(map.Remove("a"), 1);
    // Popping from an empty dictionary gives a default pair and does not throw.
    EXPECT_THAT(map.PopFirstKV(), Pair("", 0));
}

TEST(LinkedCollectionTest, SetKeepsAnItemsFirstPlace) {
    LinkedHashset<int> set{1, 2};
    EXPECT_FALSE(set.AddFirst(2));
    // Only 3 and 4 are new, so the result is 2 and the order becomes 1, 2, 3, 4.
    EXPECT_EQ(set.AddLastRange({3, 1, 3, 4}), 2);
    EXPECT_EQ(set.PopLast(), 4);
    EXPECT_EQ(set.PopFirst(), 1);
    EXPECT_TRUE(set.MoveToFirst(3));
    // After both pops and the move the order is 3, 2, and Find returns the first match.
    EXPECT_EQ(set.Find([](int item) { return item > 1; }), 3);
    EXPECT_TRUE(set.Remove(set.First()->Value()));
    EXPECT_THAT(set, ElementsAre(2));
    EXPECT_THROW(LinkedHashset<int*>().Add(nullptr), ArgumentNullError);
}

TEST(ModifiableDictionaryTest, AWalkSurvivesEveryChange) {
    using Map = ModifiableDictionary<int, char>;
    // The walk goes from the newest entry to the oldest, so an untouched map gives "cba". Each
    // change happens right after "c" was read: an added entry is not visited, an updated one shows
    // its new value and a removed one is skipped. Removing the current entry and adding another
    // ends the walk.
    for (const auto& [change, expected] : std::vector<std::pair<void (*)(Map&), std::string>>{
             {[](Map& map) { map.Add(4, 'd'); }, "cba"},
             {[](Map& map) { map.AddOrUpdate(2, 'B'); }, "cBa"},
             {[](Map& map) { map.Remove(2); }, "ca"},
             {[](Map& map) { map.Remove(3), map.Add(4, 'd'); }, "c"},
             {[](Map& map) { map.Clear(); }, "c"}}) {
        Map map;
        for (const int key : {1, 2, 3})
            map.Add(key, static_cast<char>('a' + key - 1));
        std::string walked;
        for (const char value : map.Elements()) {
            // The map is clean at the first value and stays dirty for the rest of the walk.
            EXPECT_EQ(map.IsDirty(), !walked.empty());
            if (walked.empty())
                change(map);
            walked += value;
        }
        EXPECT_EQ(walked, expected);
    }
}

class StoredDictionaryTest : public Test {
protected:
    using Prices = SerializableDictionary<std::string, int>;
    using Levels = SerializabledSortedDictionary<int, std::string>;
    struct Shop {
        Prices prices;
        Levels levels;
    };

    StoredDictionaryTest() {
        Assembly& game = Assembly::Define("Game");
        Prices::BindFields(game.Class<Prices>("Game.Prices"));
        Levels::BindFields(game.Class<Levels>("Game.Levels"));
        // The names given here become the keys of the JSON object.
        game.Class<Shop>("Game.Shop").Field("prices", &Shop::prices).Field("levels", &Shop::levels);
    }

    // Refer makes the loader write into m_Shop itself, so a second load meets what the first one
    // left.
    void Load(std::string_view json) { FromJson(Json::Parse(json), Value::Refer(m_Shop)); }

    Shop m_Shop;
};

TEST_F(StoredDictionaryTest, SavesInInsertionOrKeyOrderAndLoadsBack) {
    Shop shop;
    shop.prices.CopyFrom(std::vector<std::pair<std::string, int>>{{"b", 1}, {"a", 2}});
    shop.levels.Add(3, "z");
    shop.levels.Add(1, "x");
    const std::string json = ToJson(Value::Refer(shop)).ToString();
    // These names are the stored format, and they differ between the two kinds; renaming one would
    // cut off data already saved.
    EXPECT_EQ(json, R"({"prices":{"m_keys":["b","a"],"m_values":[1,2]},)"
                    R"("levels":{"keys":[1,3],"values":["x","z"]}})");

    Load(json);
    EXPECT_THAT(m_Shop.prices, ElementsAre(Pair("b", 1), Pair("a", 2)));
    EXPECT_EQ(m_Shop.levels.At(3), "z");
}

TEST_F(StoredDictionaryTest, PairsMatchByKeyAndValue) {
    Prices& prices = m_Shop.prices;
    prices.Add({"a", 1});
    prices.Add("b", 2);
    std::array<Prices::Pair, 3> copy{};
    prices.CopyTo(copy, 1);
    EXPECT_THAT(copy, ElementsAre(Pair("", 0), Pair("a", 1), Pair("b", 2)));
    // Two pairs fit from index 1 of three places, but not from index 2.
    EXPECT_THROW(prices.CopyTo(copy, 2), ArgumentError);
    // The key alone is not enough here: the pair stays because its value is 1 and not 2.
    EXPECT_FALSE(prices.Remove(Prices::Pair("a", 2)));
    EXPECT_TRUE(prices.Remove(Prices::Pair("a", 1)));
    EXPECT_THAT(prices.Keys(), ElementsAre("b"));
}

TEST_F(StoredDictionaryTest, TheRootGivesAnUntypedViewOfTheLiveMap) {
    const auto view = static_cast<SerializableDictionaryBase<>&>(m_Shop.prices).Untyped();
    view->Add(Value::Of("a"), Value::Of(1));
    view->Set(Value::Of("b"), Value::Of(2));
    EXPECT_THROW(view->Add(Value::Of("a"), Value::Of(3)), ArgumentError);
    EXPECT_THROW(view->Set(Value::Of("c"), Value::Of("text")), InvalidCastError);
    EXPECT_THROW(view->Contains({}), ArgumentNullError);
    // A key of the wrong type is merely not found, while a value of the wrong type throws.
    EXPECT_FALSE(view->Get(Value::Of(1)));
    EXPECT_EQ(view->Entries().at(1).second.As<int>(), 2);
    view->Remove(Value::Of("a"));
    EXPECT_THAT(m_Shop.prices, ElementsAre(Pair("b", 2)));
}

TEST_F(StoredDictionaryTest, ObjectDataRebuildsTheMapWithItsComparison) {
    Prices prices(KeyComparison::IgnoreCase);
    prices.Add("Sword", 3);
    Prices rebuilt(Json::Parse(prices.GetObjectData().ToString()));
    // The constructor only keeps the data; the entries appear with OnDeserialization.
    EXPECT_EQ(rebuilt.Count(), 0);
    rebuilt.OnDeserialization();
    // The comparison travels with the data, otherwise only "Sword" would be found.
    EXPECT_EQ(rebuilt.At("SWORD"), 3);
    EXPECT_THROW(Prices(Json::Parse(R"({"keys": ["a"], "values": []})")).OnDeserialization(),
                 InvalidDataError);
}

TEST_F(StoredDictionaryTest, EachKindTreatsRepeatsAndMismatchesInItsOwnWay) {
    Load(R"({"prices": {"m_keys": ["a", "b", "a"], "m_values": [1, 2, 3]}})");
    Load(R"({"prices": {"m_keys": ["x", "y"], "m_values": [1]}})");
    // The repeated "a" overwrites 1 with 3 and keeps its first place. The second load has two keys
    // but one value, so it changes nothing.
    EXPECT_THAT(m_Shop.prices, ElementsAre(Pair("a", 3), Pair("b", 2)));

    Load(R"({"levels": {"keys": [3, 1, 2], "values": ["z", "x"]}})");
    // The sorted kind pairs up to the shorter list, 3 with "z" and 1 with "x", and drops the key
    // 2. A repeated key makes it throw.
    EXPECT_EQ(m_Shop.levels.Count(), 2);
    EXPECT_THROW(Load(R"({"levels": {"keys": [1, 1], "values": ["x", "y"]}})"), Error);
}

} // namespace
