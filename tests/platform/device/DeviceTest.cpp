// The device pieces: the date and network overrides, popups as scripts see
// them, links (web links only) and vibration.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace zel {
namespace {

// Device and Log are shared by the whole process, so each test starts from a reset Device and an
// empty log. The error counts and log searches below rely on that.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::reset();
        Log::clear();
        Log::setEcho(false, false);
        // The raw pointer is taken before the move because Device owns the opener afterwards.
        // links_ may be read only while this opener stays installed.
        auto links = std::make_unique<RecordingLinkOpener>();
        links_ = links.get();
        Device::install(std::move(links));
    }
    void TearDown() override {
        Device::reset();
        Log::setEcho(false, true);
    }
    RecordingLinkOpener* links_ = nullptr;
};

TEST(DateText, OnlyDaysThatExistParse) {
    struct Case {
        const char* text;
        std::optional<Date> want;
    };
    // The form is strict: four, two and two digits with dashes, no sign and nothing after the day.
    // 2000 has a February 29th because 400 divides it; 1900 has none, since 100 divides it and 400
    // does not.
    const Case cases[] = {
        {"2024-02-29", Date{2024, 2, 29}},  {"2000-02-29", Date{2000, 2, 29}},
        {"1999-12-31", Date{1999, 12, 31}}, {"2023-02-29", std::nullopt},
        {"1900-02-29", std::nullopt},       {"2024-04-31", std::nullopt},
        {"2024-13-01", std::nullopt},       {"2024-00-10", std::nullopt},
        {"2024-01-00", std::nullopt},       {"2024-1-01", std::nullopt},
        {"2024-01-01x", std::nullopt},      {"2024/01/01", std::nullopt},
        {"+024-01-01", std::nullopt},       {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Date::parse(c.text), c.want);
        // Only dates that parse are written back, and they must give the same text, leading zeros
        // included.
        if (c.want) { EXPECT_EQ(c.want->toString(), c.text); }
    }
}

// Counted on the calendar: leap years add February 29th, and the last day of
// March (the day of the spring clock change in many places) is one day.
TEST(DateText, DayOfYearCountsCalendarDays) {
    struct Case {
        Date date;
        int want;
    };
    // March 1st shows the leap day: 31 + 28 + 1 = 60 in 2027, but 31 + 29 + 1 = 61 in 2024. March
    // 28th and 29th of 2027 must differ by exactly one, 87 and 88.
    const Case cases[] = {
        {{2027, 1, 1}, 1},   {{2027, 2, 28}, 59},   {{2027, 3, 1}, 60},    {{2024, 3, 1}, 61},    {{2027, 3, 28}, 87},
        {{2027, 3, 29}, 88}, {{2027, 12, 31}, 365}, {{2024, 12, 31}, 366}, {{1900, 12, 31}, 365}, {{2000, 12, 31}, 366},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString());
        EXPECT_EQ(c.date.dayOfYear(), c.want);
    }
}

TEST_F(DeviceTest, DateOverrideHoldsUntilChangedOrReset) {
    const Date system = SystemDateSource().today();
    EXPECT_EQ(Device::localDate(), system);
    Device::setLocalDate({2024, 2, 29});
    EXPECT_EQ(Device::localDate(), (Date{2024, 2, 29}));
    Device::setLocalDate({2024, 3, 1});  // a script moving to the next day
    EXPECT_EQ(Device::localDate(), (Date{2024, 3, 1}));
    Device::reset();
    EXPECT_EQ(Device::localDate(), SystemDateSource().today());
}

TEST_F(DeviceTest, NetworkOverride) {
    Device::setNetworkReachable(false);
    EXPECT_FALSE(Device::networkReachable());
    Device::setNetworkReachable(true);
    EXPECT_TRUE(Device::networkReachable());
    Device::reset();
    // Whether the test machine is online is unknown, so the result is compared with the system's
    // own answer and not with a fixed value.
    EXPECT_EQ(Device::networkReachable(), SystemNetworkStatus().reachable());
}

