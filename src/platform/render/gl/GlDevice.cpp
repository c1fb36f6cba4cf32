// OpenGL 3.3 core / GLES 3.0 drawing of built frames.
#include "platform/render/gl/GlDevice.h"

#include <SDL.h>
#include <glad/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/render/frame/DrawList.h"
#include "platform/render/gl/CompilerCode.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/Window.h"

namespace zel {

namespace {

struct Program {
    GLuint id = 0;
    GLint viewProjection = -1, uvTransform = -1, mainTex = -1, color = -1, cutoff = -1;
    GLint ambient = -1, dirCount = -1, dirDirection = -1, dirColor = -1;
    GLint localCount = -1, localPosition = -1, localColor = -1, localDirection = -1, localRange = -1,
          localCosOuter = -1;
    std::uint64_t passSet = 0;  // the pass whose camera and lights are loaded
    bool built = false;         // compiled (or failed to)
};

struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
};

// Returns 0 on failure, with the stage and the driver's message added to log; on success the
// caller owns the shader and deletes it.
GLuint compile(GLenum type, const std::string& src, std::string& log) {
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log += std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Writes into the bound vertex array and captures the buffer bound to GL_ARRAY_BUFFER at that
// moment, so both must be bound before the call.
void vertexLayout() {
    auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(attr::kPosition);
    glVertexAttribPointer(attr::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, px)));
    glEnableVertexAttribArray(attr::kNormal);
    glVertexAttribPointer(attr::kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, nx)));
    glEnableVertexAttribArray(attr::kUv);
    glVertexAttribPointer(attr::kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    // Colour bytes are normalised on the way in: 255 reaches the shader as 1.0.
    glEnableVertexAttribArray(attr::kColor);
    glVertexAttribPointer(attr::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
}

// Points the per-instance attributes at instance `first` of the bound instance buffer.
void instanceLayout(std::uint32_t first) {
    auto stride = static_cast<GLsizei>(sizeof(Instance));
    // Moving the pointers selects the first instance, as GL 3.3 and GLES 3.0 draws have no
    // base-instance argument. An Instance is 25 floats, 100 bytes, so first = 3 starts at byte 300
    // and its model column 2 at 300 + 32 = 332.
    std::size_t base = static_cast<std::size_t>(first) * sizeof(Instance);
    // A matrix attribute takes one location per column, so the model fills four in a row and the
    // normal matrix three.
    for (unsigned c = 0; c < 4; ++c)
        glVertexAttribPointer(attr::kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + c * 4 * sizeof(float)));
    for (unsigned c = 0; c < 3; ++c)
        glVertexAttribPointer(attr::kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, normal) + c * 3 * sizeof(float)));
}

// Where a linear sample at the centre of each of `dst` texels falls on `src`
// ones: the left texel and the weight of the right one.
struct Tap {
    int i0, i1;
    float w1;
};
std::vector<Tap> taps(int src, int dst) {
    std::vector<Tap> t(static_cast<std::size_t>(dst));
    double scale = static_cast<double>(src) / dst;
    for (int x = 0; x < dst; ++x) {
        double u = (x + 0.5) * scale - 0.5;
        int i0 = static_cast<int>(std::floor(u));
        float w1 = static_cast<float>(u - i0);
        t[static_cast<std::size_t>(x)] = {std::clamp(i0, 0, src - 1), std::clamp(i0 + 1, 0, src - 1), w1};
    }
    return t;
}

}  // namespace

