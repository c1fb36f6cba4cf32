// A texture: an RGBA8 image (row 0 at the top) with its sampling settings and
// the device's copy. Made by the procedural texture builder or by a font.
//
// A painted texture may be painted ahead on a worker thread (a device about to
// upload it starts that, so the painting overlaps its own start-up work), and
// drops its pixels once the device holds them: nothing reads them back, and a
// second device, or a new context, gets them painted again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/GpuSlot.h"
#include "platform/render/Image.h"

namespace zel {

template <class T>
class Ahead;

class Texture {
public:
    explicit Texture(Image image, std::string name = {});
    // Painted when its pixels are first asked for (a device uploading it):
    // a run that draws nothing never paints. `paint` must give width x height.
    Texture(int width, int height, std::function<Image()> paint, std::string name = {});

    const std::string& name() const { return name_; }
    const Image& image() const;
    int width() const { return width_; }
    int height() const { return height_; }
    // Starts painting on a worker thread; image() then waits for it (or paints
    // it itself if no worker has started it). Nothing for a texture already painted.
    void paintAhead() const;
    // The pixels for an upload: a painted texture hands them over and drops
    // them (image() paints them again if asked); one made from an image copies.
    Image takeImage() const;

    // Replaces the picture; the device uploads it again before it is next drawn.
    void setImage(Image image);

    bool repeat = true;  // wrap (scrolling offsets need it) or clamp to the edge
    bool smooth = true;  // linear filtering, else nearest
    bool mipmaps = true;

    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    GpuSlot& gpu() const { return gpu_; }

private:
    std::string name_;
    mutable Image image_;
    std::function<Image()> paint_;                 // kept: the pixels can be dropped and painted again
    mutable std::shared_ptr<Ahead<Image>> ahead_;  // painting on a worker
    int width_ = 0;
    int height_ = 0;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    mutable GpuSlot gpu_;
};

}  // namespace zel
