// Shared by the GPU tests: one hidden window on SDL's offscreen driver (its
// GL context stays current for the whole test program), a test world drawing
// through the OpenGL device, and golden-image comparison with a small
// tolerance. ZEL_UPDATE_GOLDEN=1 writes the goldens instead of comparing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/RenderModule.h"
#include "platform/render/gl/GlDevice.h"
#include "platform/render/gl/Window.h"
#include "support/TestWorld.h"

namespace zel::test {

inline Window* glWindow() {
    static std::unique_ptr<Window> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Mesa's shader-cache thread, still writing at exit, can crash
        // LeakSanitizer's tracer after a short render test; tests need no cache.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        WindowOptions o;
        o.hidden = true;
        o.width = 64;
        o.height = 64;
        std::string err;
        auto w = Window::open(o, err);
        if (!w) ADD_FAILURE() << "no GL context: " << err;
        return w;
    }();
    return window.get();
}

// A test world that draws through the GL device at the given screen size.
struct GlWorld {
    TestWorld tw;
    RenderModule* render = nullptr;
    GlWorld(int width, int height) {
        glWindow();
        auto rm = std::make_unique<RenderModule>(std::make_unique<GlDevice>(), nullptr);
        render = rm.get();
        tw->addModule(std::move(rm));
        tw->setResolution(width, height, false);
    }
    Image shot() {
        Image img;
        std::string err;
        EXPECT_TRUE(render->capture(img, err)) << err;
        return img;
    }
};

inline std::string goldenPath(const std::string& name) {
    return std::string(ZEL_CONTENT_DIR) + "/../tests/platform/render/golden/" + name + ".png";
}

// Pixels may differ a little across CPUs: at most 0.5 % of them by more than
// 8 levels in a channel, and the mean difference under one level.
inline void expectMatchesGolden(const Image& img, const std::string& name) {
    std::string path = goldenPath(name), err;
    if (const char* u = std::getenv("ZEL_UPDATE_GOLDEN"); u && *u == '1') {
        ASSERT_TRUE(img.writePng(path, err)) << err;
        return;
    }
    Image gold;
    ASSERT_TRUE(Image::readPng(path, gold, err)) << err << " (ZEL_UPDATE_GOLDEN=1 writes it)";
    ASSERT_EQ(img.width(), gold.width());
    ASSERT_EQ(img.height(), gold.height());
    long off = 0;
    double sum = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const Pixel &a = img.at(x, y), &b = gold.at(x, y);
            int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            sum += d;
            if (d > 8) ++off;
        }
    double n = static_cast<double>(img.width()) * img.height();
    EXPECT_LT(off, n * 0.005) << name << ": " << off << " pixels differ";
    EXPECT_LT(sum / n, 1.0) << name;
    if (::testing::Test::HasFailure()) {
        std::string out = std::string(::testing::TempDir()) + name + ".actual.png";
        img.writePng(out, err);
        ADD_FAILURE() << "the image drawn is in " << out;
    }
}

inline Color px(const Image& img, int x, int yFromTop) { return toColor(img.at(x, yFromTop)); }

inline bool near(const Color& a, const Color& b, float tol = 0.03f) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace zel::test