// The next mipmap level (each side halved, at least 1): each texel as a
// linear sample at its centre reads the level above, which on an even side is
// the mean of the two texels it covers. A software rasteriser runs
// glGenerateMipmap as one draw per level; a whole chain made here costs less
// than one of those.
Image mipLevelBelow(const Image& src) {
    int sw = src.width(), sh = src.height();
    int dw = std::max(1, sw / 2), dh = std::max(1, sh / 2);
    Image out(dw, dh);
    if (sw % 2 == 0 && sh % 2 == 0) {
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x) {
                const Pixel &a = src.at(2 * x, 2 * y), &b = src.at(2 * x + 1, 2 * y);
                const Pixel &c = src.at(2 * x, 2 * y + 1), &d = src.at(2 * x + 1, 2 * y + 1);
                Pixel& o = out.at(x, y);
                o.r = static_cast<std::uint8_t>((a.r + b.r + c.r + d.r + 2) >> 2);
                o.g = static_cast<std::uint8_t>((a.g + b.g + c.g + d.g + 2) >> 2);
                o.b = static_cast<std::uint8_t>((a.b + b.b + c.b + d.b + 2) >> 2);
                o.a = static_cast<std::uint8_t>((a.a + b.a + c.a + d.a + 2) >> 2);
            }
        return out;
    }
    std::vector<Tap> tx = taps(sw, dw), ty = taps(sh, dh);
    for (int y = 0; y < dh; ++y) {
        const Tap& v = ty[static_cast<std::size_t>(y)];
        for (int x = 0; x < dw; ++x) {
            const Tap& u = tx[static_cast<std::size_t>(x)];
            const Pixel* p[4] = {&src.at(u.i0, v.i0), &src.at(u.i1, v.i0), &src.at(u.i0, v.i1), &src.at(u.i1, v.i1)};
            float w[4] = {(1 - u.w1) * (1 - v.w1), u.w1 * (1 - v.w1), (1 - u.w1) * v.w1, u.w1 * v.w1};
            auto mix = [&](std::uint8_t Pixel::*ch) {
                float f = 0;
                for (int k = 0; k < 4; ++k) f += w[k] * static_cast<float>(p[k]->*ch);
                return static_cast<std::uint8_t>(std::clamp(std::lround(f), 0L, 255L));
            };
            Pixel& o = out.at(x, y);
            o.r = mix(&Pixel::r);
            o.g = mix(&Pixel::g);
            o.b = mix(&Pixel::b);
            o.a = mix(&Pixel::a);
        }
    }
    return out;
}

struct GlDevice::Impl {
    bool es = false;
    std::uint64_t serial = nextResourceId();
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // One program per shader kind, then the lit kinds' variants with local
    // lights at kind + kShaderKinds (the others stay empty).
    Program programs[2 * kShaderKinds];
    std::string errors;
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    int width = 0, height = 0;
    GLuint instanceVbo = 0, dynVao = 0, dynVbo = 0, dynIbo = 0;
    // What an untextured material samples (see the constructor).
    Texture white{Image(1, 1, Color::white()), "white"};
    std::uint64_t pass = 0;
    const ViewPass* current = nullptr;
    bool drewFrame = false;
    struct Ordered {
        std::uint32_t index;
        float near;
    };
    std::vector<Ordered> order;  // this pass's batches as drawn
    const Window* window = nullptr;
    bool warming = false;                        // inside warmUp
    bool compiled = false;                       // since the compiler's code was last handed back
    GLuint standIns[32] = {};                    // warmUp's textures, by standInKey
    bool windowServes = false;                   // the window's framebuffer may be drawn into (see the header)
    PFNGLTEXSTORAGE2DPROC texStorage = nullptr;  // where the driver has texture storage
    bool drewDirect = false;                     // the last frame went straight into it
    int directWidth = 0, directHeight = 0;

    void buildProgram(ShaderKind kind, bool localLights);
    void ensureTarget(int w, int h);
};

