// SDL2 and OpenAL are loaded when first called, not when the game starts.
//
// A headless run that draws and sounds nothing never touches either, and the
// two libraries bring about sixty more with them (X11, Wayland, PulseAudio and
// its codecs): loading and relocating those was a tenth of a headless start and
// a third of its resident memory. The executable is therefore not linked to
// them. Each function the engine calls is defined here instead as a one-jump
// trampoline through a slot; a slot starts at a stub that loads the library
// (dlopen), fills every slot of that library (dlsym) and then jumps on to the
// real function with the caller's registers untouched. After that first call a
// call costs one indirect jump. A library that cannot be loaded stops the game
// with one line naming it, at the first call that needs it.
//
// Adding a call to another SDL or OpenAL function: add its name to the list
// below (the link fails, naming it, until then). x86-64 only; other machines
// link the libraries directly (ZEL_LAZY_LIBS in src/CMakeLists.txt).
#ifdef ZEL_LAZY_LIBS

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

// clang-format off
#define ZEL_SDL_FUNCTIONS(X) \
    X(SDL_CaptureMouse) X(SDL_CreateSystemCursor) X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_FreeCursor) \
    X(SDL_GL_CreateContext) X(SDL_GL_DeleteContext) X(SDL_GL_GetDrawableSize) X(SDL_GL_GetProcAddress) \
    X(SDL_GL_MakeCurrent) X(SDL_GL_ResetAttributes) X(SDL_GL_SetAttribute) X(SDL_GL_SetSwapInterval) \
    X(SDL_GL_SwapWindow) X(SDL_GameControllerClose) X(SDL_GameControllerGetAxis) X(SDL_GameControllerGetButton) \
    X(SDL_GameControllerGetJoystick) X(SDL_GameControllerName) X(SDL_GameControllerOpen) \
    X(SDL_GameControllerRumble) X(SDL_GetClipboardText) X(SDL_GetCurrentVideoDriver) X(SDL_GetError) \
    X(SDL_GetGlobalMouseState) X(SDL_GetKeyboardFocus) X(SDL_GetModState) X(SDL_GetMouseFocus) \
    X(SDL_GetMouseState) X(SDL_GetPerformanceCounter) X(SDL_GetPerformanceFrequency) X(SDL_GetWindowFlags) \
    X(SDL_GetWindowPosition) X(SDL_GetWindowSize) X(SDL_InitSubSystem) X(SDL_JoystickInstanceID) \
    X(SDL_OpenURL) X(SDL_PollEvent) X(SDL_SetClipboardText) X(SDL_SetCursor) \
    X(SDL_SetHint) X(SDL_SetWindowFullscreen) X(SDL_SetWindowSize) X(SDL_ShowCursor) X(SDL_WarpMouseInWindow) \
    X(SDL_WasInit) X(SDL_free)

#define ZEL_OPENAL_FUNCTIONS(X) \
    X(alBufferData) X(alDeleteBuffers) X(alDeleteSources) X(alGenBuffers) X(alGenSources) X(alGetError) \
    X(alGetSourcei) X(alSource3f) X(alSourcePlay) X(alSourceStop) X(alSourcef) X(alSourcei) X(alcCloseDevice) \
    X(alcCreateContext) X(alcDestroyContext) X(alcGetCurrentContext) X(alcIsExtensionPresent) \
    X(alcIsRenderFormatSupportedSOFT) X(alcLoopbackOpenDeviceSOFT) X(alcMakeContextCurrent) X(alcOpenDevice) \
    X(alcRenderSamplesSOFT)
// clang-format on

// The trampoline (exported under the library's own name), its slot and the stub
// the slot starts at. The stub hands the slot's address to the resolver in r11,
// a scratch register no call passes arguments in.
// clang-format off
#define ZEL_TRAMPOLINE(name)                                \
    asm(".text\n"                                           \
        ".globl " #name "\n"                                \
        ".type " #name ", @function\n"                      \
        #name ":\n"                                         \
        "    jmp *zel_slot_" #name "(%rip)\n"               \
        ".size " #name ", .-" #name "\n"                    \
        ".local zel_stub_" #name "\n"                       \
        "zel_stub_" #name ":\n"                             \
        "    endbr64\n"                                     \
        "    leaq zel_slot_" #name "(%rip), %r11\n"         \
        "    jmp zel_lazy_resolve_common\n"                 \
        ".data\n"                                           \
        ".balign 8\n"                                       \
        ".globl zel_slot_" #name "\n"                       \
        ".hidden zel_slot_" #name "\n"                      \
        "zel_slot_" #name ":\n"                             \
        "    .quad zel_stub_" #name "\n"                    \
        ".text\n");
// clang-format on

