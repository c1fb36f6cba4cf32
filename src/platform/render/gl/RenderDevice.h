// Where frames go: the OpenGL device (a window or the offscreen driver) or the
// null device of headless runs, which draws nothing. Both receive a Frame of
// the same passes and batches, so draw-call counts are identical; the null
// device's frames carry no instance data (drawsFrames).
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
    // Readies what drawing `frame` needs but its textures' pixels (a GPU
    // compiles its shader variants here), while those are still being painted.
    // Shows nothing; the next draw starts afresh.
    virtual void warmUp(const Frame&) {}
    // Draws a whole frame into the device's RGBA8 target.
    virtual void draw(const Frame& frame) = 0;
    // False for a device that draws nothing: its frames are built only as far
    // as their batches.
    virtual bool drawsFrames() const { return true; }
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
    bool drawsFrames() const override { return false; }
};

}  // namespace zel
