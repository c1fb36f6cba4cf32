// A texture: an RGBA8 image (row 0 at the top) with its sampling settings and
// the device's copy. Made by the procedural texture builder or by a font.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/render/GpuSlot.h"
#include "platform/render/Image.h"

namespace zel {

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
    mutable std::function<Image()> paint_;  // until painted
    int width_ = 0;
    int height_ = 0;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    mutable GpuSlot gpu_;
};

}  // namespace zel