ZEL_SDL_FUNCTIONS(ZEL_TRAMPOLINE)
ZEL_OPENAL_FUNCTIONS(ZEL_TRAMPOLINE)

// Saves every register a call may pass arguments in (rdi, rsi, rdx, rcx, r8,
// r9, rax for a variadic call's vector count, r10 for a static chain, xmm0-7),
// asks the resolver for the target of the slot in r11, restores them and jumps
// there: to the real function it looks as if the caller had called it.
// clang-format off
asm(".text\n"
    ".local zel_lazy_resolve_common\n"
    ".type zel_lazy_resolve_common, @function\n"
    "zel_lazy_resolve_common:\n"
    "    pushq %rbp\n"
    "    movq %rsp, %rbp\n"
    "    pushq %rdi\n    pushq %rsi\n    pushq %rdx\n    pushq %rcx\n"
    "    pushq %r8\n    pushq %r9\n    pushq %rax\n    pushq %r10\n"
    "    subq $128, %rsp\n"
    "    movdqu %xmm0, 0(%rsp)\n    movdqu %xmm1, 16(%rsp)\n    movdqu %xmm2, 32(%rsp)\n"
    "    movdqu %xmm3, 48(%rsp)\n    movdqu %xmm4, 64(%rsp)\n    movdqu %xmm5, 80(%rsp)\n"
    "    movdqu %xmm6, 96(%rsp)\n    movdqu %xmm7, 112(%rsp)\n"
    "    movq %r11, %rdi\n"
    "    call zel_lazy_resolve\n"
    "    movq %rax, %r11\n"
    "    movdqu 0(%rsp), %xmm0\n    movdqu 16(%rsp), %xmm1\n    movdqu 32(%rsp), %xmm2\n"
    "    movdqu 48(%rsp), %xmm3\n    movdqu 64(%rsp), %xmm4\n    movdqu 80(%rsp), %xmm5\n"
    "    movdqu 96(%rsp), %xmm6\n    movdqu 112(%rsp), %xmm7\n"
    "    addq $128, %rsp\n"
    "    popq %r10\n    popq %rax\n    popq %r9\n    popq %r8\n"
    "    popq %rcx\n    popq %rdx\n    popq %rsi\n    popq %rdi\n"
    "    popq %rbp\n"
    "    jmp *%r11\n"
    ".size zel_lazy_resolve_common, .-zel_lazy_resolve_common\n");
// clang-format on

#define ZEL_SLOT_DECL(name) extern "C" void* zel_slot_##name;
ZEL_SDL_FUNCTIONS(ZEL_SLOT_DECL)
ZEL_OPENAL_FUNCTIONS(ZEL_SLOT_DECL)

namespace {

struct Entry {
    const char* name;
    void** slot;
};

#define ZEL_ENTRY(name) {#name, &zel_slot_##name},
const Entry kSdl[] = {ZEL_SDL_FUNCTIONS(ZEL_ENTRY)};
const Entry kOpenAl[] = {ZEL_OPENAL_FUNCTIONS(ZEL_ENTRY)};

struct Library {
    const char* soname;
    const Entry* begin;
    const Entry* end;
    std::once_flag loaded;
};

Library libraries[] = {{ZEL_SDL2_SONAME, std::begin(kSdl), std::end(kSdl), {}},
                       {ZEL_OPENAL_SONAME, std::begin(kOpenAl), std::end(kOpenAl), {}}};

[[noreturn]] void cannotLoad(const char* what, const char* why) {
    std::fprintf(stderr, "zelvorin: cannot load %s: %s\n", what, why ? why : "unknown error");
    std::fflush(stderr);
    std::_Exit(1);
}

void load(Library& lib) {
    // RTLD_LOCAL: the library's symbols stay out of the global scope, so they
    // never compete with the trampolines above.
    void* handle = dlopen(lib.soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) cannotLoad(lib.soname, dlerror());
    for (const Entry* e = lib.begin; e != lib.end; ++e) {
        void* fn = dlsym(handle, e->name);
        if (!fn) cannotLoad(e->name, dlerror());
        __atomic_store_n(e->slot, fn, __ATOMIC_RELEASE);
    }
}

}  // namespace

// Called by the common stub with the address of the slot that was jumped
// through; gives the real function. The first call per library loads it.
extern "C" __attribute__((used)) void* zel_lazy_resolve(void** slot) {
    for (Library& lib : libraries)
        for (const Entry* e = lib.begin; e != lib.end; ++e)
            if (e->slot == slot) {
                std::call_once(lib.loaded, [&lib] { load(lib); });
                return __atomic_load_n(slot, __ATOMIC_ACQUIRE);
            }
    cannotLoad("a library", "a call through an unknown slot");
}

#endif  // ZEL_LAZY_LIBS
