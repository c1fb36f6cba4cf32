// Animator: parameters, layers with transitions, channels and pose offsets.
#include "platform/render/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/art/ArtLibrary.h"

namespace zel {

// Turns parameter values into pose offsets and writes them on top of a stored rest pose. Waking
// loads the shared controller and builds lists that run parallel to its parameters, targets,
// channels and layers, so the controller's indices work on them directly. Each evaluate() clears
// the offsets, steps the layers, adds state poses and channels, and then applies the sum. Since
// the sum starts from zero, nothing builds up between frames except the totals of rate channels.
void Animator::describe(ClassInfo<Animator>& info) {
    FIELD(info, Animator, controller);
    FIELD(info, Animator, speed);
    METHOD(info, Animator, trigger);
}

// Returns a phrase saying what was expected, or an empty string when all is well. The checks go
// from the name to the parsing to the child paths, since each needs the one before it.
std::string Animator::contentFault() const {
    ArtLibrary& art = ArtLibrary::of(world());
    if (!art.animator(controller)) return "controller naming an animator of content/art (no \"" + controller + "\")";
    // Read through the library, so a template copied later finds it read.
    std::string err;
    std::shared_ptr<const AnimatorController> c = art.animatorController(controller, err);
    if (!c) return "a controller that reads (" + controller + ": " + err + ")";
    for (const std::string& path : c->targets)
        if (!path.empty() && !transform().find(path))
            return "child \"" + path + "\" that controller " + controller + " animates";
    return {};
}

bool Animator::load(std::string& err) {
    controller_ = ArtLibrary::of(world()).animatorController(controller, err);
    if (!controller_) return false;
    const AnimatorController& c = *controller_;
    values_.clear();
    values_.reserve(c.parameters.size());
    for (const AnimParameter& p : c.parameters) values_.push_back(p.value);
    targets_.clear();
    targets_.reserve(c.targets.size());
    for (const std::string& path : c.targets) {
        Transform* t = path.empty() ? &transform() : transform().find(path);
        Target tg;
        // A missing child still gets an entry, with no object, so that later target indices keep
        // matching the controller's; apply() skips it.
        if (t) {
            tg.object = &t->gameObject();
            tg.restPosition = t->localPosition();
            tg.restRotation = t->localRotation();
            tg.restScale = t->localScale();
        }
        targets_.push_back(tg);
    }
    for (const AnimChannel& ch : c.channels)
        targets_[static_cast<std::size_t>(ch.property.target)].animates[ch.property.kind] = true;
    // Poses of all states are marked up front, not just the current one's. A part moved by one
    // state is therefore written in the others too, and returns to rest when that state ends.
    for (const AnimLayer& l : c.layers)
        for (const AnimState& s : l.states)
            for (const AnimPoseValue& v : s.pose)
                targets_[static_cast<std::size_t>(v.property.target)].animates[v.property.kind] = true;
    accumulated_.assign(c.channels.size(), 0.0f);
    layers_.clear();
    layers_.reserve(c.layers.size());
    for (const AnimLayer& l : c.layers) layers_.push_back({l.defaultState, -1, 0, 0});
    return true;
}

void Animator::onWake() {
    std::string err;
    loaded_ = load(err);
    if (!loaded_) Log::errorOnce("Animator." + controller, "Animator on " + gameObject().name() + ": " + err);
}

void Animator::onLateFrame() { evaluate(world().clock().frameTime()); }

void Animator::setFloat(std::string_view name, float value) {
    // An animator whose controller failed to load also ends up with -1 here, so setting a
    // parameter on it logs once per name and changes nothing.
    int i = controller_ ? controller_->findParameter(name) : -1;
    if (i < 0) {
        Log::errorOnce("Animator.param." + std::string(name),
                       "Animator " + controller + ": no parameter \"" + std::string(name) + "\"");
        return;
    }
    values_[static_cast<std::size_t>(i)] = value;
}

float Animator::getFloat(std::string_view name) const {
    int i = controller_ ? controller_->findParameter(name) : -1;
    return i < 0 ? 0.0f : values_[static_cast<std::size_t>(i)];
}

bool Animator::holds(const AnimCondition& c) const {
    float v = values_[static_cast<std::size_t>(c.parameter)];
    switch (c.op) {
        case AnimCondition::Truthy: return v > 0.5f;
        case AnimCondition::Greater: return v > c.value;
        case AnimCondition::Less: return v < c.value;
        case AnimCondition::GreaterEqual: return v >= c.value;
        case AnimCondition::LessEqual: return v <= c.value;
        case AnimCondition::Equal: return v == c.value;
        case AnimCondition::NotEqual: return v != c.value;
    }
    return false;
}

// While a transition runs, no other can start or interrupt it. On the step that completes one, the
// new state's transitions are tested at once, and time beyond the duration is not carried over.
void Animator::stepLayer(const AnimLayer& layer, LayerRun& run, double dt) {
    if (run.next >= 0) {
        run.elapsed += static_cast<float>(dt);
        if (run.elapsed < run.duration) return;
        run.state = run.next;
        run.next = -1;
    }
    // The first match in listed order wins, so the order is the priority, and at most one
    // transition starts per step.
    for (const AnimTransition& t : layer.transitions) {
        // An any-state transition skips its own target state; otherwise a condition that stays
        // true would restart it over and over.
        bool from = t.from == run.state || (t.from < 0 && t.to != run.state);
        if (!from || !holds(t.when)) continue;
        std::size_t p = static_cast<std::size_t>(t.when.parameter);
        // Cleared at the start of the transition, not at its end. Layers share values_ and step in
        // order, so a later layer no longer sees this trigger in the same evaluate().
        if (controller_->parameters[p].trigger) values_[p] = 0;  // used up
        // Switching directly also keeps evaluate() from dividing by a zero duration.
        if (t.duration <= 0) {
            run.state = t.to;
        } else {
            run.next = t.to;
            run.elapsed = 0;
            run.duration = t.duration;
        }
        return;
    }
}

void Animator::addPose(const AnimState& s, float weight) {
    for (const AnimPoseValue& v : s.pose) {
        Vec3& off = targets_[static_cast<std::size_t>(v.property.target)].offset[v.property.kind];
        double* axes[3] = {&off.x, &off.y, &off.z};
        *axes[v.property.axis] += v.value * weight;
    }
}

void Animator::evaluate(double dt) {
    if (!loaded_) return;
    // A speed of 0 halts blends and rate channels, while plain channels still follow their
    // parameters.
    dt *= speed;
    for (Target& t : targets_) t.offset[0] = t.offset[1] = t.offset[2] = Vec3{};
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const AnimLayer& layer = controller_->layers[i];
        LayerRun& run = layers_[i];
        stepLayer(layer, run, dt);
        // At 0.05 s into a 0.2 s transition w is 0.25: a value of -60 in the next state adds -15,
        // and the state being left counts for 0.75.
        float w = run.next >= 0 ? std::clamp(run.elapsed / run.duration, 0.0f, 1.0f) : 0.0f;
        addPose(layer.states[static_cast<std::size_t>(run.state)], 1.0f - w);
        if (run.next >= 0) addPose(layer.states[static_cast<std::size_t>(run.next)], w);
    }
    for (std::size_t i = 0; i < controller_->channels.size(); ++i) {
        const AnimChannel& ch = controller_->channels[i];
        float v = values_[static_cast<std::size_t>(ch.parameter)] * ch.scale;
        // A parameter of 2 with scale 90 adds 90 over half a second. The remainder keeps the float
        // total small enough to stay precise, and as 360000 is a whole number of turns, the wrap
        // does not show on a rotation.
        if (ch.rate) v = accumulated_[i] = std::fmod(accumulated_[i] + v * static_cast<float>(dt), 360000.0f);
        Vec3& off = targets_[static_cast<std::size_t>(ch.property.target)].offset[ch.property.kind];
        double* axes[3] = {&off.x, &off.y, &off.z};
        *axes[ch.property.axis] += v;
    }
    apply();
}

