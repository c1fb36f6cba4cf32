// The table of saved keys: one row per key, and the bike keys found by index
// name the bike of that index (saved purchases depend on it).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "menus/SavedKeys.h"

TEST(SavedKeys, EveryKeyIsListedOnceAndTheBikeKeysFollowTheirIndex) {
    std::set<std::string_view> names;
    for (const SavedKeys::Row& row : SavedKeys::kTable) EXPECT_TRUE(names.insert(row.name).second) << row.name;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SavedKeys::kBikePurchased[i]->name, "isBIKE" + std::to_string(i) + "Purchased");
}
