// The render module: scene preparation, frame building, device, GUI, present.
#include "platform/render/RenderModule.h"

#include <SDL.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Overlays.h"
#include "platform/gui/Gui.h"
#include "platform/gui/ImGuiLayer.h"
#include "platform/gui/OverlayPainter.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"
#include "platform/render/frame/Drawable.h"
#include "platform/render/gl/RenderDevice.h"
#include "platform/render/gl/Window.h"
#include "platform/render/text/Text3D.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tweens.h"

namespace zel {

// Turns the world's renderers into a frame, draws it and shows it. render() and redrawHalted()
// share one path: drawScene() collects the views, has the builder fill frame_ with gather() as its
// callback, and passes the frame to the device; finishFrame() then closes the GUI, adds the
// overlays and presents. The GUI frame must be open before finishFrame() ends it, which
// guiEvents() does for a running world and redrawHalted() does for itself. The window and the GUI
// are optional, so each use of them is guarded, while device_ is set in every case.
RenderModule::RenderModule() : RenderModule(std::make_unique<NullDevice>(), nullptr) {}

RenderModule::RenderModule(std::unique_ptr<RenderDevice> device, std::unique_ptr<Window> window)
    : device_(std::move(device)), window_(std::move(window)) {
    // A null device stands in for a missing one, so the drawing code can use device_ without a
    // check.
    if (!device_) device_ = std::make_unique<NullDevice>();
    if (window_ && !window_->gles()) {
        gui_ = std::make_unique<ImGuiLayer>(window_->sdl(), window_->context(), window_->dpiScale());
        // gui_ is created just before the listener is added, so the callback can use it without a
        // check.
        window_->addListener([this](const SDL_Event& e) { gui_->processEvent(e); });
    }
}

RenderModule* RenderModule::find(World& world) { return world.findModule<RenderModule>(); }

void RenderModule::installed(World& world) {
    world_ = &world;
    art_ = &ArtLibrary::of(world);
    art_->setPaintAhead(device_->drawsFrames());
}

RenderModule::~RenderModule() {
    // GPU copies go while the context lives: art, GUI, device, then the window.
    // (The World removes modules in reverse order, so the library is still there.)
    if (art_) art_->clear();
    gui_.reset();
    device_.reset();
    window_.reset();
}

void RenderModule::frameStart(World& world) {
    world_ = &world;
    keepWindowInStep(world);
}

void RenderModule::keepWindowInStep(World& world) {
    if (!window_) return;
    const Screen& s = world.screen();
    // The applied size starts at 0 x 0, so the first call with a real screen size reaches the
    // window; after that only a change does.
    if (s.width == appliedW_ && s.height == appliedH_ && s.fullscreen == appliedFullscreen_) return;
    window_->apply(s.width, s.height, s.fullscreen);
    appliedW_ = s.width;
    appliedH_ = s.height;
    appliedFullscreen_ = s.fullscreen;
}

void RenderModule::guiEvents(World&) {
    Gui::beginFrame(gui_ != nullptr);
    if (gui_) gui_->newFrame();
}

void RenderModule::prepareScene(World& world) { prepareWith(world, device_.get()); }

void RenderModule::prepareWith(World& world, RenderDevice* device) {
    for (Renderer* r : Renderer::all())
        if (Drawable* d = r->asDrawable(); d && &d->world() == &world && !d->isRemoved()) d->prepare(device);
}

namespace {
// Hands every texture the scene draws to the painting workers; uploads nothing.
class PaintAhead final : public RenderDevice {
public:
    const char* name() const override { return "paint-ahead"; }
    using RenderDevice::prepare;
    void prepare(const Texture& texture) override { texture.paintAhead(); }
    void draw(const Frame&) override {}
};
}  // namespace

void RenderModule::gather(void* self, const RenderView& view, DrawSink& sink) {
    auto* rm = static_cast<RenderModule*>(self);
    World& world = *rm->world_;
    ViewFrustum frustum = view.frustum();
    for (Renderer* r : Renderer::all()) {
        if (&r->world() != &world || !r->isActiveAndEnabled() || r->isRemoved()) continue;
        Drawable* d = r->asDrawable();
        if (!d || !view.seesLayer(d->gameObject().layer())) continue;
        Aabb local = d->drawBounds();
        if (local.empty()) continue;
        Mat4 m = sink.place(d->transform());
        m.m[3][0] -= view.eye.x;
        m.m[3][1] -= view.eye.y;
        m.m[3][2] -= view.eye.z;
        if (!frustum.intersects(local.transformed(m))) continue;
        sink.setSortingOrder(d->sortingOrder);
        d->submit(sink);
    }
}

void RenderModule::prepareLoaded(World& world) {
    if (world.scenes().loadsDone() == loadsSeen_) return;
    // A scene has loaded: drop what it no longer uses, then build (and upload)
    // what it does before drawing it.
    loadsSeen_ = world.scenes().loadsDone();
    art_->sweep();
    if (device_->drawsFrames()) {
        // While the workers paint the textures (handed over in sceneLoaded;
        // again here for a scene loaded before this module), the device readies
        // the rest of the first frame; the uploads then wait for the paint.
        PaintAhead ahead;
        prepareWith(world, &ahead);
        buildFrame(world);
        device_->warmUp(frame_);
    }
    prepareScene(world);
    // Every text of the scene drawn at once, each as long as its room (the
    // layouts were made just now): a panel of texts shown later, such as the
    // results, then costs its frame no allocation.
    std::size_t vertices = 0, indices = 0;
    for (Renderer* r : Renderer::all())
        if (auto* t = dynamic_cast<Text3D*>(r); t && &t->world() == &world && !t->isRemoved()) {
            vertices += t->vertexRoom();
            indices += t->indexRoom();
        }
    builder_.reserveDynamic(frame_, vertices, indices);
}

void RenderModule::sceneLoaded(World& world) {
    // A device that draws nothing uploads nothing, so the art is built inside
    // the load and the first frame after it costs what any frame does. A GL
    // device waits for its first frame: uploads belong to the drawing thread,
    // but the painting of the textures starts now, on workers.
    world_ = &world;
    if (!device_->drawsFrames()) {
        prepareLoaded(world);
    } else {
        PaintAhead ahead;
        prepareWith(world, &ahead);
    }
}

void RenderModule::render(World& world) {
    world_ = &world;
    prepareLoaded(world);
    drawScene(world);
    finishFrame(world);
}

void RenderModule::redrawHalted(World& world) {
    world_ = &world;
    Gui::beginFrame(gui_ != nullptr);
    if (gui_) gui_->newFrame();
    drawScene(world);
    finishFrame(world);
}

void RenderModule::buildFrame(World& world) {
    keepWindowInStep(world);
    const Screen& screen = world.screen();
    collectViews(world, screen, views_);
    builder_.begin(frame_, screen.width, screen.height, &Tweens::of(world), !device_->drawsFrames());
    LightSet lights;
    for (const RenderView& v : views_) {
        FrameBuilder::collectLights(world, v, lights);
        builder_.addView(frame_, v, lights, &RenderModule::gather, this);
    }
}

void RenderModule::drawScene(World& world) {
    buildFrame(world);
    device_->draw(frame_);
    stats_.lastDrawCalls = frame_.drawCalls();
    stats_.maxDrawCalls = std::max(stats_.maxDrawCalls, stats_.lastDrawCalls);
    stats_.totalDrawCalls += stats_.lastDrawCalls;
    stats_.lastViews = static_cast<int>(views_.size());
    ++stats_.framesDrawn;
}

void RenderModule::finishFrame(World& world) {
    Gui::endFrame();
    if (gui_) {
        // Overlays are painted after the game's GUI has ended but before the layer renders, so
        // they go out with the same GUI frame.
        paintOverlays(Overlays::of(world), world.screen().height);
        gui_->render();
    }
    // A minimised window skips only the present and swap; the frame was still built, drawn and
    // counted.
    if (window_ && !window_->minimised()) {
        device_->present(window_->drawableWidth(), window_->drawableHeight());
        window_->swap();
    }
}

bool RenderModule::capture(Image& out, std::string& err) const { return device_->capture(out, err); }

// Stops at the first step that fails, so err tells either why the capture failed or why the file
// was not written.
bool RenderModule::screenshot(const std::string& path, std::string& err) const {
    Image img;
    if (!capture(img, err)) return false;
    return img.writePng(path, err);
}

}  // namespace zel
