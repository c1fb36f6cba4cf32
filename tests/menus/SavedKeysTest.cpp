// The table of saved keys: one row per key, and the bike keys found by index
// name the bike of that index (saved purchases depend on it).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "menus/SavedKeys.h"
#include "platform/prefs/Prefs.h"

TEST(SavedKeys, EveryKeyIsListedOnceAndTheBikeKeysFollowTheirIndex) {
    std::set<std::string_view> names;
    for (const SavedKeys::Row& row : SavedKeys::kTable) EXPECT_TRUE(names.insert(row.name).second) << row.name;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SavedKeys::kBikePurchased[i]->name, "isBIKE" + std::to_string(i) + "Purchased");
}

// A key's read converts what an older file saved in another type, exactly;
// anything else reads as the absent value.
TEST(SavedKeys, ReadsConvertExactlyOrGiveTheAbsentValue) {
    using zel::Prefs;
    Prefs::install(nullptr);
    Prefs::setString("NitrousCount", "3");
    Prefs::setFloat("MagnetCount", 2.0f);
    Prefs::setFloat("tiltPlayTimes", 2.5f);
    Prefs::setInt("BestDistance", 812);
    Prefs::setString("number", "seven");
    EXPECT_EQ(SavedKeys::NitrousCount.get(), 3);
    EXPECT_EQ(SavedKeys::MagnetCount.get(), 2);
    EXPECT_EQ(SavedKeys::tiltPlayTimes.get(), 0);
    EXPECT_EQ(SavedKeys::BestDistance.get(), 812.0f);
    EXPECT_EQ(SavedKeys::number.get(), 0);
    EXPECT_TRUE(SavedKeys::NitrousCount.readable());
    EXPECT_FALSE(SavedKeys::number.readable());
    EXPECT_FALSE(SavedKeys::Sound.readable());  // absent
    SavedKeys::number.setDefault(4);            // an automatic write keeps the saved value
    SavedKeys::Sound.setDefault(1);
    EXPECT_EQ(Prefs::getString("number"), "seven");
    EXPECT_EQ(SavedKeys::Sound.get(), 1);
    Prefs::install(nullptr);
}
