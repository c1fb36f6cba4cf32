// The nitro gauge: loading the stock, draining while burning, drawing.
#include "ride/NitrousIndicator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "menus/BIKESelection.h"
#include "menus/SavedKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/FilledImage.h"
#include "platform/render/Material.h"
#include "platform/render/art/ArtLibrary.h"
#include "platform/render/text/Text3D.h"
#include "ride/playerBIKEControl.h"

namespace {
// Copies the saved nitro stock into the static NitrousCount when enabled, drains it each frame
// while isNitrousOn is set, and redraws the gauge from it. onFrame keeps the bike's speed factor
// raised during the burn, and UpdateNitrousDisplay puts it back to 1 once the amount is 1 or less,
// so the drawing call also ends the burn. While nitro is off onFrame does nothing, so a change to
// NitrousCount shows only after a call to UpdateNitrousDisplay.
constexpr float kNitroFactor = 1.8f;
}

void NitrousIndicator::describe(zel::ClassInfo<NitrousIndicator>& info) {
    STATIC(info, NitrousIndicator, Static);
    STATIC(info, NitrousIndicator, NitrousCount);
    STATE(info, NitrousIndicator, isNitrousOn);
    FIELD(info, NitrousIndicator, nitrousDecrementSpeed);
    FIELD(info, NitrousIndicator, progress);
    FIELD(info, NitrousIndicator, barScaler);
    FIELD(info, NitrousIndicator, countDown);
    STATE(info, NitrousIndicator, nitrusReduceSpeed);
    METHOD(info, NitrousIndicator, UpdateNitrousDisplay);
}

std::string NitrousIndicator::contentFault() const {
    if (progress.empty()) return "progress: the gauge material (its \"_Cutoff\" shows the amount)";
    if (!barScaler) return "barScaler: the gauge's filled bar";
    if (!countDown) return "countDown: the gauge's 3D text";
    return {};
}

void NitrousIndicator::onEnable() {
    NitrousCount = static_cast<float>(SavedKeys::NitrousCount.get());
    Static = this;
    progressMaterial_ = zel::ArtLibrary::of(world()).material(progress);
    UpdateNitrousDisplay();
    // Bike 0 drains five times as fast as bike 4, whose multiplier is 1.
    nitrusReduceSpeed = static_cast<float>(5 - BIKESelection::BIKEIndex);
}

void NitrousIndicator::onFrame() {
    if (!isNitrousOn) return;
    playerBIKEControl::isDoubleSpeed = kNitroFactor;
    float drained =
        NitrousCount - nitrousDecrementSpeed * static_cast<float>(world().clock().frameTime()) * nitrusReduceSpeed;
    // The clamp happens only while burning: a pickup may leave more than 100 until then.
    NitrousCount = std::clamp(drained, 0.0f, 100.0f);
    UpdateNitrousDisplay();
}

void NitrousIndicator::UpdateNitrousDisplay() {
    // The cut-off runs against the amount: 49 gives 0.5 and a half-filled bar, while 100 and 0 are
    // held at 0.01 and 0.99, so the bar is never quite full or empty.
    float c = std::clamp(1.0f - (NitrousCount + 1.0f) / 100.0f, 0.01f, 0.99f);
    if (progressMaterial_) progressMaterial_->setFloat("_Cutoff", c);
    if (zel::FilledImage* bar = barScaler.get()) bar->fillAmount = 1.0f - c;
    if (NitrousCount <= 1.0f) {
        isNitrousOn = false;
        playerBIKEControl::isDoubleSpeed = 1.0f;
    }
    std::string digits = std::to_string(static_cast<int>(std::nearbyint(NitrousCount)));  // ties to even
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    if (zel::Text3D* text = countDown.get()) text->text = digits;
}
