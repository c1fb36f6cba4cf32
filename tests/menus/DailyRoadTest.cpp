// The daily road's date functions and today's best. The locations of the table
// were counted on another calendar (days since 1970-01-01, modulo 3); the seed
// of 2027-01-05 is the one the daily-road scenarios ride, pinned so a change
// of the mixing (which would give every player another road) is seen.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "menus/DailyRoad.h"
#include "menus/SavedKeys.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

using zel::Date;

TEST(DailyRoad, TheLocationRotatesByTheCalendarDay) {
    struct Row {
        Date date;
        std::string_view location;
    };
    const Row rows[] = {
        {{1970, 1, 1}, "SeaCity"},    {{1969, 12, 31}, "NightCity"}, {{1600, 1, 1}, "DesertCity"},
        {{2000, 3, 1}, "DesertCity"}, {{2024, 2, 28}, "NightCity"},  {{2024, 2, 29}, "SeaCity"},
        {{2024, 3, 1}, "DesertCity"}, {{2100, 2, 28}, "NightCity"},  {{2100, 3, 1}, "SeaCity"},
        {{2027, 1, 4}, "NightCity"},  {{2027, 1, 5}, "SeaCity"},     {{2027, 1, 6}, "DesertCity"},
        {{2027, 12, 31}, "SeaCity"},  {{2028, 1, 1}, "DesertCity"},
    };
    for (const Row& r : rows) EXPECT_EQ(DailyRoad::locationOfTheDay(r.date), r.location) << r.date.toString();
}

TEST(DailyRoad, TheSeedIsTheDatesAndEveryDayHasItsOwn) {
    EXPECT_EQ(DailyRoad::seedFor({2027, 1, 5}), 1855416466455738718ULL);
    EXPECT_EQ(DailyRoad::seedFor({2027, 1, 5}), DailyRoad::seedFor(Date{2027, 1, 5}));
    // Four years of days, a leap day among them: no two share a road.
    std::set<std::uint64_t> seeds;
    Date d{2024, 1, 1};
    int days = 0;
    for (int y = 2024; y < 2028; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int day = 1; day <= 31; ++day)
                if (auto date = Date::parse(Date{y, m, day}.toString())) {
                    d = *date;
                    EXPECT_NE(DailyRoad::seedFor(d), 0u);
                    seeds.insert(DailyRoad::seedFor(d));
                    ++days;
                }
    EXPECT_EQ(days, 366 + 365 * 3);
    EXPECT_EQ(seeds.size(), static_cast<std::size_t>(days));
}

// The day's location gives way to the seaside while it is locked for the player.
TEST(DailyRoad, ALockedLocationOfTheDayGivesWayToTheSeaside) {
    zel::Prefs::install(nullptr);
    EXPECT_EQ(DailyRoad::locationFor({2027, 1, 6}), "SeaCity");  // the desert's day
    EXPECT_EQ(DailyRoad::locationFor({2027, 1, 4}), "SeaCity");  // the night city's day
    SavedKeys::DesertUnlocked.set(1);
    EXPECT_EQ(DailyRoad::locationFor({2027, 1, 6}), "DesertCity");
    EXPECT_EQ(DailyRoad::locationFor({2027, 1, 4}), "SeaCity");
    SavedKeys::NightCityUnlocked.set(1);
    EXPECT_EQ(DailyRoad::locationFor({2027, 1, 4}), "NightCity");
    zel::Prefs::install(nullptr);
}

// Today's best: the longest daily run of the road's date, 0 for any other
// date, started afresh by a run of a new date; ordinary runs leave it alone.
TEST(DailyRoad, TodaysBestKeepsTheLongestAndANewDateStartsAfresh) {
    zel::Prefs::install(nullptr);
    zel::Device::setLocalDate({2027, 1, 5});
    DailyRoad::stop();
    DailyRoad::recordRun(500.0f);  // not a daily run
    EXPECT_FALSE(SavedKeys::DailyRoadBest.has());
    DailyRoad::start();
    DailyRoad::recordRun(71.0f);
    DailyRoad::recordRun(43.0f);
    EXPECT_EQ(DailyRoad::bestOf({2027, 1, 5}), 71.0f);
    EXPECT_EQ(DailyRoad::bestOf({2027, 1, 6}), 0.0f);
    EXPECT_EQ(DailyRoad::bestOf({2028, 1, 5}), 0.0f);
    zel::Device::setLocalDate({2027, 1, 6});
    DailyRoad::start();
    DailyRoad::recordRun(12.0f);
    EXPECT_EQ(DailyRoad::bestOf({2027, 1, 6}), 12.0f);
    EXPECT_EQ(DailyRoad::bestOf({2027, 1, 5}), 0.0f);
    EXPECT_EQ(SavedKeys::DailyRoadDate.get(), 20270106);
    EXPECT_FALSE(SavedKeys::BestDistance.has());  // kept apart from the best distance
    DailyRoad::stop();
    zel::Prefs::install(nullptr);
}
