// Vibration falls back to a log line without a gamepad that rumbles.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/device/SdlDevice.h"

using namespace zel;

TEST(RumbleVibrator, RumblesWhenItCanAndLogsOtherwise) {
    Log::clear();
    Log::setEcho(false, false);
    int asked = 0;
    bool can = true;
    RumbleVibrator v([&](int ms) {
        asked = ms;
        return can;
    });
    v.vibrate(250);
    EXPECT_EQ(asked, 250);
    EXPECT_FALSE(Log::contains("vibrate"));
    can = false;
    v.vibrate(100);
    EXPECT_TRUE(Log::contains("vibrate 100 ms"));
    Log::setEcho(true, true);
}
