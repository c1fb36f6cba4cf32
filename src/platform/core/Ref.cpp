// The handle table behind Ref<T>.
#include "platform/core/Ref.h"

namespace zel {

// Built on first use, so Objects made during static initialisation find it ready.
std::vector<HandleTable::Slot>& HandleTable::table() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<std::uint32_t>& HandleTable::freeList() {
    static std::vector<std::uint32_t> list;
    return list;
}

// Each slot is either held by a live Object or listed as free, so 10 slots with 3 free give 7.
std::size_t HandleTable::liveCount() { return table().size() - freeList().size(); }

Object::Object() {
    auto& slots = HandleTable::table();
    auto& free = HandleTable::freeList();
    if (!free.empty()) {
        // Takes the slot freed last; its generation was raised on freeing, so older Refs to it
        // stay empty.
        index_ = free.back();
        free.pop_back();
    } else {
        index_ = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index_].object = this;
    generation_ = slots[index_].generation;
}

Object::~Object() {
    auto& slot = HandleTable::table()[index_];
    slot.object = nullptr;
    // Generation 0 is reserved for "never set".
    if (++slot.generation == 0) slot.generation = 1;
    HandleTable::freeList().push_back(index_);
}

}  // namespace zel