TEST_F(DeviceTest, PopupsAreListedUntilAnswered) {
    int message = Device::showMessage("No connection", "Try again later", "OK");
    std::vector<bool> answers;
    int dialog = Device::showDialog("Enjoying the ride?", "Rate us", "Rate", "Later", "https://example.org/rate",
                                    [&](bool yes) { answers.push_back(yes); });
    ASSERT_EQ(Device::popups().size(), 2u);
    // m and d refer into the popup list, so they are read before the first answer takes an entry
    // out of it.
    const Popup& m = Device::popups()[0];
    EXPECT_EQ(m.kind, Popup::Kind::Message);
    EXPECT_EQ(m.title, "No connection");
    EXPECT_EQ(m.text, "Try again later");
    EXPECT_EQ(m.yesLabel, "OK");
    const Popup& d = Device::popups()[1];
    EXPECT_EQ(d.kind, Popup::Kind::Dialog);
    EXPECT_EQ(d.yesLabel, "Rate");
    EXPECT_EQ(d.noLabel, "Later");
    EXPECT_EQ(d.link, "https://example.org/rate");

    EXPECT_TRUE(Device::answerPopup(message, true));
    EXPECT_FALSE(Device::answerPopup(message, true));  // already closed
    ASSERT_EQ(Device::popups().size(), 1u);
    // A yes does two things here: it runs the callback with true and opens the dialog's link.
    EXPECT_TRUE(Device::answerPopup(dialog, true));
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Exactly one link was opened, so the message answered yes before it added none.
    EXPECT_EQ(links_->opened(), std::vector<std::string>{"https://example.org/rate"});
    EXPECT_TRUE(Device::popups().empty());
}

TEST_F(DeviceTest, DialogAnsweredNoOpensNothingAndMayShowTheNext) {
    int next = 0;
    // The callback shows a new popup while the first is still being answered. Closing the first
    // must not take the new one with it.
    int first = Device::showDialog("Quit?", "", "Yes", "No", "https://example.org", [&](bool yes) {
        EXPECT_FALSE(yes);
        next = Device::showMessage("Staying", "", "OK");
    });
    EXPECT_TRUE(Device::answerPopup(first, false));
    EXPECT_TRUE(links_->opened().empty());
    ASSERT_EQ(Device::popups().size(), 1u);
    // The one popup left is known by its id: the answered dialog is gone and the one made in its
    // callback stayed.
    EXPECT_EQ(Device::popups()[0].id, next);
}

TEST_F(DeviceTest, OnlyWebLinksAreOpened) {
    // The scheme matches in either case.
    const char* good[] = {"https://example.org/a?b=c", "http://example.org", "HTTPS://Example.org"};
    // These fail for different reasons: another scheme or none, no host after the slashes, a space
    // or a line break inside, or empty text.
    const char* bad[] = {"ftp://example.org", "javascript:alert(1)",  "file:///etc/passwd", "https://",
                         "http:///path",      "https://exa mple.org", "example.org",        "",
                         "https://x.org/\n"};
    for (const char* url : good) EXPECT_TRUE(Device::openLink(url)) << url;
    EXPECT_EQ(links_->opened().size(), std::size(good));
    for (const char* url : bad) EXPECT_FALSE(Device::openLink(url)) << url;
    // The count is still that of the good links, so a refused one never reaches the opener.
    EXPECT_EQ(links_->opened().size(), std::size(good));
    // Each refusal logs one error, and the good links logged none, since SetUp cleared the log.
    EXPECT_EQ(Log::errorCount(), std::size(bad));
}

TEST_F(DeviceTest, VibrationIsRecordedOrLogged) {
    // No recorder is installed yet, so this pulse shows up only as a log line.
    Device::vibrate(40);
    EXPECT_TRUE(Log::contains("vibrate 40 ms"));
    auto rec = std::make_unique<RecordingVibrator>();
    RecordingVibrator* r = rec.get();
    Device::install(std::move(rec));
    Device::vibrate(25);
    Device::vibrate(0);  // nothing to feel
    // The 40 ms pulse came before the recorder and the zero is dropped, which leaves 25 alone.
    EXPECT_EQ(r->pulses(), std::vector<int>{25});
}

}  // namespace
}  // namespace zel
