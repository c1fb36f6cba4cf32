#include "platform/render/gl/CompilerCode.h"

#include <string>

#include "platform/core/Log.h"

#ifdef __linux__
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace zel {

namespace {

// Compiler libraries by file-name prefix: code reached only while compiling.
// The driver itself (swrast_dri.so and the like) is not one: it rasterises
// every frame.
constexpr std::string_view kCompilerLibraries[] = {"libLLVM"};

bool isCompilerLibrary(std::string_view path) {
    std::string_view file = path.substr(path.rfind('/') + 1);
    for (std::string_view prefix : kCompilerLibraries)
        if (file.starts_with(prefix)) return true;
    return false;
}

#ifdef __linux__
bool textRelocated(const dl_phdr_info& info) {
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info.dlpi_phdr[i];
        if (ph.p_type != PT_DYNAMIC) continue;
        for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + ph.p_vaddr); d->d_tag != DT_NULL; ++d)
            if (d->d_tag == DT_TEXTREL || (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL))) return true;
    }
    return false;
}

// Every loaded object's code; releasableCompilerCode picks the compiler's.
int collect(dl_phdr_info* info, std::size_t, void* out) {
    if (!info->dlpi_name) return 0;
    bool relocated = textRelocated(*info);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X) || (ph.p_flags & PF_W)) continue;
        std::uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
        static_cast<std::vector<LoadedCode>*>(out)->push_back({info->dlpi_name, begin, begin + ph.p_memsz, relocated});
    }
    return 0;
}
#endif

}  // namespace

std::vector<CodeRange> releasableCompilerCode(std::span<const LoadedCode> code, std::size_t pageSize) {
    std::vector<CodeRange> out;
    for (const LoadedCode& c : code) {
        if (c.textRelocated || !isCompilerLibrary(c.path)) continue;
        // Whole pages only: a page the segment shares with its neighbour
        // holds their bytes too.
        std::uintptr_t begin = (c.begin + pageSize - 1) / pageSize * pageSize;
        std::uintptr_t end = c.end / pageSize * pageSize;
        if (end > begin) out.push_back({begin, end});
    }
    return out;
}

std::size_t releaseCompilerCode() {
#ifdef __linux__
    std::vector<LoadedCode> code;
    dl_iterate_phdr(collect, &code);
    std::size_t released = 0;
    // The loader's list holds its lock only while it is read: a range could
    // change hands before the call only if the library were unloaded
    // meanwhile, and nothing unloads one while the game runs (SDL video, and
    // with it the GL driver, stays up to the end). A debugger's breakpoint in
    // the compiler's code would be dropped with its page.
    for (const CodeRange& r : releasableCompilerCode(code, static_cast<std::size_t>(sysconf(_SC_PAGESIZE))))
        if (madvise(reinterpret_cast<void*>(r.begin), r.end - r.begin, MADV_DONTNEED) == 0)
            released += r.end - r.begin;
    if (released)
        Log::debug("renderer: the shader compiler's code pages handed back (" + std::to_string(released >> 20) +
                   " MB of code mapped) until it compiles again");
    return released;
#else
    return 0;
#endif
}

}  // namespace zel
