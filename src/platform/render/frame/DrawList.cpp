// Frame building: submissions, lights, sorting and batching.
#include "platform/render/frame/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/tween/Tweens.h"

namespace zel {

namespace {
// Marks an item without an entry in instances_: dynamic geometry, and meshes while only counting.
constexpr std::uint32_t kNoInstance = 0xFFFFFFFFu;

// Moves the matrix so that the eye is the origin. This comes before toInstance narrows to float,
// so large coordinates cancel first: an object at 100000.25 seen from 100000 is stored as 0.25,
// whereas a float near 100000 has steps of about 0.008.
Mat4 relativeTo(const Mat4& world, const Vec3& eye) {
    Mat4 r = world;
    r.m[3][0] -= eye.x;
    r.m[3][1] -= eye.y;
    r.m[3][2] -= eye.z;
    return r;
}

bool transparent(const Material& m) { return m.shader == ShaderKind::Transparent; }
}  // namespace

Mat4 worldMatrix(const Transform& t) { return t.worldMatrix(); }

// Fills both matrices column by column, so model[12..14] is the translation; geometry() reads them
// by the same layout.
void toInstance(const Mat4& m, Instance& out) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out.model[c * 4 + r] = static_cast<float>(m.m[c][r]);
    // Inverse transpose of the 3x3 part = its cofactor matrix over the determinant.
    auto a = [&](int r, int c) { return m.m[c][r]; };
    double cof[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Taking the indices cyclically builds the cofactor's sign in. For r = 0, c = 1 this
            // is a(1,2) * a(2,0) - a(1,0) * a(2,2), already the negated minor.
            int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    double det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
    // A matrix flattened to zero volume has no inverse; its normals become zero rather than
    // infinite.
    double inv = std::abs(det) > 1e-30 ? 1.0 / det : 0.0;
    // A scale of (2, 1, 1) gives (0.5, 1, 1), which keeps normals square to stretched surfaces.
    // They do not stay unit length: a uniform scale of 2 halves them.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out.normal[c * 3 + r] = static_cast<float>(cof[r][c] * inv);
}

// --- submissions ------------------------------------------------------------------

Mat4 DrawSink::placement(const Transform& t) const {
    // The cached matrix serves only the transform last given to place(), compared by address; any
    // other is worked out afresh, with tween offsets if there are any.
    if (&t == placedFor_) return placed_;
    return tweens_ && tweens_->hasDrawOffsets() ? tweens_->drawMatrix(t) : worldMatrix(t);
}

const Mat4& DrawSink::place(const Transform& t) {
    // Cleared first, or placement() would hand back the old cached matrix when the same transform
    // is placed again. The returned reference changes with the next call.
    placedFor_ = nullptr;
    placed_ = placement(t);
    placedFor_ = &t;
    return placed_;
}

void DrawSink::addItem(const Material& mat, const Mesh* mesh, SubMesh range, const Mat4& rel) {
    const Vec3& fwd = forward_;
    Vec3 at{rel.m[3][0], rel.m[3][1], rel.m[3][2]};
    std::uint32_t inst = kNoInstance;
    if (mesh && !countOnly_) {
        inst = static_cast<std::uint32_t>(instances_.size());
        instances_.emplace_back();
        toInstance(rel, instances_.back());
    }
    // Depth is the distance along the view direction, as rel is already relative to the eye. The
    // item's position in items_ is its submission order, which later breaks ties. Material and
    // mesh are kept as pointers, which the frame's batches take over, so both must outlive the
    // frame's use.
    items_.push_back({&mat, mesh, range, inst, static_cast<float>(dot(at, fwd)), sortingOrder_,
                      static_cast<std::uint32_t>(items_.size()), transparent(mat), mat.renderQueue,
                      static_cast<int>(mat.shader), mat.id(), mesh ? mesh->id() : 0});
}

void DrawSink::mesh(const Mesh& m, std::size_t subMesh, const Material& material, const Mat4& world) {
    SubMesh range = m.subMesh(subMesh);
    if (range.count == 0) return;
    addItem(material, &m, range, relativeTo(world, view_->eye));
}

void DrawSink::geometry(const std::vector<Vertex>& verts, const std::vector<std::uint32_t>& idx,
                        const Material& material, const Mat4& world) {
    // Nothing is queued for empty input, so the bounding box below always has a point.
    if (verts.empty() || idx.empty()) return;
    Mat4 rel = relativeTo(world, view_->eye);
    Instance tf;
    toInstance(rel, tf);
    auto base = static_cast<std::uint32_t>(vertices_->size());
    for (const Vertex& v : verts) {
        // Vertices are transformed here because dynamic items carry no instance matrix; that is
        // what lets items with different transforms share one batch.
        Vertex o = v;
        const float* M = tf.model;
        const float* N = tf.normal;
        o.px = M[0] * v.px + M[4] * v.py + M[8] * v.pz + M[12];
        o.py = M[1] * v.px + M[5] * v.py + M[9] * v.pz + M[13];
        o.pz = M[2] * v.px + M[6] * v.py + M[10] * v.pz + M[14];
        o.nx = N[0] * v.nx + N[3] * v.ny + N[6] * v.nz;
        o.ny = N[1] * v.nx + N[4] * v.ny + N[7] * v.nz;
        o.nz = N[2] * v.nx + N[5] * v.ny + N[8] * v.nz;
        vertices_->push_back(o);
    }
    // The range points into the sink's own index buffer, not the frame's; sortAndBatch copies it
    // over in draw order. The values are offset to the frame's shared vertices: with 100 already
    // there, 0, 1, 2 become 100, 101, 102.
    SubMesh range{static_cast<std::uint32_t>(indices_.size()), static_cast<std::uint32_t>(idx.size())};
    for (std::uint32_t i : idx) indices_.push_back(base + i);
    // Sort dynamic geometry by where its box centre sits, not the object origin.
    Aabb box;
    for (std::size_t i = base; i < vertices_->size(); ++i)
        box.add(Vec3{(*vertices_)[i].px, (*vertices_)[i].py, (*vertices_)[i].pz});
    Mat4 at = Mat4::translation(box.center());
    addItem(material, nullptr, range, at);
}

// --- frames -------------------------------------------------------------------------

void FrameBuilder::begin(Frame& frame, int width, int height, const Tweens* tweens, bool countOnly) {
    // Call this once per frame before any addView: passes, batches and dynamic data then pile up
    // over the views, and only this empties them.
    sink_.tweens_ = tweens;
    sink_.countOnly_ = countOnly;
    ++sink_.build_;
    frame.width = width;
    frame.height = height;
    frame.passes.clear();
    frame.batches.clear();
    frame.instances.clear();
    frame.dynamicVertices.clear();
    frame.dynamicIndices.clear();
}

void FrameBuilder::reserveDynamic(Frame& frame, std::size_t vertices, std::size_t indices) {
    frame.dynamicVertices.reserve(vertices);
    frame.dynamicIndices.reserve(indices);
    // Indices are stored twice, first in the sink as submitted and then in the frame as sorted, so
    // both buffers get room.
    sink_.indices_.reserve(indices);
}

void FrameBuilder::addView(Frame& frame, const RenderView& view, const LightSet& lights, Gather gather, void* context) {
    // The sink keeps a pointer to the caller's view, good only while this call runs; gather must
    // not hold on to the sink for later use.
    sink_.view_ = &view;
    sink_.forward_ = view.rotation * Vec3::forward();
    sink_.items_.clear();
    sink_.instances_.clear();
    sink_.indices_.clear();
    sink_.sortingOrder_ = 0;
    sink_.placedFor_ = nullptr;
    sink_.vertices_ = &frame.dynamicVertices;
    gather(context, view, sink_);
    // The pass is added after gather but before batching, so firstBatch marks where its batches
    // begin; sortAndBatch fills in the count.
    frame.passes.push_back({view, lights, static_cast<std::uint32_t>(frame.batches.size()), 0});
    sortAndBatch(frame, frame.passes.back());
}

// Opaque first (by shader, material, mesh and range, so batches merge);
// transparent after, by queue, sorting order, then far to near.
bool FrameBuilder::drawsBefore(const DrawSink::Item& a, const DrawSink::Item& b) {
    // True only when a is opaque and b is not, which puts every opaque item first whatever its
    // queue.
    if (a.transparent != b.transparent) return b.transparent;
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.transparent) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    }
    if (a.shader != b.shader) return a.shader < b.shader;
    if (a.materialId != b.materialId) return a.materialId < b.materialId;
    if (a.meshId != b.meshId) return a.meshId < b.meshId;
    if (a.range.first != b.range.first) return a.range.first < b.range.first;
    return a.order < b.order;
}

