// Plays a controller (see AnimatorController.h) on this object and its
// children: float parameters drive continuous pose channels (a lean of
// Turn x maximum lean), and each layer's state changes through transitions
// with a condition and a duration. Evaluated in onLateFrame, after the
// behaviours set their parameters in onFrame, in game time x speed.
// Only the pose parts a controller animates are written.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/BlockPool.h"
#include "platform/render/anim/AnimatorController.h"

namespace zel {

class Animator final : public Behaviour {
public:
    std::string controller;  // named in the "animators" section of content/art
    float speed = 1.0f;

    static void describe(ClassInfo<Animator>& info);
    std::string contentFault() const override;
    void onWake() override;
    void onLateFrame() override;

    // Runs the animator by dt seconds (onLateFrame calls it with the frame time).
    void evaluate(double dt);

    bool hasParameter(std::string_view name) const { return controller_ && controller_->findParameter(name) >= 0; }
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setBool(std::string_view name, bool value) { setFloat(name, value ? 1.0f : 0.0f); }
    bool getBool(std::string_view name) const { return getFloat(name) > 0.5f; }
    // A trigger stays set until a transition uses it.
    void setTrigger(std::string_view name) { setFloat(name, 1.0f); }
    void resetTrigger(std::string_view name) { setFloat(name, 0.0f); }
    void trigger(std::string name) { setTrigger(name); }  // callable from data

    int layerCount() const { return static_cast<int>(layers_.size()); }
    std::string currentState(int layer = 0) const;
    // "Base.ride -> Base.crash" while that transition runs, else empty.
    std::string currentTransition(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    // Jumps to a state at once (no transition). False if there is no such state.
    bool play(std::string_view state, int layer = 0);

private:
    struct Target {
        Ref<GameObject> object;
        Vec3 restPosition, restScale;
        Quat restRotation;
        Vec3 offset[3];  // position, rotation (Euler degrees), scale
        bool animates[3] = {false, false, false};
    };
    struct LayerRun {
        int state = 0;
        int next = -1;
        float elapsed = 0, duration = 0;
    };
    bool load(std::string& err);
    bool holds(const AnimCondition& c) const;
    void stepLayer(const AnimLayer& layer, LayerRun& run, double dt);
    void addPose(const AnimState& s, float weight);
    void apply();

    // Shared with every animator playing the same controller (read once by the
    // art library); this animator's parameter values are its own.
    std::shared_ptr<const AnimatorController> controller_;
    // Pooled (see BlockPool.h): an animator on a copied template makes them again.
    PooledList<float> values_;  // per parameter of controller_
    PooledList<Target> targets_;
    PooledList<float> accumulated_;  // per channel, for rate channels
    PooledList<LayerRun> layers_;
    bool loaded_ = false;
};

}  // namespace zel
