// Mesh bookkeeping and boxes.
#include "platform/render/Mesh.h"

#include <algorithm>

namespace zel {

void Aabb::add(const Vec3& p) {
    // The empty box is inverted (min 1, max -1), so the first point must replace it; merging (5,
    // 5, 5) would leave min at 1.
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
    // The bits of i choose min or max per axis: i = 5 gives max.x, min.y, max.z.
    for (int i = 0; i < 8; ++i) {
        Vec3 c{i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
        out.add(m.transformPoint(c));
    }
    return out;
}

Mesh::Mesh(std::string name) : name_(std::move(name)), id_(nextResourceId()) {}

SubMesh Mesh::subMesh(std::size_t i) const {
    if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
    return i < subMeshes.size() ? subMeshes[i] : SubMesh{};
}

void Mesh::beginSubMesh() {
    auto at = static_cast<std::uint32_t>(indices.size());
    // Closes the previous sub-mesh where the new one starts; the new count stays 0 until the next
    // beginSubMesh() or changed() fills it in.
    if (!subMeshes.empty()) subMeshes.back().count = at - subMeshes.back().first;
    subMeshes.push_back({at, 0});
}

void Mesh::changed() {
    if (!subMeshes.empty())
        subMeshes.back().count = static_cast<std::uint32_t>(indices.size()) - subMeshes.back().first;
    bounds_ = {};
    for (const Vertex& v : vertices) bounds_.add(Vec3{v.px, v.py, v.pz});
    // A higher version marks the data as newer than an earlier upload.
    ++version_;
}

}  // namespace zel