// order holds indices into items_, left from this view's last sort. An equal size means they are
// still a permutation of 0 to n - 1, so none is out of range, and if the sequence still holds the
// sort is skipped.
void FrameBuilder::sortItems(std::vector<std::uint32_t>& order) const {
    const auto& items = sink_.items_;
    auto before = [&](std::uint32_t ia, std::uint32_t ib) { return drawsBefore(items[ia], items[ib]); };
    // The order is total (submission order breaks ties), so starting from last
    // frame's order gives the same result as starting from scratch.
    if (order.size() == items.size() && std::is_sorted(order.begin(), order.end(), before)) return;
    order.resize(items.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), before);
}

void FrameBuilder::sortAndBatch(Frame& frame, ViewPass& pass) {
    const auto& items = sink_.items_;
    // The pass's position picks its saved order, so pass must be the element inside frame.passes,
    // not a copy.
    auto view = static_cast<std::size_t>(&pass - frame.passes.data());
    if (lastOrders_.size() <= view) lastOrders_.resize(view + 1);
    std::vector<std::uint32_t>& order = lastOrders_[view];
    sortItems(order);
    for (std::uint32_t i : order) {
        const DrawSink::Item& it = items[i];
        // Looks no further back than this pass's first batch, so views never share one.
        Batch* last = frame.batches.size() > pass.firstBatch ? &frame.batches.back() : nullptr;
        // Only neighbours in sorted order merge, which keeps transparent items in sequence.
        // Dynamic items need just the same material, as their indices are joined; meshes must also
        // share the exact range.
        bool merge = last && last->material == it.material && last->mesh == it.mesh &&
                     (it.mesh ? last->range.first == it.range.first && last->range.count == it.range.count : true);
        if (!merge) {
            Batch b;
            b.material = it.material;
            b.mesh = it.mesh;
            b.firstInstance = static_cast<std::uint32_t>(frame.instances.size());
            b.range = it.mesh ? it.range : SubMesh{static_cast<std::uint32_t>(frame.dynamicIndices.size()), 0};
            frame.batches.push_back(b);
            // Taken again because push_back may have moved the batches.
            last = &frame.batches.back();
        }
        if (it.mesh) {
            // While only counting, no matrix was stored, but instanceCount still rises, so batch
            // figures match a real build.
            if (it.instance != kNoInstance) frame.instances.push_back(sink_.instances_[it.instance]);
            ++last->instanceCount;
        } else {
            // Appending in draw order keeps a batch's indices in one run: two quads of 6 indices
            // make a range of 12, drawn as a single instance.
            frame.dynamicIndices.insert(frame.dynamicIndices.end(), sink_.indices_.begin() + it.range.first,
                                        sink_.indices_.begin() + it.range.first + it.range.count);
            last->range.count += it.range.count;
            last->instanceCount = 1;
        }
    }
    pass.batchCount = static_cast<std::uint32_t>(frame.batches.size()) - pass.firstBatch;
}

