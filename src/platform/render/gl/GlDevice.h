// The OpenGL device: the shader kinds (compiled when the device is made, so
// before any scene's first frame), meshes and textures uploaded on first use,
// and frames drawn into an RGBA8 framebuffer of its own (EGL may hand out a
// 10-10-10-2 default one; ours keeps pixels and screenshots exact), then
// blitted to the window. On a software rasteriser, where a full-screen blit
// costs as much as drawing the sky, frames of the window's size go straight
// into the window's own framebuffer when it is RGB8 with at least 24-bit depth (its back
// buffer then serves captures). Needs the window's GL context current.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl/RenderDevice.h"

namespace zel {

class Image;
class Window;
struct Batch;
struct ViewPass;
class Material;

class GlDevice final : public RenderDevice {
public:
    // es: the context is GLES 3.0 (shaders get the ES version line).
    // window: the visible window drawn to (null: hidden or none), whose
    // framebuffer may serve directly.
    explicit GlDevice(bool es = false, const Window* window = nullptr);
    ~GlDevice() override;

    const char* name() const override { return "opengl"; }
    // False, with every compiler message, when a shader kind did not build.
    bool ready(std::string* err = nullptr) const;

    void prepare(const Mesh& mesh) override;
    void prepare(const Texture& texture) override;
    // Draws every batch of `frame` into one pixel of its target, with a stand-in
    // for each texture not uploaded yet that samples as it will (filters, wrap,
    // mipmaps, power-of-two sides): a software rasteriser builds the code of a
    // draw for exactly those, so the first real frame finds it built.
    void warmUp(const Frame& frame) override;
    void draw(const Frame& frame) override;
    bool capture(Image& out, std::string& err) const override;
    void present(int windowWidth, int windowHeight) override;
    void finish() override;
    int lastDrawCalls() const override { return drawCalls_; }

private:
    struct Impl;
    void drawPass(const Frame& frame, const ViewPass& pass);
    void drawBatch(const Frame& frame, const Batch& batch, int& programInUse);
    void bindMaterial(const Material& m, int program);
    std::unique_ptr<Impl> impl_;
    int drawCalls_ = 0;
};

// The mipmap level below `level` (each side halved, at least 1), as the device
// uploads it: each texel a linear sample at its centre, so on an even side the
// mean of the two it covers.
Image mipLevelBelow(const Image& level);

}  // namespace zel