void Animator::apply() {
    for (Target& t : targets_) {
        GameObject* o = t.object.get();
        if (!o) continue;
        Transform& tr = o->transform();
        if (t.animates[0]) tr.setLocalPosition(t.restPosition + t.offset[0]);
        if (t.animates[1]) tr.setLocalRotation(t.restRotation * Quat::fromEuler(t.offset[1]));
        // Scale offsets are added, not multiplied: a rest scale of 2 with an offset of 0.5 gives
        // 2.5.
        if (t.animates[2]) tr.setLocalScale(t.restScale + t.offset[2]);
    }
}

std::string Animator::currentState(int layer) const {
    // layers_ is empty until a load succeeds, so this range check also guards the use of
    // controller_ below.
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRun& r = layers_[static_cast<std::size_t>(layer)];
    // During a blend this is still the state being left; the new one is reported once the duration
    // has passed.
    return controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(r.state)].name;
}

std::string Animator::currentTransition(int layer) const {
    if (!isInTransition(layer)) return {};
    const AnimLayer& l = controller_->layers[static_cast<std::size_t>(layer)];
    const LayerRun& r = layers_[static_cast<std::size_t>(layer)];
    return l.name + "." + l.states[static_cast<std::size_t>(r.state)].name + " -> " + l.name + "." +
           l.states[static_cast<std::size_t>(r.next)].name;
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

bool Animator::play(std::string_view state, int layer) {
    if (layer < 0 || layer >= layerCount()) return false;
    const AnimLayer& l = controller_->layers[static_cast<std::size_t>(layer)];
    for (std::size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].name == state) {
            // Drops any running transition. The new pose reaches the objects at the next
            // evaluate(), and parameters, set triggers included, keep their values.
            layers_[static_cast<std::size_t>(layer)] = {static_cast<int>(i), -1, 0, 0};
            return true;
        }
    return false;
}

}  // namespace zel
