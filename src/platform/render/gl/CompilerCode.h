// The GL driver's shader compiler keeps its code pages resident long after
// the compiling is done. On Mesa's software rasteriser the compiler is a
// library of its own (libLLVM: ~100 MB of code, of which a window's start
// touches ~48 MB), run only while a shader or one of its state variants is
// built; drawing runs the code it made, not the compiler. After each burst of
// compiling (the device's start, a scene's warm-up, the frame after it) the
// device hands those pages back: the kernel unmaps them from the process (the
// page cache keeps them) and maps again whatever a later compile reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zel {

// One loaded object's executable segment, as the dynamic loader lists it.
struct LoadedCode {
    std::string_view path;
    std::uintptr_t begin = 0, end = 0;  // end exclusive
    bool textRelocated = false;         // the loader wrote into its code (DT_TEXTREL)
};

struct CodeRange {
    std::uintptr_t begin = 0, end = 0;  // whole pages
};

// The pages that may be handed back: the code of a compiler library, unless
// the loader wrote into it (the process's own copy then, which would be read
// back from the file).
std::vector<CodeRange> releasableCompilerCode(std::span<const LoadedCode> code, std::size_t pageSize);

// Hands this process's compiler code back to the kernel; returns its size in
// bytes (0 where no compiler library is loaded, or off Linux).
std::size_t releaseCompilerCode();

}  // namespace zel
