// The close-call "+10" drawing: a pose and an alpha computed from the time the
// message has been shown (game time, so a paused run holds it still).
#include "run_ui/CoinAwardPop.h"

#include <algorithm>

#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/text/Text3D.h"

using namespace zel;

namespace {
// Fast start, slow finish: 0 gives 0, 0.5 gives 0.75, 1 gives 1. Past 1 the curve turns back down,
// so callers keep t within 0 to 1.
float easeOut(float t) { return 1 - (1 - t) * (1 - t); }
}  // namespace

void CoinAwardPop::describe(ClassInfo<CoinAwardPop>& info) {
    FIELD(info, CoinAwardPop, popup);
    FIELD(info, CoinAwardPop, popSeconds);
    FIELD(info, CoinAwardPop, settleSeconds);
    FIELD(info, CoinAwardPop, peakScale);
    FIELD(info, CoinAwardPop, shownSeconds);
    FIELD(info, CoinAwardPop, fadeSeconds);
    FIELD(info, CoinAwardPop, drift);
    STATE(info, CoinAwardPop, age);
}

std::string CoinAwardPop::contentFault() const {
    if (!popup) return "popup: the group that shows the \"+10\"";
    if (popup.get() == &gameObject() || popup->transform().isChildOf(transform()))
        return "popup: expected outside the message (the message's own fade would fight it)";
    // These are the divisors in scaleAt, alphaAt and apply; the last condition also keeps
    // shownSeconds above 0.
    if (popSeconds <= 0 || settleSeconds <= 0 || fadeSeconds <= 0 || shownSeconds < fadeSeconds)
        return "popSeconds, settleSeconds, fadeSeconds: expected above 0, and shownSeconds at least fadeSeconds";
    return {};
}

float CoinAwardPop::scaleAt(float t) const {
    if (t < popSeconds) return 0.5f + (peakScale - 0.5f) * easeOut(t / popSeconds);
    if (t < popSeconds + settleSeconds) return peakScale + (1 - peakScale) * easeOut((t - popSeconds) / settleSeconds);
    return 1;
}

// Full strength halfway through the pop (under a tenth of a second), held,
// then faded to nothing by the moment the message hides.
float CoinAwardPop::alphaAt(float t) const {
    float in = std::clamp(t / (popSeconds * 0.5f), 0.0f, 1.0f);
    float out = std::clamp((shownSeconds - t) / fadeSeconds, 0.0f, 1.0f);
    // The lower ramp wins, so a short shownSeconds may start fading before full strength is
    // reached.
    return std::min(in, out);
}

void CoinAwardPop::onEnable() {
    GameObject* p = popup.get();
    if (!p) return;
    // Read once only: after a showing, the popup still holds its drifted, scaled pose, and reading
    // that as rest would shift it further each time.
    if (!rested_) {
        restPosition_ = p->transform().localPosition();
        restScale_ = p->transform().localScale();
        rested_ = true;
    }
    age = 0;
    p->setActive(true);
    // Posed at once, so the previous showing's last pose is not left in place until onFrame.
    apply();
}

void CoinAwardPop::onDisable() {
    // The popup lies outside the message, so it has to be hidden explicitly.
    if (GameObject* p = popup.get()) p->setActive(false);
}

void CoinAwardPop::onFrame() {
    age += static_cast<float>(world().clock().frameTime());
    apply();
}

void CoinAwardPop::apply() {
    GameObject* p = popup.get();
    if (!p) return;
    // Clamped so that the drift stops at its full length if the message outlasts shownSeconds.
    float life = std::clamp(age / shownSeconds, 0.0f, 1.0f);
    p->transform().setLocalPosition(restPosition_ + drift * static_cast<double>(easeOut(life)));
    p->transform().setLocalScale(restScale_ * static_cast<double>(scaleAt(age)));
    float a = alphaAt(age);
    p->forEachInChildren<Text3D>([a](Text3D& t) { t.color.a = a; });
}
