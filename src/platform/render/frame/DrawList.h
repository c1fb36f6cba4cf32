// One frame's drawing, built on the CPU and the same with or without a GPU:
// for each view, what each renderer submitted, sorted (opaque by shader,
// material and mesh; transparent by queue, then far to near) and merged into
// batches. A batch is one draw call: instances of one mesh with one material,
// or the merged per-frame geometry (text, filled images) of one material.
// Positions are relative to the view's eye before they become floats.
//
// The lists are reused from frame to frame: building a frame allocates nothing
// once the scene has settled. For the null device a frame is built only as far
// as its batches: the same draw calls, without instance data.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Matrix.h"
#include "platform/render/Mesh.h"
#include "platform/render/frame/RenderView.h"

namespace zel {

class Material;
class Light;
class Transform;
class Tweens;
class World;

struct Instance {
    float model[16];  // camera-relative, column-major
    float normal[9];  // inverse transpose of the model's 3x3, column-major
};

struct LightSet {
    static constexpr int kDirectional = 2;
    static constexpr int kLocal = 4;
    float ambient[3] = {0, 0, 0};
    int directionalCount = 0;
    float dirDirection[kDirectional][3]{};  // towards where the light goes, view-independent
    float dirColor[kDirectional][3]{};
    int localCount = 0;
    float localPosition[kLocal][3]{};  // camera-relative
    float localColor[kLocal][3]{};
    float localRange[kLocal]{};
    float localDirection[kLocal][3]{};  // spot direction (zero for a point light)
    float localCosOuter[kLocal]{};      // spot cone edge; -2 for a point light
};

struct Batch {
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;  // null: a range of the frame's dynamic geometry
    SubMesh range;               // indices of the mesh, or of the dynamic index list
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

struct ViewPass {
    RenderView view;
    LightSet lights;
    std::uint32_t firstBatch = 0;
    std::uint32_t batchCount = 0;
};

struct Frame {
    int width = 0, height = 0;
    std::vector<ViewPass> passes;
    std::vector<Batch> batches;
    std::vector<Instance> instances;
    std::vector<Vertex> dynamicVertices;  // camera-relative
    std::vector<std::uint32_t> dynamicIndices;
    int drawCalls() const { return static_cast<int>(batches.size()); }
};

// What a renderer hands the frame for one view.
class DrawSink {
public:
    // A sub-mesh of a mesh, placed by a world matrix (double).
    void mesh(const Mesh& mesh, std::size_t subMesh, const Material& material, const Mat4& world);
    // Geometry made this frame, in local space, placed by a world matrix; it is
    // merged with other geometry of the same material into one draw.
    void geometry(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices,
                  const Material& material, const Mat4& world);
    const RenderView& view() const { return *view_; }
    // The world matrix a transform is drawn with (tween shake and punch included).
    Mat4 placement(const Transform& t) const;
    // The same, remembered for t until the next place(): the gather culls with
    // it, and the drawable's submit then asks for it again at no cost.
    const Mat4& place(const Transform& t);
    // Which frame build this is (one per frame, over all its views): a
    // drawable may check its settings once a build rather than once a view.
    std::uint64_t build() const { return build_; }
    // Transparent geometry sorts by queue, then this, then far to near.
    void setSortingOrder(int order) { sortingOrder_ = order; }

private:
    friend class FrameBuilder;
    struct Item {
        const Material* material;
        const Mesh* mesh;
        SubMesh range;
        std::uint32_t instance;  // into scratch instances
        float depth;             // distance along the view axis, for transparent sorting
        int sortingOrder;
        std::uint32_t order;
        // The material's and mesh's sort fields, copied when submitted so the
        // sort reads one array instead of chasing pointers.
        bool transparent;
        int queue;
        int shader;
        std::uint64_t materialId;
        std::uint64_t meshId;
    };
    void addItem(const Material& m, const Mesh* mesh, SubMesh range, const Mat4& relative);
    const RenderView* view_ = nullptr;
    Vec3 forward_;  // the view's axis, for the depth of each item
    const Tweens* tweens_ = nullptr;
    std::uint64_t build_ = 0;
    const Transform* placedFor_ = nullptr;
    Mat4 placed_;
    // Batches only (the null device draws nothing): no instance data is made.
    bool countOnly_ = false;
    int sortingOrder_ = 0;
    std::vector<Item> items_;
    std::vector<Instance> instances_;
    std::vector<Vertex>* vertices_ = nullptr;
    std::vector<std::uint32_t> indices_;  // dynamic, in submission order
};

// Builds frames: collects the lights, then for each view the drawables it sees.
class FrameBuilder {
public:
    // Called for each view with the sink to fill.
    using Gather = void (*)(void* context, const RenderView& view, DrawSink& sink);
    // tweens: whose draw offsets to add (may be null). countOnly: the frame's
    // passes and batches (so its draw calls) as always, but no instances, for
    // a device that draws nothing.
    void begin(Frame& frame, int width, int height, const Tweens* tweens = nullptr, bool countOnly = false);
    void addView(Frame& frame, const RenderView& view, const LightSet& lights, Gather gather, void* context);
    // Room for this much dynamic geometry (texts) in a frame, made ahead.
    void reserveDynamic(Frame& frame, std::size_t vertices, std::size_t indices);

    static void collectLights(World& world, const RenderView& view, LightSet& out);

private:
    void sortAndBatch(Frame& frame, ViewPass& pass);
    void sortItems(std::vector<std::uint32_t>& order) const;
    static bool drawsBefore(const DrawSink::Item& a, const DrawSink::Item& b);
    DrawSink sink_;
    // Each view's sorted order of the last frame: a scene that submits the
    // same items in the same order is sorted already, and only checked.
    std::vector<std::vector<std::uint32_t>> lastOrders_;
};

// The matrix a renderer is drawn with: its object's world pose and scale.
Mat4 worldMatrix(const Transform& t);
// m with the eye moved to the origin (double until here, floats after).
void toInstance(const Mat4& relative, Instance& out);

}  // namespace zel
