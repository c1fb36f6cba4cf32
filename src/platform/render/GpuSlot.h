// Where a device keeps the GPU copy of a CPU resource (a mesh or a texture).
// The handle's deleter frees the GPU object when the resource goes; a version
// bump tells the device to upload again (text meshes change, textures rarely).
#pragma once

#include <cstdint>
#include <memory>

namespace zel {

struct GpuSlot {
    std::shared_ptr<void> handle;
    std::uint64_t device = 0;    // serial of the device that made the handle
    std::uint64_t uploaded = 0;  // version last uploaded
};

// A process-wide counter so ids never repeat, even across worlds.
std::uint64_t nextResourceId();

}  // namespace zel
