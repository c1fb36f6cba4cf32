// A texture: an RGBA8 image (row 0 at the top) with its sampling settings and
// the device's copy. Made by the procedural texture builder or by a font.
#pragma once

#include <cstdint>
#include <string>

#include "platform/render/GpuSlot.h"
#include "platform/render/Image.h"

namespace zel {

class Texture {
public:
    explicit Texture(Image image, std::string name = {});

    const std::string& name() const { return name_; }
    const Image& image() const { return image_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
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
    Image image_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    mutable GpuSlot gpu_;
};

}  // namespace zel