void GlDevice::Impl::buildProgram(ShaderKind kind, bool localLights) {
    GlslTarget target = es ? GlslTarget::Es300 : GlslTarget::Desktop330;
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexShaderSource(kind, target, localLights), log);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentShaderSource(kind, target, localLights), log);
    Program& p = programs[static_cast<int>(kind) + (localLights ? kShaderKinds : 0)];
    p.built = true;
    if (vs && fs) {
        p.id = glCreateProgram();
        glAttachShader(p.id, vs);
        glAttachShader(p.id, fs);
        glLinkProgram(p.id);
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[2048];
            glGetProgramInfoLog(p.id, sizeof buf, nullptr, buf);
            log += std::string("link: ") + buf;
            glDeleteProgram(p.id);
            p.id = 0;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!p.id) {
        errors += std::string(shaderKindName(kind)) + (localLights ? " shader with local lights: " : " shader: ") +
                  log + "\n";
        return;
    }
    auto u = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.viewProjection = u("uViewProjection");
    p.uvTransform = u("uUvTransform");
    p.mainTex = u("uMainTex");
    p.color = u("uColor");
    p.cutoff = u("uCutoff");
    p.ambient = u("uAmbient");
    p.dirCount = u("uDirCount");
    p.dirDirection = u("uDirDirection");
    p.dirColor = u("uDirColor");
    p.localCount = u("uLocalCount");
    p.localPosition = u("uLocalPosition");
    p.localColor = u("uLocalColor");
    p.localDirection = u("uLocalDirection");
    p.localRange = u("uLocalRange");
    p.localCosOuter = u("uLocalCosOuter");
    glUseProgram(p.id);
    glUniform1i(p.mainTex, 0);
}

// Makes the framebuffer on first use and keeps its names from then on; a change of size only gives
// the two renderbuffers new storage.
void GlDevice::Impl::ensureTarget(int w, int h) {
    if (fbo && w == width && h == height) return;
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colorRb);
        glGenRenderbuffers(1, &depthRb);
    }
    width = w;
    height = h;
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::errorOnce("gl.fbo", "renderer: the RGBA8 framebuffer is incomplete");
}

namespace {
// Core in ES 3.0; an extension to a 3.3 core context (every Mesa driver has it).
PFNGLTEXSTORAGE2DPROC textureStorage(bool es) {
    if (es) return glad_glTexStorage2D;
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::strcmp(name, "GL_ARB_texture_storage") == 0)
            return reinterpret_cast<PFNGLTEXSTORAGE2DPROC>(SDL_GL_GetProcAddress("glTexStorage2D"));
    }
    return nullptr;
}

bool windowFramebufferServes(bool es) {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string r = renderer ? renderer : "";
    if (r.find("llvmpipe") == std::string::npos && r.find("softpipe") == std::string::npos) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLenum color = es ? GL_BACK : GL_BACK_LEFT;
    GLint bits[4] = {0, 0, 0, 0};
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, color, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &bits[0]);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, color, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE, &bits[1]);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, color, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, &bits[2]);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits[3]);
    bool ok = glGetError() == GL_NO_ERROR && bits[0] == 8 && bits[1] == 8 && bits[2] == 8 && bits[3] >= 24;
    return ok;
}
}  // namespace

GlDevice::GlDevice(bool es, const Window* window) : impl_(std::make_unique<Impl>()) {
    impl_->es = es;
    impl_->window = window;
    impl_->windowServes = window && windowFramebufferServes(es);
    impl_->texStorage = textureStorage(es);
    if (window)
        Log::debug(impl_->windowServes ? "renderer: frames go straight into the window's framebuffer"
                                       : "renderer: frames are drawn off-screen, then blitted to the window");
    // One texel reads 1.0 whatever the filter: nearest without mipmaps is the
    // cheapest sample a software rasteriser takes.
    impl_->white.smooth = false;
    impl_->white.mipmaps = false;
    // Every kind is compiled now, before any scene's first frame. The
    // variants with local lights are built when a view first needs one (the
    // warm-up of a scene's first frame), since most scenes have none: Mesa
    // holds 1.5 MB or so for each program.
    for (int k = 0; k < kShaderKinds; ++k) impl_->buildProgram(static_cast<ShaderKind>(k), false);
    if (!impl_->errors.empty()) Log::error("renderer: " + impl_->errors);
    // Before any scene loads, so the compiler's pages and the scene's never
    // count at once.
    releaseCompilerCode();
    glGenBuffers(1, &impl_->instanceVbo);
    glGenVertexArrays(1, &impl_->dynVao);
    glGenBuffers(1, &impl_->dynVbo);
    glGenBuffers(1, &impl_->dynIbo);
    glBindVertexArray(impl_->dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl_->dynVbo);
    vertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impl_->dynIbo);
    glBindVertexArray(0);
    glFrontFace(GL_CW);  // see the winding rule in Mesh.h
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
}

