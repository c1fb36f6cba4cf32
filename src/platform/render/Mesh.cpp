// Mesh bookkeeping and boxes.
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace zel {

// Grows and transforms axis-aligned boxes, and keeps a mesh's sub-mesh ranges, bounds and version
// in step with its public vertex and index arrays. Code filling a mesh calls beginSubMesh() before
// appending each part's indices, then changed(), which closes the last range and refits the box.
// dropData() frees both arrays if a rebuild function is set, and data() refills them without
// touching bounds, ranges or version.
void Aabb::add(const Vec3& p) {
    if (empty()) {
        min = max = p;
        return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void Aabb::add(const Aabb& b) {
    if (b.empty()) return;
    add(b.min);
    add(b.max);
}

Aabb Aabb::transformed(const Mat4& m) const {
    Aabb out;
    if (empty()) return out;
    if (m.m[0][3] == 0 && m.m[1][3] == 0 && m.m[2][3] == 0 && m.m[3][3] == 1) {
        // Affine (every world matrix): the centre moves, and each world axis
        // gathers |M| times the half sizes; the same box as the eight corners'.
        Vec3 c = center(), h = (max - min) * 0.5;
        Vec3 at{m.m[0][0] * c.x + m.m[1][0] * c.y + m.m[2][0] * c.z + m.m[3][0],
                m.m[0][1] * c.x + m.m[1][1] * c.y + m.m[2][1] * c.z + m.m[3][1],
                m.m[0][2] * c.x + m.m[1][2] * c.y + m.m[2][2] * c.z + m.m[3][2]};
        // Without abs, negative matrix entries would shrink the box: half sizes (2, 1, 1) turned
        // 90 degrees about z give (1, 2, 1).
        Vec3 e{std::abs(m.m[0][0]) * h.x + std::abs(m.m[1][0]) * h.y + std::abs(m.m[2][0]) * h.z,
               std::abs(m.m[0][1]) * h.x + std::abs(m.m[1][1]) * h.y + std::abs(m.m[2][1]) * h.z,
               std::abs(m.m[0][2]) * h.x + std::abs(m.m[1][2]) * h.y + std::abs(m.m[2][2]) * h.z};
        out.min = at - e;
        out.max = at + e;
        return out;
    }
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: 5 takes max.x, min.y and max.z.
        Vec3 c{i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
        out.add(m.transformPoint(c));
    }
    return out;
}

Mesh::Mesh(std::string name) : name_(std::move(name)), id_(nextResourceId()) {}

SubMesh Mesh::subMesh(std::size_t i) const {
    if (subMeshes.empty()) return {0, dropped_ ? droppedIndices_ : static_cast<std::uint32_t>(indices.size())};
    return i < subMeshes.size() ? subMeshes[i] : SubMesh{};
}

void Mesh::beginSubMesh() {
    auto at = static_cast<std::uint32_t>(indices.size());
    // With parts of 6 and 9 indices, the second call closes the first as {0, 6}; changed() closes
    // the last as {6, 9}.
    if (!subMeshes.empty()) subMeshes.back().count = at - subMeshes.back().first;
    subMeshes.push_back({at, 0});
}

void Mesh::changed() {
    dropped_ = false;  // the caller's data is the mesh's now
    if (!subMeshes.empty())
        subMeshes.back().count = static_cast<std::uint32_t>(indices.size()) - subMeshes.back().first;
    bounds_ = {};
    for (const Vertex& v : vertices) bounds_.add(Vec3{v.px, v.py, v.pz});
    ++version_;
}

void Mesh::dropData() const {
    if (!rebuild_ || dropped_) return;
    droppedIndices_ = static_cast<std::uint32_t>(indices.size());  // the one sub-mesh when there are none
    // Swapping with a temporary releases the memory, where clear() would keep the capacity.
    std::vector<Vertex>().swap(vertices);
    std::vector<std::uint32_t>().swap(indices);
    dropped_ = true;
}

const Mesh& Mesh::data() const {
    if (!dropped_) return *this;
    // Filled apart, so a changed() inside the rebuild alters the temporary's version and not this
    // mesh's.
    Mesh again(name_);
    rebuild_(again);
    vertices = std::move(again.vertices);
    indices = std::move(again.indices);
    dropped_ = false;
    return *this;
}

}  // namespace zel
