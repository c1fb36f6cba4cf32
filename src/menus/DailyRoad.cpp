// The daily road: the date's seed and location, today's best, and its panel.
#include "menus/DailyRoad.h"

#include <array>

#include "menus/SavedKeys.h"
#include "menus/levelSelectionUnlock.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/Device.h"
#include "platform/render/ScreenAnchor.h"
#include "platform/render/text/Text3D.h"

using namespace zel;

namespace {
struct Place {
    std::string_view scene, label;
};
// The rotation, one a day in this order.
constexpr std::array<Place, 3> kPlaces{
    {{"SeaCity", "SEA CITY"}, {"DesertCity", "DESERT CITY"}, {"NightCity", "NIGHT CITY"}}};

// Days since 1970-01-01 on the proleptic Gregorian calendar (negative before).
std::int64_t daysSinceEpoch(Date d) {
    const std::int64_t y = d.year - (d.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (d.month + 9) % 12;  // March is 0
    const std::int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

// YYYYMMDD: the kept best's date, readable in the store.
int DailyRoad::dateKey(Date d) { return d.year * 10000 + d.month * 100 + d.day; }

namespace {
std::string_view labelOf(std::string_view scene) {
    for (const Place& p : kPlaces)
        if (p.scene == scene) return p.label;
    return scene;
}

void setText(const Ref<Text3D>& ref, const std::string& value) {
    if (Text3D* t = ref.get(); t && t->text != value) t->text = value;
}
}  // namespace

void DailyRoad::describe(ClassInfo<DailyRoad>& info) {
    STATIC(info, DailyRoad, riding);
    STATIC(info, DailyRoad, roadSeed);
    STATIC(info, DailyRoad, roadLocation);
    FIELD(info, DailyRoad, titleText);
    FIELD(info, DailyRoad, locationText);
    FIELD(info, DailyRoad, bestText);
    FIELD(info, DailyRoad, onlyAfterDailyRun);
    FIELD(info, DailyRoad, panelAnchor);
    FIELD(info, DailyRoad, panelReach);
}

std::string DailyRoad::contentFault() const {
    if (!titleText || !locationText || !bestText) return "titleText, locationText, bestText: expected three 3D texts";
    return {};
}

// The date's number mixed by splitmix64's finaliser: neighbouring days get
// unrelated roads, and no day's seed is 0.
std::uint64_t DailyRoad::seedFor(Date date) {
    std::uint64_t z = static_cast<std::uint64_t>(daysSinceEpoch(date)) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return z != 0 ? z : 1;
}

std::string_view DailyRoad::locationOfTheDay(Date date) {
    const std::int64_t days = daysSinceEpoch(date);
    const std::int64_t n = static_cast<std::int64_t>(kPlaces.size());
    return kPlaces[static_cast<std::size_t>(((days % n) + n) % n)].scene;
}

std::string_view DailyRoad::locationFor(Date date) {
    const std::string_view day = locationOfTheDay(date);
    for (LockedLocation l : {LockedLocation::Desert, LockedLocation::NightCity}) {
        const LockedLocationRow& row = lockedLocationRow(l);
        if (day == row.location && row.key->get() == 0) return kPlaces[0].scene;
    }
    return day;
}

float DailyRoad::bestOf(Date date) {
    return SavedKeys::DailyRoadDate.get() == dateKey(date) ? SavedKeys::DailyRoadBest.get() : 0.0f;
}

std::string DailyRoad::start() {
    riding = true;
    roadDate_ = Device::localDate();
    roadSeed = std::to_string(seedFor(roadDate_));
    roadLocation = std::string(locationFor(roadDate_));
    Log::debug("DailyRoad: " + roadDate_.toString() + " on " + roadLocation + ", seed " + roadSeed);
    return roadLocation;
}

void DailyRoad::stop() { riding = false; }

void DailyRoad::seedTheRun() {
    if (riding) Random::seed(seedFor(roadDate_));
}

// The best is the road's: a run begun before midnight counts for the day it began.
void DailyRoad::recordRun(float distance) {
    if (!riding) return;
    const int key = dateKey(roadDate_);
    if (SavedKeys::DailyRoadDate.get() != key) {
        SavedKeys::DailyRoadDate.set(key);
        SavedKeys::DailyRoadBest.set(distance);
    } else if (SavedKeys::DailyRoadBest.get() < distance) {
        SavedKeys::DailyRoadBest.set(distance);
    }
}

void DailyRoad::onEnable() {
    // Deactivating here ends this enable pass for the panel's own subtree only.
    if (onlyAfterDailyRun && !riding) return gameObject().setActive(false);
    shown_ = {};
    // Only with the panel shown: after an ordinary run the results keep their own reach.
    if (ScreenAnchor* a = panelAnchor.get(); a && a->reach.y < panelReach) {
        a->reach.y = panelReach;
        a->apply();
    }
    refresh();
}

// Every frame, so a best saved after the panel opened, or a date changed while
// the menu is up, shows at once; the texts are only built when one changes.
void DailyRoad::onFrame() { refresh(); }

void DailyRoad::refresh() {
    // The results show the road just ridden; the location menu shows today's.
    const Date date = onlyAfterDailyRun ? roadDate_ : Device::localDate();
    const std::string_view day = locationOfTheDay(date);
    const std::string_view road = locationFor(date);
    const Shown now{dateKey(date), road.data(), bestOf(date)};
    if (now == shown_) return;  // nothing changed: no text is built
    shown_ = now;
    setText(titleText, "DAILY ROAD  " + date.toString());
    setText(locationText, day == road ? "TODAY: " + std::string(labelOf(road))
                                      : std::string(labelOf(day)) + " LOCKED: " + std::string(labelOf(road)));
    setText(bestText, "TODAY'S BEST " + std::to_string(static_cast<long>(bestOf(date) + 0.5f)) + " m");
}
