// Triangle meshes: vertices (position, normal, uv, colour) and indices split
// into sub-meshes, one per material slot of a renderer. Made by the procedural
// mesh builder or filled each frame (text, filled images).
//
// Winding: cross(b - a, c - a) points along the outward normal. In this
// left-handed world that is clockwise on screen seen from outside, which is
// what the device culls with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Matrix.h"
#include "platform/render/GpuSlot.h"

namespace zel {

struct Vertex {
    float px = 0, py = 0, pz = 0;
    float nx = 0, ny = 0, nz = 0;
    float u = 0, v = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Axis-aligned box; empty until a point is added.
struct Aabb {
    Vec3 min{1, 1, 1}, max{-1, -1, -1};
    bool empty() const { return min.x > max.x; }
    Vec3 center() const { return (min + max) * 0.5; }
    Vec3 size() const { return empty() ? Vec3{} : max - min; }
    void add(const Vec3& p);
    void add(const Aabb& b);
    // The box around this one's eight corners after m.
    Aabb transformed(const Mat4& m) const;
};

struct SubMesh {
    std::uint32_t first = 0;  // first index
    std::uint32_t count = 0;  // number of indices
};

class Mesh {
public:
    explicit Mesh(std::string name = {});

    const std::string& name() const { return name_; }
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // empty: one covering every index

    std::size_t subMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh subMesh(std::size_t i) const;
    // Call after changing the data: recomputes bounds, asks for an upload.
    void changed();
    const Aabb& bounds() const { return bounds_; }
    // Starts a new sub-mesh at the current end of the indices.
    void beginSubMesh();

    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    GpuSlot& gpu() const { return gpu_; }

private:
    std::string name_;
    Aabb bounds_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    mutable GpuSlot gpu_;
};

}  // namespace zel
