// Bullet's dynamics world behind engine types, for the physics world only:
// simulated bodies are integrated and pushed by every solid box around them;
// kinematic and position-driven bodies and static boxes push but are never
// moved. Only pairs with a simulated side (and agreeing masks) are tested.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Obb.h"

namespace zel {

class Dynamics {
public:
    // A solid box of a body, in the body object's own frame (world scale).
    struct Part {
        Vec3 center;
        Quat rotation;
        Vec3 half;
        bool operator==(const Part&) const = default;
    };
    struct Filter {
        int group = 1;
        int mask = -1;
        bool operator==(const Filter&) const = default;
        // Two colliders make a pair only when each one's group is in the other's mask.
        bool agreesWith(const Filter& o) const { return (group & o.mask) != 0 && (o.group & mask) != 0; }
    };
    struct Drive {
        Vec3 velocity, angularVelocity, gravity;
        Vec3 linearFactor{1, 1, 1}, angularFactor{1, 1, 1};
    };

    // poolSize: contact manifolds and collision algorithms kept in Bullet's
    // pools (more are allocated when a step needs them); sized to the scene,
    // so a small scene does not carry Bullet's 4096-entry defaults.
    explicit Dynamics(int poolSize = kDefaultPool);
    static constexpr int kDefaultPool = 256;
    ~Dynamics();
    Dynamics(const Dynamics&) = delete;
    Dynamics& operator=(const Dynamics&) = delete;

    // Room for body and static ids below these, and entries made ahead for
    // bodies to come, so they appear without allocating (Bullet's own
    // broadphase proxy aside).
    void reserve(int bodies, int statics);

    // Makes body `id` match these parts (rebuilt only when something changed);
    // no parts removes it.
    void setBody(int id, const std::vector<Part>& parts, bool simulated, double mass, Filter filter);
    void removeBody(int id);
    bool hasBody(int id) const;
    // A body that is not simulated moves from `from` to `to` during the next
    // step (so the solver sees its speed); `from == to` for a standing one.
    void moveKinematic(int id, const Vec3& from, const Quat& fromRot, const Vec3& to, const Quat& toRot);
    // A simulated body: teleport (when told), its velocity and constraints.
    void teleport(int id, const Vec3& position, const Quat& rotation);
    void drive(int id, const Drive& d);
    void read(int id, Vec3& position, Quat& rotation, Vec3& velocity, Vec3& angularVelocity) const;

    void setStatic(int id, const Obb& box, Filter filter);
    void removeStatic(int id);

    void step(double dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zel
