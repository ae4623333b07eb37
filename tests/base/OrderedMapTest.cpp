/*
 * Tests a map that remembers insertion order, first with chosen keys and then against a plain
 * vector as the model. The random test applies each change to both and compares the outcome at
 * once, then compares the complete order after a move.
 */
#include "base/collections/OrderedMap.h"

#include <gtest/gtest.h>

#include <random>

using namespace Base;
using Texts = std::vector<std::string>;

TEST(OrderedMapTest, AReplacedKeyKeepsItsPlaceAndSpelling) {
    OrderedMap<std::string, int> map(KeyComparison::IgnoreCase);
    map.Add("Été", 1);
    map["b"] = 2;
    // Matches "Été" without regard to case: the value goes from 1 to 3, while the position and the
    // first spelling stay.
    map.Set("éTÉ", 3);
    EXPECT_FALSE(map.TryAdd("B", 4));
    EXPECT_THROW(map.Add("B", 4), ArgumentError);
    EXPECT_THROW(map.At("c"), KeyNotFoundError);

    // The copy must own its entries, since the original is cleared next, and must keep ignoring
    // case for the lookup of "B".
    const auto copy = map;
    map.Clear();
    EXPECT_EQ(map.Find("b"), nullptr);
    EXPECT_EQ(copy.Keys(), (Texts{"Été", "b"}));
    EXPECT_EQ(copy.Values(), (std::vector{3, 2}));
    EXPECT_EQ(copy.At("B"), 2);

    OrderedSet<std::string> exact{"b", "a", "b"};
    EXPECT_TRUE(exact.Add("B"));
    EXPECT_EQ(exact.Keys(), (Texts{"b", "a", "B"}));
}

TEST(OrderedMapTest, AgreesWithAPlainListThroughRandomChanges) {
    OrderedMap<int, std::unique_ptr<int>> map;
    std::vector<int> model;
    // A fixed seed repeats the same sequence on every run. With only 250 keys over 20,000 steps,
    // additions and removals often hit and often miss.
    std::mt19937 random(1);
    for (int step = 0; step < 20'000; ++step) {
        const int key = static_cast<int>(random() % 250);
        if (random() % 2) {
            const bool isNew = std::ranges::count(model, key) == 0;
            ASSERT_EQ(map.TryAdd(key, std::make_unique<int>(key)), isNew);
            if (isNew)
                model.push_back(key);
        } else {
            const auto taken = map.Take(key);
            // -1 stands for "absent" on both sides; it can't be mistaken for a key, as keys run
            // from 0 to 249.
            ASSERT_EQ(taken ? **taken : -1, std::erase(model, key) ? key : -1);
        }
    }
    // The entries' nodes go with them into a table that had its own.
    OrderedMap<int, std::unique_ptr<int>> moved;
    // These keys lie outside the random range, so any that outlived the assignment would show up
    // in the comparison with the model.
    for (int key = 1'000; key < 1'010; ++key)
        moved.Add(key, std::make_unique<int>(key));
    moved = std::move(map);
    map = {};
    EXPECT_EQ(moved.Keys(), model);
    for (const int key : model)
        ASSERT_EQ(**moved.Take(key), key);
    EXPECT_TRUE(moved.empty());
}
