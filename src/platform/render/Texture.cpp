// Texture bookkeeping.
#include "platform/render/Texture.h"

#include <atomic>

namespace zel {

// Gives textures unique ids and holds pixels that may be painted late. While paint_ is set the
// pixels do not exist yet; image() runs it once, and setImage() drops it unused. A new picture
// keeps the id and raises version_, which shows that an earlier copy is out of date.
std::uint64_t nextResourceId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// image_ is declared before width_ and height_, so it is already filled when they read it; keep
// that member order.
Texture::Texture(Image image, std::string name)
    : name_(std::move(name)),
      image_(std::move(image)),
      width_(image_.width()),
      height_(image_.height()),
      id_(nextResourceId()) {}

Texture::Texture(int width, int height, std::function<Image()> paint, std::string name)
    : name_(std::move(name)), paint_(std::move(paint)), width_(width), height_(height), id_(nextResourceId()) {}

const Image& Texture::image() const {
    if (paint_) {
        image_ = paint_();
        // Clearing the function makes later calls return the stored image, and frees whatever the
        // function captured.
        paint_ = nullptr;
    }
    return image_;
}

void Texture::setImage(Image image) {
    paint_ = nullptr;
    image_ = std::move(image);
    width_ = image_.width();
    height_ = image_.height();
    ++version_;
}

}  // namespace zel