GlDevice::~GlDevice() {
    *impl_->alive = false;  // GPU copies still held by meshes and textures are left to the context
    for (Program& p : impl_->programs)
        if (p.id) glDeleteProgram(p.id);
    for (GLuint t : impl_->standIns)
        if (t) glDeleteTextures(1, &t);
    glDeleteBuffers(1, &impl_->instanceVbo);
    glDeleteBuffers(1, &impl_->dynVbo);
    glDeleteBuffers(1, &impl_->dynIbo);
    glDeleteVertexArrays(1, &impl_->dynVao);
    if (impl_->fbo) {
        glDeleteFramebuffers(1, &impl_->fbo);
        glDeleteRenderbuffers(1, &impl_->colorRb);
        glDeleteRenderbuffers(1, &impl_->depthRb);
    }
}

bool GlDevice::ready(std::string* err) const {
    if (err) *err = impl_->errors;
    return impl_->errors.empty();
}

void GlDevice::prepare(const Mesh& mesh) {
    GpuSlot& slot = mesh.gpu();
    if (slot.device == impl_->serial && slot.uploaded == mesh.version() && slot.handle) return;
    std::shared_ptr<bool> alive = impl_->alive;
    auto* g = new GlMesh();
    slot.handle = std::shared_ptr<void>(g, [alive](void* p) {
        auto* m = static_cast<GlMesh*>(p);
        if (*alive) {
            glDeleteVertexArrays(1, &m->vao);
            glDeleteBuffers(1, &m->vbo);
            glDeleteBuffers(1, &m->ibo);
        }
        delete m;
    });
    slot.device = impl_->serial;
    slot.uploaded = mesh.version();
    glGenVertexArrays(1, &g->vao);
    glGenBuffers(1, &g->vbo);
    glGenBuffers(1, &g->ibo);
    glBindVertexArray(g->vao);
    // The buffers are the copy kept: a mesh that can be built again drops its own.
    const Mesh& data = mesh.data();
    glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    vertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 4), data.indices.data(),
                 GL_STATIC_DRAW);
    mesh.dropData();
    glBindBuffer(GL_ARRAY_BUFFER, impl_->instanceVbo);
    for (unsigned i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(attr::kModel + i);
        glVertexAttribDivisor(attr::kModel + i, 1);
    }
    instanceLayout(0);
    glBindVertexArray(0);
}

namespace {
int mipLevels(int w, int h) {
    int levels = 1;
    for (; w > 1 || h > 1; ++levels) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    return levels;
}

// Uploads `level0` (bottom row first) and its mipmaps with the texture's
// sampling settings. With texture storage the driver allocates the whole
// chain once. Level by level, Mesa first makes a level 0 of its own and then
// the chain at the first mip level (SeaCity's uploads then held ~6 MB more
// while they ran, and ~2 MB more after).
void uploadTexture(GLuint id, Image level0, bool repeat, bool smooth, bool mipmaps, PFNGLTEXSTORAGE2DPROC storage) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    auto level = [&](GLint l, const Image& img) {
        if (storage)
            glTexSubImage2D(GL_TEXTURE_2D, l, 0, 0, img.width(), img.height(), GL_RGBA, GL_UNSIGNED_BYTE, img.data());
        else
            glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         img.data());
    };
    if (storage)
        storage(GL_TEXTURE_2D, mipmaps ? mipLevels(level0.width(), level0.height()) : 1, GL_RGBA8, level0.width(),
                level0.height());
    level(0, level0);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GLint mag = smooth ? GL_LINEAR : GL_NEAREST;
    GLint min = mipmaps ? (smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    if (mipmaps) {
        Image below = std::move(level0);
        for (GLint l = 1; below.width() > 1 || below.height() > 1; ++l) {
            below = mipLevelBelow(below);
            level(l, below);
        }
    }
}

bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// What a stand-in must share with a texture for a draw to sample it alike.
int standInKey(const Texture& t) {
    return (t.repeat ? 1 : 0) | (t.smooth ? 2 : 0) | (t.mipmaps ? 4 : 0) | (powerOfTwo(t.width()) ? 8 : 0) |
           (powerOfTwo(t.height()) ? 16 : 0);
}
}  // namespace

void GlDevice::prepare(const Texture& tex) {
    GpuSlot& slot = tex.gpu();
    if (slot.device == impl_->serial && slot.uploaded == tex.version() && slot.handle) return;
    std::shared_ptr<bool> alive = impl_->alive;
    auto* id = new GLuint(0);
    slot.handle = std::shared_ptr<void>(id, [alive](void* p) {
        auto* t = static_cast<GLuint*>(p);
        if (*alive) glDeleteTextures(1, t);
        delete t;
    });
    slot.device = impl_->serial;
    slot.uploaded = tex.version();
    // Rows go in bottom first, so v = 0 is the image's bottom edge. The
    // texture hands its pixels over: the GPU copy is the one kept.
    Image flipped = tex.takeImage();
    flipped.flipVertically();
    glGenTextures(1, id);
    uploadTexture(*id, std::move(flipped), tex.repeat, tex.smooth, tex.mipmaps, impl_->texStorage);
}

void GlDevice::warmUp(const Frame& frame) {
    impl_->warming = true;
    draw(frame);
    impl_->warming = false;
    // The driver built its state variants at that draw: their compiler pages
    // go now, before the scene's first frame adds its own; that frame may
    // build a few more (the overlay's program), handed back once presented.
    releaseCompilerCode();
    impl_->compiled = true;
}

void GlDevice::draw(const Frame& frame) {
    Impl& d = *impl_;
    drawCalls_ = 0;
    if (frame.width <= 0 || frame.height <= 0) return;
    d.drewDirect =
        d.windowServes && d.window->drawableWidth() == frame.width && d.window->drawableHeight() == frame.height;
    if (d.drewDirect) {
        d.directWidth = frame.width;
        d.directHeight = frame.height;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        d.ensureTarget(frame.width, frame.height);
        glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, frame.width, frame.height);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindBuffer(GL_ARRAY_BUFFER, d.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.instances.size() * sizeof(Instance)),
                 frame.instances.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, d.dynVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.dynamicVertices.size() * sizeof(Vertex)),
                 frame.dynamicVertices.data(), GL_STREAM_DRAW);
    glBindVertexArray(d.dynVao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.dynamicIndices.size() * 4),
                 frame.dynamicIndices.data(), GL_STREAM_DRAW);
    for (const ViewPass& pass : frame.passes) drawPass(frame, pass);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    if (!d.warming) d.drewFrame = true;
    if (GLenum e = glGetError(); e != GL_NO_ERROR)
        Log::errorOnce("gl.error", "renderer: OpenGL error " + std::to_string(e) + " while drawing a frame");
}

