// Triangle meshes: vertices (position, normal, uv, colour) and indices split
// into sub-meshes, one per material slot of a renderer. Made by the procedural
// mesh builder.
//
// A mesh that can be built again (the art library's, from their descriptions)
// drops its vertices and indices once a device holds them; its bounds and
// sub-meshes stay. data() builds them again for the next device that asks.
//
// Winding: cross(b - a, c - a) points along the outward normal. In this
// left-handed world that is clockwise on screen seen from outside, which is
// what the device culls with.
#pragma once

#include <cstdint>
#include <functional>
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
    // Mutable: dropped after an upload and built again by data() (see above).
    mutable std::vector<Vertex> vertices;
    mutable std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // empty: one covering every index

    std::size_t subMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh subMesh(std::size_t i) const;
    // Call after changing the data: recomputes bounds, asks for an upload.
    void changed();
    const Aabb& bounds() const { return bounds_; }
    // Starts a new sub-mesh at the current end of the indices.
    void beginSubMesh();

    // How to fill an empty mesh with this one's data again (the same vertices
    // and indices, in the same order). With it, dropData() may drop them.
    void setRebuild(std::function<void(Mesh&)> rebuild) { rebuild_ = std::move(rebuild); }
    // A device has uploaded the mesh: a mesh that can be built again lets its
    // vertices and indices go. Nothing for one that cannot.
    void dropData() const;
    bool dataDropped() const { return dropped_; }
    // The mesh itself, its vertices and indices built again first if they were dropped.
    const Mesh& data() const;

    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    GpuSlot& gpu() const { return gpu_; }

private:
    std::string name_;
    Aabb bounds_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    mutable GpuSlot gpu_;
    std::function<void(Mesh&)> rebuild_;
    mutable bool dropped_ = false;
    mutable std::uint32_t droppedIndices_ = 0;
};

}  // namespace zel
