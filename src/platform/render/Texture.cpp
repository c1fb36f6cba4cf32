// Texture bookkeeping.
#include "platform/render/Texture.h"

#include <atomic>

namespace zel {

std::uint64_t nextResourceId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

Texture::Texture(Image image, std::string name)
    : name_(std::move(name)), image_(std::move(image)), id_(nextResourceId()) {}

void Texture::setImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

}  // namespace zel
