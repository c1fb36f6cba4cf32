// The renderer as a World module. Step 1 keeps the window the size the world's
// screen says (the runner pumps its events before each frame); step 7 opens the GUI frame
// before onGui and, after it, draws: every enabled camera in depth order, each
// with its clear and culling layers, the renderers it sees batched by
// material, then the GUI and the engine's overlays, then presents. A scene that has just loaded gets its
// art built and uploaded first, so its first frame never waits (headless, inside the load itself).
//
// Headless runs use the null device: frames are still built as far as their
// batches (the same draw-call counts), without instance data; nothing is drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/WorldModule.h"
#include "platform/render/art/ArtLibrary.h"
#include "platform/render/frame/DrawList.h"
#include "platform/render/frame/RenderView.h"
#include "platform/render/gl/Window.h"

namespace zel {

class Image;
class ImGuiLayer;
class RenderDevice;

struct RenderStats {
    int lastDrawCalls = 0;
    int maxDrawCalls = 0;
    long long totalDrawCalls = 0;
    long long framesDrawn = 0;
    int lastViews = 0;
};

class RenderModule final : public WorldModule {
public:
    // A headless module on the null device.
    RenderModule();
    // Draws through `device`; with a window, also its events, GUI and presenting.
    RenderModule(std::unique_ptr<RenderDevice> device, std::unique_ptr<Window> window);
    ~RenderModule() override;

    // The world's renderer, or null: it is optional (the display set-up adds it
    // to every run; tests add it only when they draw).
    static RenderModule* find(World& world);

    // Draws with the world's ArtLibrary, which must be installed before it.
    void installed(World& world) override;

    void frameStart(World& world) override;
    void guiEvents(World& world) override;
    void render(World& world) override;
    void sceneLoaded(World& world) override;

    RenderDevice& device() { return *device_; }
    Window* window() const { return window_.get(); }
    const RenderStats& stats() const { return stats_; }
    const Frame& lastFrame() const { return frame_; }

    // The last frame drawn, top row first; false (with err) headless or before the first frame.
    bool capture(Image& out, std::string& err) const;
    // The same, written as a PNG.
    bool screenshot(const std::string& path, std::string& err) const;

    // Builds (and uploads) the art of every renderer of the world now.
    void prepareScene(World& world);
    // Draws a frame while the World is halted (a full-screen overlay is up):
    // the scene as it stands, then the overlays. The runner calls it.
    void redrawHalted(World& world);

private:
    static void gather(void* self, const RenderView& view, DrawSink& sink);
    void prepareLoaded(World& world);
    void prepareWith(World& world, RenderDevice* device);
    void buildFrame(World& world);
    void drawScene(World& world);
    void finishFrame(World& world);
    void keepWindowInStep(World& world);

    ArtLibrary* art_ = nullptr;  // the world's, from installation on
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<ImGuiLayer> gui_;
    FrameBuilder builder_;
    Frame frame_;
    std::vector<RenderView> views_;
    RenderStats stats_;
    World* world_ = nullptr;
    int loadsSeen_ = -1;
    int appliedW_ = 0, appliedH_ = 0;
    bool appliedFullscreen_ = false;
};

}  // namespace zel
