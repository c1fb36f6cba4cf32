// One rendered frame on llvmpipe (SDL's offscreen driver) at 540x960: 300 lit
// objects of five meshes moving down the road, and 40 text labels whose text
// changes every frame on a UI camera. The frame is the whole World tick plus
// waiting for the GPU to finish. Counters: draw calls per frame and heap
// allocations per frame. BM_BuildFrame is the CPU side alone. Arg 0 keeps content materials shared (batched);
// arg 1 gives every renderer its own material copy, one draw each.
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "app/RegisterBehaviours.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/art/ArtLibrary.h"
#include "platform/render/gl/GlDevice.h"
#include "platform/render/gl/RenderDevice.h"
#include "platform/render/gl/Window.h"
#include "platform/render/text/Text3D.h"
#include "platform/tween/Tweens.h"

namespace {

using namespace zel;

const char* kArt = R"({"materials": {
    "B0": {"shader": "lit", "color": "#d83a3a"}, "B1": {"shader": "lit", "color": "#3ab04a"},
    "B2": {"shader": "lit", "color": "#3a6ad8"}, "B3": {"shader": "lit", "color": "#e0c040"},
    "B4": {"shader": "lit", "texture": "Checker"}, "B5": {"shader": "lit", "color": "#c040e0"}}})";

struct Bench {
    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
    RenderModule* render = nullptr;
    std::vector<Transform*> movers;
    std::vector<Text3D*> labels;

    explicit Bench(bool ownCopies, bool gpu = true) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Log::setEcho(false, true);
        WindowOptions o;
        o.hidden = true;
        std::string err;
        window = Window::open(o, err);
        if (!window) return;
        world = std::make_unique<World>();
        // What drawing uses: the art, the tweens' offsets, then the renderer.
        ArtLibrary& art = world->addModule(std::make_unique<ArtLibrary>(ZEL_CONTENT_DIR));
        art.addDescriptions(nlohmann::json::parse(kArt), "bench", err);
        world->addModule(std::make_unique<Tweens>());
        render = gpu ? &world->addModule(std::make_unique<RenderModule>(std::make_unique<GlDevice>(), nullptr))
                     : &world->addModule(std::make_unique<RenderModule>());
        world->setResolution(540, 960, false);
        build(ownCopies);
    }

    void build(bool ownCopies) {
        GameObject& cam = world->createObject("Camera");
        cam.transform().setPosition({0, 6, -8});
        cam.transform().setLocalEulerAngles({15, 0, 0});
        cam.add<Camera>()->cullingMask = 1;
        GameObject& ui = world->createObject("UI");
        ui.transform().setPosition({500, 0, 0});
        Camera* uc = ui.add<Camera>();
        uc->orthographic = true;
        uc->orthographicSize = 8;
        uc->depth = 1;
        uc->clearMode = CameraClear::DepthOnly;
        uc->cullingMask = 2;
        world->createObject("Sun").add<Light>();
        const char* meshes[] = {"box", "sphere", "cylinder", "cone", "roundedBox"};
        for (int i = 0; i < 300; ++i) {
            GameObject& o = world->createObject("Thing");
            o.transform().setPosition({(i % 10) * 1.6 - 7.2, 0.5, (i / 10) * 3.0});
            auto* r = o.add<MeshRenderer>();
            r->mesh = meshes[i % 5];
            r->materials = {zel::PooledString(1, 'B') + static_cast<char>('0' + i % 6)};
            if (ownCopies) r->material(0).color.g = 0.5f;
            movers.push_back(&o.transform());
        }
        for (int i = 0; i < 40; ++i) {
            GameObject& o = world->createObject("Label");
            o.setLayer(1);
            o.transform().setPosition({500 + (i % 4) * 2.2 - 3.3, (i / 4) * 1.5 - 7, 10});
            auto* t = o.add<Text3D>();
            t->size = 0.5f;
            t->text = "000 m";
            labels.push_back(t);
        }
    }

    void frame(long long n) {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            Vec3 p = movers[i]->localPosition();
            p.z = p.z < -6 ? 90 : p.z - 0.2;
            movers[i]->setLocalPosition(p);
        }
        for (std::size_t i = 0; i < labels.size(); ++i) labels[i]->text = std::to_string((n + i * 7) % 1000) + " m";
        world->tick(1.0 / 60.0);
        render->device().finish();
    }
};

void BM_RenderFrame(benchmark::State& state) {
    Bench b(state.range(0) != 0);
    if (!b.render) {
        state.SkipWithError("no GL context (SDL offscreen driver)");
        return;
    }
    for (int i = 0; i < 30; ++i) b.frame(i);  // warm up: uploads, vectors sized
    long long before = zel::bench::allocationCount(), frames = 0;
    for (auto _ : state) b.frame(frames++);
    state.counters["draw_calls"] = b.render->stats().lastDrawCalls;
    state.counters["allocs_per_frame"] =
        static_cast<double>(zel::bench::allocationCount() - before) / static_cast<double>(frames);
    state.counters["objects"] = 300;
    state.counters["labels"] = 40;
}
BENCHMARK(BM_RenderFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same frame on the null device: the CPU side alone (World tick, culling,
// text layout, sorting and batching).
void BM_BuildFrame(benchmark::State& state) {
    Bench b(state.range(0) != 0, false);
    if (!b.render) {
        state.SkipWithError("no GL context (SDL offscreen driver)");
        return;
    }
    for (int i = 0; i < 30; ++i) b.frame(i);
    long long before = zel::bench::allocationCount(), frames = 0;
    for (auto _ : state) b.frame(frames++);
    state.counters["draw_calls"] = b.render->stats().lastDrawCalls;
    state.counters["allocs_per_frame"] =
        static_cast<double>(zel::bench::allocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_BuildFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