void GlDevice::drawPass(const Frame& frame, const ViewPass& pass) {
    Impl& d = *impl_;
    const RenderView& v = pass.view;
    glViewport(v.x, v.y, v.width, v.height);
    glScissor(v.x, v.y, d.warming ? 1 : v.width, d.warming ? 1 : v.height);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (v.clear == ViewClear::Color) {
        glClearColor(v.background.r, v.background.g, v.background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (v.clear == ViewClear::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    ++d.pass;
    d.current = &pass;
    int programInUse = -1;
    // Opaque batches of one queue go nearest first, so the depth test turns
    // away what they hide before it is shaded (fill rate is what a software
    // rasteriser runs short of). Order among them changes no pixel but where
    // two surfaces meet at the same depth, which the nearest one wins in
    // either order only when they differ; the batches keep their order when
    // their nearest instances are equally near. Blended batches keep the
    // builder's far-to-near order.
    Vec3 fwd = v.rotation * Vec3::forward();
    auto& order = d.order;
    order.clear();
    for (std::uint32_t i = 0; i < pass.batchCount; ++i) {
        const Batch& b = frame.batches[pass.firstBatch + i];
        float near = 0;
        if (b.mesh && b.material->shader != ShaderKind::Transparent) {
            near = std::numeric_limits<float>::max();
            for (std::uint32_t k = 0; k < b.instanceCount; ++k) {
                const float* m = frame.instances[b.firstInstance + k].model;
                near = std::min(near, static_cast<float>(m[12] * fwd.x + m[13] * fwd.y + m[14] * fwd.z));
            }
        }
        order.push_back({i, near});
    }
    auto opaque = [&](std::uint32_t i) {
        const Batch& b = frame.batches[pass.firstBatch + i];
        return b.mesh && b.material->shader != ShaderKind::Transparent;
    };
    for (std::size_t a = 0; a < order.size();) {
        std::size_t e = a;
        const Batch& first = frame.batches[pass.firstBatch + order[a].index];
        while (e < order.size() && opaque(order[e].index) &&
               frame.batches[pass.firstBatch + order[e].index].material->renderQueue == first.material->renderQueue)
            ++e;
        if (e > a + 1)
            std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(a),
                             order.begin() + static_cast<std::ptrdiff_t>(e),
                             [](const Impl::Ordered& x, const Impl::Ordered& y) { return x.near < y.near; });
        a = std::max(e, a + 1);
    }
    for (const Impl::Ordered& o : order) drawBatch(frame, frame.batches[pass.firstBatch + o.index], programInUse);
}

namespace {
// The view's camera and lights, once per program per pass.
void loadPass(Program& p, const ViewPass& vp) {
    Mat4 vpm = vp.view.projection * vp.view.view;
    float f[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) f[c * 4 + r] = static_cast<float>(vpm.m[c][r]);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, f);
    const LightSet& l = vp.lights;
    glUniform3fv(p.ambient, 1, l.ambient);
    glUniform1i(p.dirCount, l.directionalCount);
    glUniform3fv(p.dirDirection, LightSet::kDirectional, &l.dirDirection[0][0]);
    // The shaders sum every directional slot: the unused ones must add nothing.
    float dirColor[LightSet::kDirectional][3]{};
    for (int i = 0; i < l.directionalCount && i < LightSet::kDirectional; ++i)
        for (int c = 0; c < 3; ++c) dirColor[i][c] = l.dirColor[i][c];
    glUniform3fv(p.dirColor, LightSet::kDirectional, &dirColor[0][0]);
    glUniform1i(p.localCount, l.localCount);
    glUniform3fv(p.localPosition, LightSet::kLocal, &l.localPosition[0][0]);
    glUniform3fv(p.localColor, LightSet::kLocal, &l.localColor[0][0]);
    glUniform3fv(p.localDirection, LightSet::kLocal, &l.localDirection[0][0]);
    glUniform1fv(p.localRange, LightSet::kLocal, l.localRange);
    glUniform1fv(p.localCosOuter, LightSet::kLocal, l.localCosOuter);
}
}  // namespace

void GlDevice::bindMaterial(const Material& m, int k) {
    Impl& d = *impl_;
    Program& p = d.programs[k];
    if (p.passSet != d.pass) {
        p.passSet = d.pass;
        loadPass(p, *d.current);
    }
    glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
    Uv off = m.textureOffset("_MainTex"), scl = m.textureScale("_MainTex");
    glUniform4f(p.uvTransform, scl.u, scl.v, off.u, off.v);
    glUniform1f(p.cutoff, m.cutoff());
    const Texture& tex = m.mainTexture ? *m.mainTexture : d.white;
    glActiveTexture(GL_TEXTURE0);
    const GpuSlot& slot = tex.gpu();
    if (d.warming && !(slot.device == d.serial && slot.uploaded == tex.version() && slot.handle)) {
        GLuint& standIn = d.standIns[standInKey(tex)];
        if (!standIn) {
            glGenTextures(1, &standIn);
            int w = powerOfTwo(tex.width()) ? 2 : 3, h = powerOfTwo(tex.height()) ? 2 : 3;
            uploadTexture(standIn, Image(w, h, Color::white()), tex.repeat, tex.smooth, tex.mipmaps, d.texStorage);
        }
        glBindTexture(GL_TEXTURE_2D, standIn);
    } else {
        prepare(tex);
        glBindTexture(GL_TEXTURE_2D, *static_cast<GLuint*>(tex.gpu().handle.get()));
    }
    if (m.doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    bool blend = m.shader == ShaderKind::Transparent;
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glDepthMask(blend ? GL_FALSE : GL_TRUE);
}

void GlDevice::drawBatch(const Frame&, const Batch& b, int& programInUse) {
    Impl& d = *impl_;
    int k = static_cast<int>(b.material->shader);
    // A view with point or spot lights draws the lit kinds with the variant that adds them.
    if (shaderKindIsLit(b.material->shader) && d.current->lights.localCount > 0) k += kShaderKinds;
    if (!d.programs[k].built) {
        d.buildProgram(b.material->shader, true);
        d.compiled = true;
        if (!d.programs[k].id) Log::error("renderer: " + d.errors);
        programInUse = -1;
    }
    if (!d.programs[k].id) return;
    if (programInUse != k) {
        glUseProgram(d.programs[k].id);
        programInUse = k;
    }
    bindMaterial(*b.material, k);
    const void* first = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.range.first) * 4);
    auto count = static_cast<GLsizei>(b.range.count);
    if (b.mesh) {
        prepare(*b.mesh);
        glBindVertexArray(static_cast<GlMesh*>(b.mesh->gpu().handle.get())->vao);
        glBindBuffer(GL_ARRAY_BUFFER, d.instanceVbo);
        instanceLayout(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, first, static_cast<GLsizei>(b.instanceCount));
    } else {
        glBindVertexArray(d.dynVao);
        // Geometry made this frame is already camera-relative: identity instance.
        for (unsigned c = 0; c < 4; ++c)
            glVertexAttrib4f(attr::kModel + c, c == 0 ? 1.f : 0.f, c == 1 ? 1.f : 0.f, c == 2 ? 1.f : 0.f,
                             c == 3 ? 1.f : 0.f);
        for (unsigned c = 0; c < 3; ++c)
            glVertexAttrib3f(attr::kNormalMatrix + c, c == 0 ? 1.f : 0.f, c == 1 ? 1.f : 0.f, c == 2 ? 1.f : 0.f);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, first);
    }
    ++drawCalls_;
}

bool GlDevice::capture(Image& out, std::string& err) const {
    const Impl& d = *impl_;
    if (!d.drewFrame || (!d.fbo && !d.drewDirect)) {
        err = "no frame has been drawn yet";
        return false;
    }
    // Straight into the window: its back buffer holds the last frame (a
    // software rasteriser keeps it across the swap).
    GLuint from = d.drewDirect ? 0 : d.fbo;
    int w = d.drewDirect ? d.directWidth : d.width, h = d.drewDirect ? d.directHeight : d.height;
    out = Image(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    if (d.drewDirect) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_FRAMEBUFFER, from);
    out.flipVertically();  // GL's first row is the bottom one
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.at(x, y).a = 255;
    return true;
}

void GlDevice::finish() { glFinish(); }

void GlDevice::present(int ww, int wh) {
    Impl& d = *impl_;
    if (d.compiled) {
        d.compiled = false;
        releaseCompilerCode();
    }
    if (d.drewDirect || !d.fbo || ww <= 0 || wh <= 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    bool same = ww == d.width && wh == d.height;
    glBlitFramebuffer(0, 0, d.width, d.height, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
}

}  // namespace zel
