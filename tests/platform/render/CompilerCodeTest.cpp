// Which loaded code the device hands back after compiling: a compiler
// library's executable segments, trimmed to whole pages, never one the loader
// wrote into and never the driver's own.
#include <gtest/gtest.h>

#include "platform/render/gl/CompilerCode.h"

using namespace zel;

TEST(CompilerCode, OnlyACompilerLibrarysUnwrittenCodeInWholePagesIsReleasable) {
    constexpr std::size_t kPage = 4096;
    struct Case {
        const char* what;
        LoadedCode code;
        bool releasable;
        std::uintptr_t begin, end;
    };
    const Case cases[] = {
        {"the compiler's code, page-aligned", {"/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", 0x10000, 0x30000}, true,
         0x10000, 0x30000},
        {"a segment sharing its edge pages keeps them", {"/usr/lib/libLLVM.so", 0x10100, 0x30010}, true, 0x11000,
         0x30000},
        {"code the loader relocated", {"/usr/lib/libLLVM-15.so.1", 0x10000, 0x30000, true}, false, 0, 0},
        {"the driver, which rasterises every frame", {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", 0x10000, 0x30000},
         false, 0, 0},
        {"a folder named like the compiler", {"/opt/libLLVM/lib/libfoo.so", 0x10000, 0x30000}, false, 0, 0},
        {"less than one whole page", {"libLLVM.so", 0x10100, 0x10f00}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CodeRange> r = releasableCompilerCode(std::span(&c.code, 1), kPage);
        ASSERT_EQ(r.size(), c.releasable ? 1u : 0u);
        if (c.releasable) {
            EXPECT_EQ(r[0].begin, c.begin);
            EXPECT_EQ(r[0].end, c.end);
        }
    }
}