// --- lights ---------------------------------------------------------------------------

namespace {

void copy3(float* out, const Vec3& v) {
    out[0] = static_cast<float>(v.x);
    out[1] = static_cast<float>(v.y);
    out[2] = static_cast<float>(v.z);
}

// Keeps the kLocal point and spot lights nearest the eye.
void addLocal(LightSet& out, double* dist, const Light& l, const Vec3& eye, const float* color) {
    const Transform& t = l.transform();
    Vec3 rel = t.position() - eye;
    double d = rel.length();
    int slot = out.localCount < LightSet::kLocal ? out.localCount++ : -1;
    if (slot < 0) {
        // Reached only when every slot is filled, so all of dist has been written. The farthest
        // light gives way to a nearer one: with 2, 9 and 5 held, a light at 4 replaces the 9, and
        // one at 9 is dropped.
        slot = static_cast<int>(std::max_element(dist, dist + LightSet::kLocal) - dist);
        if (dist[slot] <= d) return;
    }
    dist[slot] = d;
    bool spot = l.type == LightType::Spot;
    copy3(out.localPosition[slot], rel);
    std::copy(color, color + 3, out.localColor[slot]);
    copy3(out.localDirection[slot], spot ? t.forward() : Vec3{});
    out.localRange[slot] = l.range;
    // spotAngle is the full cone, so 60 degrees stores cos 30 = 0.866. A point light's -2 is below
    // every cosine, so no direction lies outside it.
    out.localCosOuter[slot] = spot ? static_cast<float>(std::cos(l.spotAngle * 0.5 * kDegToRad)) : -2.0f;
}

// A scene without lights still shows its shapes: soft ambient and a sun from above and behind.
void defaultLights(LightSet& out) {
    out.ambient[0] = out.ambient[1] = out.ambient[2] = 0.45f;
    out.directionalCount = 1;
    copy3(out.dirDirection[0], Vec3{0.3, -0.8, 0.5}.normalized());
    out.dirColor[0][0] = out.dirColor[0][1] = out.dirColor[0][2] = 0.7f;
}

}  // namespace

void FrameBuilder::collectLights(World& world, const RenderView& view, LightSet& out) {
    out = LightSet{};
    bool any = false;
    double localDist[LightSet::kLocal];
    for (Light* l : Light::all()) {
        if (&l->world() != &world || !l->isActiveAndEnabled() || l->isRemoved()) continue;
        // Set before the limits and for every type, so a lone ambient light, or one of zero
        // intensity, already keeps the default lights away.
        any = true;
        float k = l->intensity;
        float col[3] = {l->color.r * k, l->color.g * k, l->color.b * k};
        if (l->type == LightType::Ambient) {
            for (int i = 0; i < 3; ++i) out.ambient[i] += col[i];
        } else if (l->type == LightType::Directional) {
            // Directional lights past the limit are skipped in list order, while ambient ones add
            // up without limit.
            if (out.directionalCount == LightSet::kDirectional) continue;
            int n = out.directionalCount++;
            copy3(out.dirDirection[n], l->transform().forward());
            std::copy(col, col + 3, out.dirColor[n]);
        } else {
            addLocal(out, localDist, *l, view.eye, col);
        }
    }
    if (!any) defaultLights(out);
}

}  // namespace zel
