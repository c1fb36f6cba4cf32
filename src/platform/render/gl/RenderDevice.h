// Where frames go: the OpenGL device (a window or the offscreen driver) or the
// null device of headless runs, which draws nothing. Both receive the same
// Frame, so draw-call counts and everything before the GPU are identical.
#pragma once

#include <string>

namespace zel {

struct Frame;
class Image;
class Mesh;
class Texture;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual const char* name() const = 0;
    // Uploads ahead of the first frame that draws them.
    virtual void prepare(const Mesh&) {}
    virtual void prepare(const Texture&) {}
    // Draws a whole frame into the device's RGBA8 target.
    virtual void draw(const Frame& frame) = 0;
    // The last frame drawn, top row first. False (with err) when there is none.
    virtual bool capture(Image& out, std::string& err) const;
    // Shows the frame (blit to the window and swap).
    virtual void present(int windowWidth, int windowHeight) {
        (void)windowWidth;
        (void)windowHeight;
    }
    // Waits until the GPU has finished the frames drawn so far (benchmarks).
    virtual void finish() {}
    // Draw calls the device issued for the last frame (its own count).
    virtual int lastDrawCalls() const { return 0; }
};

class NullDevice final : public RenderDevice {
public:
    const char* name() const override { return "null"; }
    void draw(const Frame&) override {}
};

}  // namespace zel
