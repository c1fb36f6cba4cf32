// Texture bookkeeping; textures painted ahead go to the shared workers (Ahead.h).
#include "platform/render/Texture.h"

#include <atomic>

#include "platform/core/Ahead.h"

namespace zel {

// Delivers a texture's pixels on demand: image() takes them from a worker's job, paints them
// itself, or returns what it already holds.
std::uint64_t nextResourceId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

Texture::Texture(Image image, std::string name)
    : name_(std::move(name)),
      image_(std::move(image)),
      width_(image_.width()),
      height_(image_.height()),
      id_(nextResourceId()) {}

Texture::Texture(int width, int height, std::function<Image()> paint, std::string name)
    : name_(std::move(name)), paint_(std::move(paint)), width_(width), height_(height), id_(nextResourceId()) {}

void Texture::paintAhead() const {
    if (!paint_ || !image_.empty() || ahead_) return;
    ahead_ = Ahead<Image>::start(paint_);
}

const Image& Texture::image() const {
    if (ahead_) {
        image_ = ahead_->take();
        ahead_.reset();
    } else if (paint_ && image_.empty()) {
        image_ = paint_();
    }
    return image_;
}

Image Texture::takeImage() const {
    image();
    if (!paint_) return image_;
    Image out = std::move(image_);
    // A moved-from image is not sure to be empty, and image() and paintAhead() both test empty()
    // to decide whether to paint again.
    image_ = Image();
    return out;
}

void Texture::setImage(Image image) {
    // With no painter left the new pixels are the only source, so takeImage() copies them from now
    // on.
    paint_ = nullptr;
    ahead_.reset();
    image_ = std::move(image);
    width_ = image_.width();
    height_ = image_.height();
    ++version_;
}

}  // namespace zel
