#include "engine/render/internal/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>

#include "engine/core/check.h"
#include "engine/render/internal/frame_packet.h"
#include "engine/render/internal/gl_shaders.h"
#include "engine/render/internal/text_atlas.h"
#include "engine/render/text_metrics.h"

namespace velmora {

namespace {

template <class T>
T& Slot(std::vector<T>& v, std::uint32_t index) {
    if (index >= v.size()) v.resize(index + 1);
    return v[index];
}

GLint MinFilter(const TextureDesc& d, bool mipmaps) {
    if (d.filter == TextureFilter::Point) return mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    if (d.filter == TextureFilter::Trilinear && mipmaps) return GL_LINEAR_MIPMAP_LINEAR;
    return mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
}

GLint Wrap(TextureWrap w) {
    return w == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

void ApplySampling(const TextureDesc& d, bool mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(d, mipmaps));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    d.filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Wrap(d.wrapU));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Wrap(d.wrapV));
}

GLuint MakeTexture(int w, int h, const std::uint8_t* rgba, const TextureDesc& d) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (d.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    ApplySampling(d, d.mipmaps);
    return t;
}

GLuint Compile(GLenum type, const std::string& src, std::string& log) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

std::uint8_t To8(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

struct GlRenderer::Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0, 1, 0};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

namespace {
// Gives `fbo` the colour texture `color` of the frame's size and format, read texel for texel. Its
// texels are laid out B, G, R, A, so a frame reads back as B, G, R, A with a plain memory copy.
void AttachFrameSizedColor(GLuint fbo, GLuint color, int width, int height) {
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
}

void SetVertexLayout() {
    using V = glm::vec3;
    constexpr GLsizei stride = sizeof(float) * 12;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(V)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(V)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(2 * sizeof(V) + sizeof(float) * 2));
}
}  // namespace

// ---- creation ----

void GlRenderer::ReportTextError(const std::string& error) const {
    const std::string line = "text cannot be drawn: " + error;
    if (Log* l = faultLog())
        l->Write(LogLevel::Error, line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

Result<std::unique_ptr<Renderer>> CreateGlRenderer(GlSurface& surface) {
    return GlRenderer::Create(surface);
}

Result<std::unique_ptr<Renderer>> GlRenderer::Create(GlSurface& surface) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(surface));
    if (std::string error = r->Init(); !error.empty()) return Result<std::unique_ptr<Renderer>>::Fail(error);
    return std::unique_ptr<Renderer>(std::move(r));
}

GlRenderer::GlRenderer(GlSurface& surface) : surface_(surface) {}

std::string GlRenderer::BuildProgram(const std::string& label, const std::string& vs, const std::string& fs,
                                     Program& out) {
    std::string log;
    const GLuint v = Compile(GL_VERTEX_SHADER, vs, log);
    if (!v) return "shader \"" + label + "\" (vertex): " + log;
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, log);
    if (!f) {
        glDeleteShader(v);
        return "shader \"" + label + "\" (fragment): " + log;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        glDeleteProgram(p);
        return "shader \"" + label + "\" (link): " + buf;
    }
    out.name = p;
    auto loc = [&](const char* n) { return glGetUniformLocation(p, n); };
    out.model = loc("uModel");
    out.viewProj = loc("uViewProj");
    out.normalMatrix = loc("uNormalMatrix");
    out.lightDir = loc("uLightDir");
    out.lightColor = loc("uLightColor");
    out.ambient = loc("uAmbient");
    out.cameraPos = loc("uCameraPos");
    out.transparent = loc("uTransparent");
    out.texture = loc("uTexture");
    out.screen = loc("uScreen");
    out.fillMode = loc("uFillMode");
    out.fillAmount = loc("uFillAmount");
    // Uniforms whose names start with '_' are material properties.
    GLint count = 0;
    glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    glUseProgram(p);
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        if (type == GL_SAMPLER_2D && name[0] != '_') glUniform1i(glGetUniformLocation(p, name), unit++);
        if (name[0] != '_') continue;
        Uniform u{name, glGetUniformLocation(p, name), type, 0};
        if (type == GL_SAMPLER_2D) {
            u.unit = unit++;
            glUniform1i(u.location, u.unit);
        }
        out.properties.push_back(u);
    }
    return {};
}

std::string GlRenderer::Init() {
    surface_.MakeCurrent();
    if (epoxy_gl_version() < 33)
        return "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version());
    for (const BuiltinShader& s : BuiltinShaders()) {
        if (s.name == "Sky") continue;
        const gl::ShaderSource src = gl::MaterialShaderSource(s.name);
        Program prog;
        if (std::string e = BuildProgram(std::string(s.name), src.vertex, src.fragment, prog); !e.empty())
            return e;
        materialPrograms_.emplace(std::string(s.name), std::move(prog));
    }
    gl::ShaderSource src = gl::SkyShaderSource();
    if (std::string e = BuildProgram("Sky", src.vertex, src.fragment, sky_); !e.empty()) return e;
    src = gl::DynamicShaderSource();
    if (std::string e = BuildProgram("dynamic geometry", src.vertex, src.fragment, dynamic_); !e.empty())
        return e;
    src = gl::OverlayShaderSource();
    if (std::string e = BuildProgram("screen overlay", src.vertex, src.fragment, overlay_); !e.empty())
        return e;
    src = gl::OverlayFillShaderSource();
    if (std::string e = BuildProgram("screen overlay fill", src.vertex, src.fragment, overlayFill_);
        !e.empty())
        return e;

    TextureDesc d;
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white, d);
    // The default particle: a soft round dot, bright in the middle and fading to nothing at the rim.
    constexpr int kDot = 64;
    std::vector<std::uint8_t> dot(kDot * kDot * 4);
    for (int y = 0; y < kDot; ++y) {
        for (int x = 0; x < kDot; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kDot * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kDot * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            std::uint8_t* p = &dot[(y * kDot + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = To8(a * a * (3.0f - 2.0f * a));
        }
    }
    d.wrapU = d.wrapV = TextureWrap::Clamp;
    dot_ = MakeTexture(kDot, kDot, dot.data(), d);

    glGenVertexArrays(1, &skySphere_.vao);
    glGenBuffers(1, &skySphere_.vbo);
    glGenBuffers(1, &skySphere_.ibo);
    glBindVertexArray(skySphere_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, skySphere_.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skySphere_.ibo);
    SetVertexLayout();
    UploadMesh(skySphere_, primitives::Sphere(1.0f, 64, 32));
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    glGenBuffers(1, &dynamicIbo_);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
    SetVertexLayout();
    glBindVertexArray(0);
    glFrontFace(GL_CW);  // the game's front faces look clockwise (see mesh_data.h)
    return {};
}

GlRenderer::~GlRenderer() {
    surface_.MakeCurrent();
    DestroyAllResources();
    for (auto& [name, p] : materialPrograms_) glDeleteProgram(p.name);
    for (Program* p : {&sky_, &dynamic_, &overlay_, &overlayFill_})
        if (p->name) glDeleteProgram(p->name);
    const GLuint textures[] = {white_,    dot_,        atlasTexture_[0], atlasTexture_[1], frameColor_,
                               skyColor_, spareColor_, layerColor_,      backdropColor_};
    glDeleteTextures(static_cast<GLsizei>(std::size(textures)), textures);
    const GLuint vaos[] = {skySphere_.vao, dynamicVao_};
    glDeleteVertexArrays(2, vaos);
    const GLuint buffers[] = {skySphere_.vbo, skySphere_.ibo, dynamicVbo_, dynamicIbo_};
    glDeleteBuffers(4, buffers);
    if (frameDepth_) glDeleteRenderbuffers(1, &frameDepth_);
    if (frameFbo_) glDeleteFramebuffers(1, &frameFbo_);
    if (spareFbo_) glDeleteFramebuffers(1, &spareFbo_);
    if (skyFbo_) glDeleteFramebuffers(1, &skyFbo_);
    if (layerFbo_) glDeleteFramebuffers(1, &layerFbo_);
    if (backdropFbo_) glDeleteFramebuffers(1, &backdropFbo_);
}

// ---- meshes ----

bool GlRenderer::UploadMesh(GlMesh& m, const MeshData& data) {
    std::vector<Vertex> v(data.positions.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        v[i].position = data.positions[i];
        if (!data.normals.empty()) v[i].normal = data.normals[i];
        if (!data.uvs.empty()) v[i].uv = data.uvs[i];
        if (!data.colors.empty()) v[i].color = data.colors[i];
    }
    const std::size_t vb = v.size() * sizeof(Vertex);
    const std::size_t ib = data.indices.size() * sizeof(std::uint32_t);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    // Meshes that change often (hull chunks) reuse their buffers while the data still fits.
    if (vb > m.vertexBytes || vb == 0) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), v.data(), GL_DYNAMIC_DRAW);
        m.vertexBytes = vb;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), v.data());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    if (ib > m.indexBytes || ib == 0) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), data.indices.data(),
                     GL_DYNAMIC_DRAW);
        m.indexBytes = ib;
    } else {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), data.indices.data());
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(data.indices.size());
    m.cone = ComputeNormalCone(data);
    return true;
}

bool GlRenderer::OnCreateMesh(MeshId id, const MeshData& data) {
    GlMesh& m = Slot(meshes_, id.index);
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    SetVertexLayout();
    glBindVertexArray(0);
    return UploadMesh(m, data);
}

bool GlRenderer::OnUpdateMesh(MeshId id, const MeshData& data) {
    return UploadMesh(meshes_[id.index], data);
}

void GlRenderer::OnDestroyMesh(MeshId id) {
    GlMesh& m = meshes_[id.index];
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m = {};
}

// ---- textures ----

bool GlRenderer::OnCreateTexture(TextureId id, const TextureDesc& desc, const std::uint8_t* rgba) {
    GlTexture& t = Slot(textures_, id.index);
    std::vector<std::uint8_t> clear;
    if (!rgba) {
        // Defined contents: transparent black, not whatever the driver had.
        clear.assign(static_cast<std::size_t>(desc.width) * desc.height * 4, 0);
        rgba = clear.data();
    }
    t.name = MakeTexture(desc.width, desc.height, rgba, desc);
    t.width = desc.width;
    t.height = desc.height;
    t.mipmaps = desc.mipmaps;
    t.version = ++textureUploads_;
    return t.name != 0;
}

void GlRenderer::OnUpdateTextureRect(TextureId id, int x, int y, int w, int h, const std::uint8_t* pixels,
                                     int rowPixels) {
    GlTexture& t = textures_[id.index];
    t.version = ++textureUploads_;
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    // Row y counts from the image's top, which is the texture's first row.
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

void GlRenderer::OnSetTextureSampling(TextureId id, const TextureDesc& desc) {
    const GlTexture& t = textures_[id.index];
    glBindTexture(GL_TEXTURE_2D, t.name);
    ApplySampling(desc, t.mipmaps);
}

void GlRenderer::OnDestroyTexture(TextureId id) {
    GlTexture& t = textures_[id.index];
    glDeleteTextures(1, &t.name);
    t = {};
}

Image GlRenderer::OnReadTexture(TextureId id) {
    const GlTexture& t = textures_[id.index];
    Image image;
    image.width = t.width;
    image.height = t.height;
    image.rgba.resize(static_cast<std::size_t>(t.width) * t.height * 4);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

unsigned GlRenderer::TextureName(TextureId id, unsigned fallback) const {
    if (id.IsNull() || !FindTexture(id) || id.index >= textures_.size()) return fallback;
    return textures_[id.index].name;
}

// ---- render targets ----

bool GlRenderer::OnCreateRenderTarget(RenderTargetId id, TextureId color, int width, int height) {
    GlTarget& t = Slot(targets_, id.index);
    t.color = color;
    t.width = width;
    t.height = height;
    glGenFramebuffers(1, &t.fbo);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[color.index].name,
                           0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) OnDestroyRenderTarget(id);
    return ok;
}

void GlRenderer::OnDestroyRenderTarget(RenderTargetId id) {
    GlTarget& t = targets_[id.index];
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

namespace {
// The colour of `fbo`, bottom row first, 4 bytes a pixel in `format` (GL_RGBA or GL_BGRA).
void ReadColor(GLuint fbo, int width, int height, GLenum format, std::vector<std::uint8_t>& out) {
    out.resize(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, format, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}
}  // namespace

Image GlRenderer::ReadFramebuffer(unsigned fbo, int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    ReadColor(fbo, width, height, GL_RGBA, image.rgba);
    return image;
}

Image GlRenderer::OnReadRenderTarget(RenderTargetId id) {
    const GlTarget& t = targets_[id.index];
    return ReadFramebuffer(t.fbo, t.width, t.height);
}

Image GlRenderer::OnReadPixels(const FrameDesc& last) {
    if (!last.target.IsNull() && IsAlive(last.target)) return OnReadRenderTarget(last.target);
    if (!frameFbo_) return {};
    return ReadFramebuffer(frameFbo_, frameWidth_, frameHeight_);
}

// The window's frame is drawn into an offscreen buffer and copied to the window at the end, so the
// last frame can be read back at any time, even after the window has swapped.
void GlRenderer::EnsureFrameBuffer(int width, int height) {
    if (frameFbo_ && width == frameWidth_ && height == frameHeight_) return;
    if (!frameFbo_) {
        glGenFramebuffers(1, &frameFbo_);
        glGenTextures(1, &frameColor_);
        glGenFramebuffers(1, &spareFbo_);
        glGenTextures(1, &spareColor_);
        glGenRenderbuffers(1, &frameDepth_);
    }
    frameWidth_ = width;
    frameHeight_ = height;
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    for (const auto& [fbo, color] : {std::pair{frameFbo_, frameColor_}, std::pair{spareFbo_, spareColor_}}) {
        AttachFrameSizedColor(fbo, color, width, height);
        // One depth buffer serves both: it is cleared at the start of every frame.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth_);
    }
    // The sky's copy has the frame's own size and format, so copying it over is a plain memory copy.
    if (!skyFbo_) {
        glGenFramebuffers(1, &skyFbo_);
        glGenTextures(1, &skyColor_);
    }
    AttachFrameSizedColor(skyFbo_, skyColor_, width, height);
    skyKey_.clear();
    // The screen items' layer (see DrawOverlay), likewise of the frame's size.
    if (!layerFbo_) {
        glGenFramebuffers(1, &layerFbo_);
        glGenTextures(1, &layerColor_);
    }
    AttachFrameSizedColor(layerFbo_, layerColor_, width, height);
    layerColumns_ = (width + kLayerCell - 1) / kLayerCell;
    layerRows_ = (height + kLayerCell - 1) / kLayerCell;
    layerCells_.assign(static_cast<std::size_t>(layerColumns_ * layerRows_), 0);
    overlayKey_.clear();
    layerReady_ = false;
    // The sky under the layer, for the cells no 3D item reaches (see OnRenderFrame).
    if (!backdropFbo_) {
        glGenFramebuffers(1, &backdropFbo_);
        glGenTextures(1, &backdropColor_);
    }
    AttachFrameSizedColor(backdropFbo_, backdropColor_, width, height);
    backdropReady_ = false;
}

// The sky fills the whole view and changes only when the camera turns or the sky itself changes,
// but a software rasteriser pays for every one of its pixels each frame. So the window's frame
// starts from a copy of the sky drawn once (over the clear colour, in the camera's viewport) and
// redrawn only when something it was drawn from changes. Returns false when there is no sky.
bool GlRenderer::CacheSky(const FramePacket& frame, int width, int height) {
    const FrameDesc& f = frame.desc;
    const MaterialData* m = FindMaterial(f.skyMaterial);
    if (!m || !skyFbo_) return false;
    std::vector<float>& key = scratchKey_;
    key.clear();
    const RenderCamera& c = f.camera;
    key.insert(key.end(),
               {static_cast<float>(width), static_cast<float>(height), c.rotation.x, c.rotation.y,
                c.rotation.z, c.rotation.w, c.fieldOfView, c.viewport.x, c.viewport.y, c.viewport.width,
                c.viewport.height, f.clearColor.r, f.clearColor.g, f.clearColor.b, f.clearColor.a});
    for (const Uniform& u : sky_.properties) {
        if (u.type == GL_FLOAT) {
            key.push_back(FloatOf(*m, u.name));
        } else if (u.type == GL_FLOAT_VEC4) {
            const RenderColor col = ColorOf(*m, u.name);
            key.insert(key.end(), {col.r, col.g, col.b, col.a});
        } else if (u.type == GL_SAMPLER_2D) {
            const TextureId* t = m->FindTexture(u.name);
            const unsigned name = TextureName(t ? *t : TextureId{}, white_);
            const std::uint64_t version = t && name != white_ ? textures_[t->index].version : 0;
            key.insert(key.end(), {static_cast<float>(name), static_cast<float>(version >> 24),
                                   static_cast<float>(version & 0xffffff)});
        }
    }
    if (key != skyKey_) {
        glBindFramebuffer(GL_FRAMEBUFFER, skyFbo_);
        glViewport(0, 0, width, height);
        glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, f.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT);
        glViewport(static_cast<GLint>(c.viewport.x), static_cast<GLint>(c.viewport.y),
                   static_cast<GLsizei>(c.viewport.width), static_cast<GLsizei>(c.viewport.height));
        glDisable(GL_DEPTH_TEST);
        DrawSky(frame);
        skyKey_ = key;
        backdropReady_ = false;
    }
    return true;
}

// Copies the pixels [x0, x1) x [y0, y1) between two buffers of the frame's size and format: a plain
// memory copy. The scissor test must be off, as it applies to copies too.
void GlRenderer::CopyFrameRect(unsigned from, unsigned to, int x0, int y0, int x1, int y1) {
    if (x1 <= x0 || y1 <= y0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

namespace {
// The pixel rectangle [lo, hi] holding a world sphere as the camera sees it; false when the sphere
// reaches the plane of the eye. Perspective extents come from the tangents through the eye, each
// axis on its own, so the rectangle is the sphere's own, not that of a box around it.
bool SphereOnScreen(const RenderCamera& cam, glm::vec3 center, float radius, glm::vec2& lo, glm::vec2& hi) {
    const glm::vec3 v = glm::inverse(cam.rotation) * (center - cam.position);
    const glm::vec2 half = ViewSizeAtDepth(cam, 1.0f) * 0.5f;
    glm::vec2 a, b;  // the extents in the view's normalised coordinates, -1 to 1 across
    if (cam.projection == Projection::Orthographic) {
        a = (glm::vec2(v) - radius) / half;
        b = (glm::vec2(v) + radius) / half;
    } else {
        if (!(v.z > radius + 1e-4f)) return false;
        for (int axis = 0; axis < 2; ++axis) {
            const float p = v[axis];
            const float mid = std::atan2(p, v.z);
            const float spread = std::asin(std::min(1.0f, radius / std::sqrt(p * p + v.z * v.z)));
            a[axis] = std::tan(mid - spread) / half[axis];
            b[axis] = std::tan(mid + spread) / half[axis];
        }
    }
    const glm::vec2 origin(cam.viewport.x, cam.viewport.y), size(cam.viewport.width, cam.viewport.height);
    lo = origin + (a * 0.5f + 0.5f) * size;
    hi = origin + (b * 0.5f + 0.5f) * size;
    return std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y);
}
}  // namespace

// Marks sceneCells_, the layer cells this frame's 3D items can reach: a mesh's bounding sphere, a
// billboard's sphere of its half diagonal, and for each segment of a ribbon the rectangle round the
// spheres of its two ends with the half width (the segment's ribbon lies in their hull), each
// projected through the camera and grown by a pixel. An item reaching the eye's plane marks the
// whole frame. Returns the rectangle holding the marked cells.
GlRenderer::CellRect GlRenderer::SceneCells(const FramePacket& frame, int width, int height) {
    const RenderCamera& cam = frame.desc.camera;
    sceneCells_.assign(layerCells_.size(), 0);
    CellRect box{layerColumns_, layerRows_, 0, 0};
    auto mark = [&](glm::vec2 lo, glm::vec2 hi) {
        const glm::vec2 limit(static_cast<float>(width + 2), static_cast<float>(height + 2));
        lo = glm::clamp(lo, -limit, limit);
        hi = glm::clamp(hi, -limit, limit);
        const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)) - 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)) - 1);
        const int x1 = std::min(width, static_cast<int>(std::ceil(hi.x)) + 1);
        const int y1 = std::min(height, static_cast<int>(std::ceil(hi.y)) + 1);
        if (x1 <= x0 || y1 <= y0) return;
        const CellRect c{x0 / kLayerCell, y0 / kLayerCell, (x1 - 1) / kLayerCell + 1,
                         (y1 - 1) / kLayerCell + 1};
        for (int y = c.y0; y < c.y1; ++y)
            std::fill_n(sceneCells_.begin() + y * layerColumns_ + c.x0, c.x1 - c.x0, 1);
        box = {std::min(box.x0, c.x0), std::min(box.y0, c.y0), std::max(box.x1, c.x1),
               std::max(box.y1, c.y1)};
    };
    glm::vec2 lo, hi, lo2, hi2;
    for (const QueuedItem& q : frame.order) {
        if (q.kind == QueuedKind::Mesh) {
            const DrawItem& item = frame.meshes[q.index];
            const GlMesh& mesh = meshes_[item.mesh.index];
            if (mesh.indexCount < 3 || AllBackFacing(mesh.cone, item.world, cam)) continue;
            const glm::mat3 m(item.world);
            const float scale = std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
            if (!SphereOnScreen(cam, glm::vec3(item.world * glm::vec4(mesh.cone.center, 1.0f)),
                                mesh.cone.radius * scale, lo, hi))
                return MarkWholeFrame();
            mark(lo, hi);
        } else if (q.kind == QueuedKind::Line) {
            const LineItem& line = frame.lines[q.index];
            const float r = 0.5f * std::max(std::abs(line.startWidth), std::abs(line.endWidth));
            for (std::size_t i = 1; i < line.points.size(); ++i) {
                if (!SphereOnScreen(cam, line.points[i - 1], r, lo, hi) ||
                    !SphereOnScreen(cam, line.points[i], r, lo2, hi2))
                    return MarkWholeFrame();
                mark(glm::min(lo, lo2), glm::max(hi, hi2));
            }
        } else {
            for (const Billboard& b : frame.particles[q.index].billboards) {
                if (!SphereOnScreen(cam, b.position, std::abs(b.size) * 0.7072f, lo, hi))
                    return MarkWholeFrame();
                mark(lo, hi);
            }
        }
    }
    if (box.x1 <= box.x0) return {};
    return box;
}

// Copies the sky over the scene's cells, as rectangles: runs of cells along a row, each carried on
// over the rows below while they have the very same run.
void GlRenderer::CopySceneSky(const CellRect& box, int width, int height) {
    struct Open {
        int x0, x1, y0;
        bool kept;
    };
    std::vector<Open> open, added;
    auto close = [&](const Open& o, int y1) {
        CopyFrameRect(skyFbo_, frameFbo_, o.x0 * kLayerCell, o.y0 * kLayerCell,
                      std::min(width, o.x1 * kLayerCell), std::min(height, y1 * kLayerCell));
    };
    for (int y = box.y0; y <= box.y1; ++y) {
        for (Open& o : open) o.kept = false;
        added.clear();
        for (int x = box.x0; y < box.y1 && x < box.x1;) {
            if (!sceneCells_[static_cast<std::size_t>(y * layerColumns_ + x)]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < box.x1 && sceneCells_[static_cast<std::size_t>(y * layerColumns_ + end)]) ++end;
            auto same = std::find_if(open.begin(), open.end(),
                                     [&](const Open& o) { return o.x0 == x && o.x1 == end; });
            if (same != open.end())
                same->kept = true;
            else
                added.push_back({x, end, y, true});
            x = end;
        }
        for (const Open& o : open)
            if (!o.kept) close(o, y);
        std::erase_if(open, [](const Open& o) { return !o.kept; });
        open.insert(open.end(), added.begin(), added.end());
    }
}

GlRenderer::CellRect GlRenderer::MarkWholeFrame() {
    std::fill(sceneCells_.begin(), sceneCells_.end(), 1);
    return {0, 0, layerColumns_, layerRows_};
}

// ---- drawing ----

void GlRenderer::SetBlend(RenderQueue queue) {
    if (queue == RenderQueue::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // The frame's own alpha stays as cleared, so screenshots come out opaque.
    if (queue == RenderQueue::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

void GlRenderer::BindMaterial(const Program& p, const MaterialData& m, bool particlesDefault) {
    for (const Uniform& u : p.properties) {
        switch (u.type) {
            case GL_FLOAT:
                glUniform1f(u.location, FloatOf(m, u.name));
                break;
            case GL_FLOAT_VEC4: {
                const RenderColor c = ColorOf(m, u.name);
                glUniform4f(u.location, c.r, c.g, c.b, c.a);
                break;
            }
            case GL_SAMPLER_2D: {
                const TextureId* t = m.FindTexture(u.name);
                glActiveTexture(GL_TEXTURE0 + u.unit);
                glBindTexture(GL_TEXTURE_2D,
                              TextureName(t ? *t : TextureId{}, particlesDefault ? dot_ : white_));
                break;
            }
            default:
                break;
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::DrawMesh(const FramePacket& frame, const DrawItem& item) {
    // The server queues only live materials, and makes none of a shader without a program here.
    const MaterialData* m = FindMaterial(item.material);
    VELMORA_CHECK(faultLog(), m != nullptr);
    const auto it = materialPrograms_.find(m->shader);
    VELMORA_CHECK(faultLog(), it != materialPrograms_.end());
    const Program& p = it->second;
    const GlMesh& mesh = meshes_[item.mesh.index];
    const FrameDesc& f = frame.desc;
    // Back faces are culled below, so a mesh facing wholly away would draw nothing.
    if (AllBackFacing(mesh.cone, item.world, f.camera)) return;
    glUseProgram(p.name);
    const glm::mat4 vp = ViewProjectionMatrix(f.camera);
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.world)));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.world));
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    const glm::vec3 dir =
        glm::length(f.light.direction) > 0 ? glm::normalize(f.light.direction) : glm::vec3(0, -1, 0);
    glUniform3fv(p.lightDir, 1, glm::value_ptr(dir));
    const glm::vec3 lc = glm::vec3(f.light.color) * f.light.intensity;
    glUniform3fv(p.lightColor, 1, glm::value_ptr(lc));
    glUniform3f(p.ambient, f.ambient.r, f.ambient.g, f.ambient.b);
    glUniform3fv(p.cameraPos, 1, glm::value_ptr(f.camera.position));
    glUniform1f(p.transparent, QueueOf(*m) == RenderQueue::Opaque ? 0.0f : 1.0f);
    const bool particles = m->shader.rfind("Particles/", 0) == 0;
    BindMaterial(p, *m, particles);
    // Blended surfaces with open backs (shields, faded skins) still only show their front faces.
    glEnable(GL_CULL_FACE);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    // A software rasteriser starts shading only what has been flushed to it; handing over the frame
    // in parts lets its threads shade the first part while this thread still transforms the rest.
    trianglesSinceFlush_ += mesh.indexCount / 3;
    if (trianglesSinceFlush_ >= kFlushTriangles) {
        glFlush();
        trianglesSinceFlush_ = 0;
    }
}

void GlRenderer::DrawSky(const FramePacket& frame) {
    const MaterialData* m = FindMaterial(frame.desc.skyMaterial);
    if (!m) return;
    glUseProgram(sky_.name);
    // A perspective projection even for orthographic cameras: the sky is infinitely far away.
    RenderCamera c = frame.desc.camera;
    c.projection = Projection::Perspective;
    c.nearClip = 0.1f;
    c.farClip = 10.0f;
    const glm::mat4 vp = ProjectionMatrix(c) * RotationOnlyViewMatrix(c);
    glUniformMatrix4fv(sky_.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    BindMaterial(sky_, *m, false);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(skySphere_.vao);
    glDrawElements(GL_TRIANGLES, skySphere_.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::DrawDynamic(const std::vector<Vertex>& v, const std::vector<std::uint32_t>& idx) {
    if (idx.empty()) return;
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    // Orphan then fill: the driver need not wait for last frame's draw to finish with the buffer.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                 idx.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::DrawLine(const FramePacket& frame, const LineItem& line) {
    const RenderCamera& cam = frame.desc.camera;
    const std::size_t n = line.points.size();
    std::vector<float> along(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + glm::length(line.points[i] - line.points[i - 1]);
    const float total = along.back() > 0 ? along.back() : 1.0f;
    auto& v = scratchVertices_;
    auto& idx = scratchIndices_;
    v.clear();
    idx.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 p = line.points[i];
        const glm::vec3 prev = line.points[i == 0 ? 0 : i - 1];
        const glm::vec3 next = line.points[i + 1 == n ? n - 1 : i + 1];
        glm::vec3 tangent = next - prev;
        if (glm::length(tangent) < 1e-6f) tangent = cam.Right();
        const glm::vec3 toCamera =
            cam.projection == Projection::Orthographic ? -cam.Forward() : cam.position - p;
        glm::vec3 side = glm::cross(tangent, toCamera);
        // A segment pointing straight at the camera has no visible side; any perpendicular will do.
        if (glm::length(side) < 1e-6f) side = glm::cross(tangent, cam.Up());
        if (glm::length(side) < 1e-6f) side = cam.Right();
        side = glm::normalize(side);
        const float t = along[i] / total;
        const float width = line.startWidth + (line.endWidth - line.startWidth) * t;
        const RenderColor c = line.pointColors.size() == n
                                  ? line.pointColors[i]
                                  : line.startColor + (line.endColor - line.startColor) * t;
        v.push_back({p - side * width * 0.5f, {0, 1, 0}, {t, 1.0f}, c});
        v.push_back({p + side * width * 0.5f, {0, 1, 0}, {t, 0.0f}, c});
        if (i + 1 < n) {
            const auto a = static_cast<std::uint32_t>(2 * i);
            idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    glUseProgram(dynamic_.name);
    glUniformMatrix4fv(dynamic_.viewProj, 1, GL_FALSE, glm::value_ptr(ViewProjectionMatrix(cam)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureName(line.texture, white_));
    glDisable(GL_CULL_FACE);
    DrawDynamic(v, idx);
}

void GlRenderer::DrawParticles(const FramePacket& frame, const ParticleItem& item) {
    const RenderCamera& cam = frame.desc.camera;
    const glm::vec3 right = cam.Right(), up = cam.Up(), forward = cam.Forward();
    std::vector<const Billboard*> order;
    order.reserve(item.billboards.size());
    for (const Billboard& b : item.billboards) order.push_back(&b);
    if (item.blend == ParticleBlend::Alpha) {
        // Back to front, so nearer smoke covers farther smoke.
        std::sort(order.begin(), order.end(), [&](const Billboard* a, const Billboard* b) {
            return glm::dot(a->position - cam.position, forward) >
                   glm::dot(b->position - cam.position, forward);
        });
    }
    auto& v = scratchVertices_;
    auto& idx = scratchIndices_;
    v.clear();
    idx.clear();
    for (const Billboard* b : order) {
        const float r = glm::radians(b->rotation);
        const float h = b->size * 0.5f;
        const glm::vec3 ax = (right * std::cos(r) + up * std::sin(r)) * h;
        const glm::vec3 ay = (-right * std::sin(r) + up * std::cos(r)) * h;
        const auto base = static_cast<std::uint32_t>(v.size());
        v.push_back({b->position - ax + ay, {0, 1, 0}, {0, 0}, b->color});
        v.push_back({b->position + ax + ay, {0, 1, 0}, {1, 0}, b->color});
        v.push_back({b->position + ax - ay, {0, 1, 0}, {1, 1}, b->color});
        v.push_back({b->position - ax - ay, {0, 1, 0}, {0, 1}, b->color});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    glUseProgram(dynamic_.name);
    glUniformMatrix4fv(dynamic_.viewProj, 1, GL_FALSE, glm::value_ptr(ViewProjectionMatrix(cam)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureName(item.texture, dot_));
    glDisable(GL_CULL_FACE);
    DrawDynamic(v, idx);
}

// Consecutive items that draw with the same texture, fill and clipping go out as one draw: the
// screens are hundreds of small quads and glyph runs, and each draw has a fixed cost of its own.
// Only neighbours are merged, so the items still cover each other in their given order.
void GlRenderer::DrawOverlayItems(const FramePacket& frame, int width, int height, bool marking) {
    const glm::mat4 screen =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    for (const Program* p : {&overlayFill_, &overlay_}) {
        glUseProgram(p->name);
        glUniformMatrix4fv(p->screen, 1, GL_FALSE, glm::value_ptr(screen));
    }
    bool filling = false;
    glActiveTexture(GL_TEXTURE0);
    auto& v = scratchVertices_;
    auto& idx = scratchIndices_;
    v.clear();
    idx.clear();
    struct BatchState {
        GLuint texture = 0;
        int fillMode = 0;
        float fillAmount = 0.0f;
        bool clipped = false;
        glm::ivec4 scissor{0};
        bool operator==(const BatchState&) const = default;
    };
    BatchState batch;
    auto flush = [&] {
        if (idx.empty()) return;
        if (batch.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(batch.scissor.x, batch.scissor.y, batch.scissor.z, batch.scissor.w);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        if ((batch.fillMode != 0) != filling) {
            filling = batch.fillMode != 0;
            glUseProgram(filling ? overlayFill_.name : overlay_.name);
        }
        if (filling) {
            glUniform1i(overlayFill_.fillMode, batch.fillMode);
            glUniform1f(overlayFill_.fillAmount, batch.fillAmount);
        }
        DrawDynamic(v, idx);
        v.clear();
        idx.clear();
    };
    auto begin = [&](const BatchState& next) {
        if (!(next == batch)) flush();
        batch = next;
    };
    // Marks the layer's cells a quad touches, inside the batch's clip rectangle.
    auto mark = [&](glm::vec2 lo, glm::vec2 hi) {
        if (!marking) return;
        if (batch.clipped) {
            lo = glm::max(lo, glm::vec2(batch.scissor.x, batch.scissor.y));
            hi =
                glm::min(hi, glm::vec2(batch.scissor.x + batch.scissor.z, batch.scissor.y + batch.scissor.w));
        }
        if (hi.x <= lo.x || hi.y <= lo.y) return;
        // The pixels [floor(lo), ceil(hi)) it can touch.
        const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)) / kLayerCell);
        const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)) / kLayerCell);
        const int x1 = std::min(layerColumns_ - 1, (static_cast<int>(std::ceil(hi.x)) - 1) / kLayerCell);
        const int y1 = std::min(layerRows_ - 1, (static_cast<int>(std::ceil(hi.y)) - 1) / kLayerCell);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) layerCells_[static_cast<std::size_t>(y * layerColumns_ + x)] = 1;
    };
    std::vector<GlyphQuad> glyphs;
    for (const OverlayItem& o : frame.overlay) {
        BatchState next;
        next.clipped = o.isText ? frame.texts[o.index].clipped : frame.quads[o.index].clipped;
        if (next.clipped) {
            const glm::vec4 c = o.isText ? frame.texts[o.index].clipRect : frame.quads[o.index].clipRect;
            if (c.z <= 0.0f || c.w <= 0.0f) continue;
            next.scissor = {static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(c.y)),
                            static_cast<GLsizei>(std::ceil(c.z)), static_cast<GLsizei>(std::ceil(c.w))};
        }
        if (!o.isText) {
            const ScreenQuad& q = frame.quads[o.index];
            // Fully transparent items blend to exactly what is beneath, so they are not drawn.
            if (q.color.a <= 0.0f) continue;
            next.texture = TextureName(q.texture, white_);
            next.fillMode = static_cast<int>(q.fill);
            // Without a fill the amount is never read, so it does not split a batch.
            next.fillAmount = q.fill == FillMode::None ? 0.0f : std::clamp(q.fillAmount, 0.0f, 1.0f);
            begin(next);
            mark(glm::min(q.min, q.max), glm::max(q.min, q.max));
            const glm::vec4 uv = q.uvRect;
            const auto base = static_cast<std::uint32_t>(v.size());
            // Corners: bottom-left, bottom-right, top-right, top-left; uv v0 is the image's top edge.
            v.push_back({{q.min.x, q.min.y, 0}, {0, 0, 0}, {uv.x, uv.w}, q.color});
            v.push_back({{q.max.x, q.min.y, 0}, {1, 0, 0}, {uv.z, uv.w}, q.color});
            v.push_back({{q.max.x, q.max.y, 0}, {1, 1, 0}, {uv.z, uv.y}, q.color});
            v.push_back({{q.min.x, q.max.y, 0}, {0, 1, 0}, {uv.x, uv.y}, q.color});
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
            const TextItem& t = frame.texts[o.index];
            if (t.color.a <= 0.0f) continue;
            const int font = t.font == TextFont::Bold ? 1 : 0;
            std::unique_ptr<TextAtlas>& atlas = text_[font];
            GLuint& atlasTexture = atlasTexture_[font];
            if (!atlas) atlas = std::make_unique<TextAtlas>(FontPath(t.font));
            if (!atlas->Ok()) {
                if (!textErrorReported_) ReportTextError(atlas->Error());
                textErrorReported_ = true;
                continue;
            }
            glyphs.clear();
            atlas->Layout(t, glyphs);
            if (atlas->Dirty()) {
                // Glyphs already batched are drawn with the atlas they were laid out in.
                flush();
                TextureDesc d;
                d.wrapU = d.wrapV = TextureWrap::Clamp;
                if (!atlasTexture)
                    atlasTexture =
                        MakeTexture(TextAtlas::kAtlasSize, TextAtlas::kAtlasSize, atlas->Pixels().data(), d);
                glBindTexture(GL_TEXTURE_2D, atlasTexture);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, TextAtlas::kAtlasSize, TextAtlas::kAtlasSize, GL_RGBA,
                                GL_UNSIGNED_BYTE, atlas->Pixels().data());
                atlas->MarkUploaded();
            }
            next.texture = atlasTexture;
            begin(next);
            for (const GlyphQuad& g : glyphs) {
                mark(glm::min(g.min, g.max), glm::max(g.min, g.max));
                const auto base = static_cast<std::uint32_t>(v.size());
                v.push_back({{g.min.x, g.min.y, 0}, {0, 0, 0}, {g.uvMin.x, g.uvMin.y}, t.color});
                v.push_back({{g.max.x, g.min.y, 0}, {1, 0, 0}, {g.uvMax.x, g.uvMin.y}, t.color});
                v.push_back({{g.max.x, g.max.y, 0}, {1, 1, 0}, {g.uvMax.x, g.uvMax.y}, t.color});
                v.push_back({{g.min.x, g.max.y, 0}, {0, 1, 0}, {g.uvMin.x, g.uvMax.y}, t.color});
                idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        }
    }
    flush();
    glDisable(GL_SCISSOR_TEST);
}

namespace {
template <class T>
void Append(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}
}  // namespace

// Everything the screen items' pixels are made from: equal keys draw equal pixels.
void GlRenderer::OverlayKey(const FramePacket& frame, int width, int height, std::string& key) const {
    key.clear();
    Append(key, width);
    Append(key, height);
    for (const OverlayItem& o : frame.overlay) {
        Append(key, o.isText);
        if (!o.isText) {
            const ScreenQuad& q = frame.quads[o.index];
            const unsigned name = TextureName(q.texture, white_);
            const std::uint64_t version = name != white_ ? textures_[q.texture.index].version : 0;
            Append(key, name);
            Append(key, version);
            Append(key, q.min);
            Append(key, q.max);
            Append(key, q.uvRect);
            Append(key, q.color);
            Append(key, q.fill);
            Append(key, q.fillAmount);
            Append(key, q.clipped);
            Append(key, q.clipRect);
        } else {
            const TextItem& t = frame.texts[o.index];
            Append(key, t.text.size());
            key += t.text;
            Append(key, t.position);
            Append(key, t.size);
            Append(key, t.color);
            Append(key, t.align);
            Append(key, t.font);
            Append(key, t.clipped);
            Append(key, t.clipRect);
        }
    }
}

// The screen items often stay the same for many frames while a software rasteriser pays for every
// pixel of every one of them, overlapping as they do, each frame. So once the window's items are
// the same as in the frame before, they are drawn once into a layer of the frame's size (colour
// premultiplied by its coverage) and the layer is then laid over each frame, only where items lie.
// A change draws them straight onto the frame again until they stay put. Decided at the start of
// the frame, since a frame whose items are laid from the layer can start from the backdrop.
GlRenderer::OverlayUse GlRenderer::PrepareOverlay(const FramePacket& frame, int width, int height) {
    if (frame.overlay.empty()) return OverlayUse::None;
    if (!frame.desc.target.IsNull() || layerFbo_ == 0) return OverlayUse::Direct;
    OverlayKey(frame, width, height, scratchOverlayKey_);
    if (scratchOverlayKey_ != overlayKey_) {
        std::swap(overlayKey_, scratchOverlayKey_);
        layerReady_ = false;
        backdropReady_ = false;
        return OverlayUse::Direct;
    }
    return layerReady_ ? OverlayUse::Layer : OverlayUse::BuildLayer;
}

void GlRenderer::DrawOverlay(const FramePacket& frame, int width, int height, OverlayUse use,
                             const CellRect* within, bool skyCopied) {
    if (use == OverlayUse::None) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (use == OverlayUse::BuildLayer) {
        glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        std::fill(layerCells_.begin(), layerCells_.end(), 0);
        DrawOverlayItems(frame, width, height, true);
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
        layerReady_ = true;
    }
    if (use != OverlayUse::Direct) {
        CompositeLayer(width, height, within);
        if (skyCopied && !backdropReady_) BuildBackdrop(width, height);
        return;
    }
    SetBlend(RenderQueue::Transparent);
    DrawOverlayItems(frame, width, height, false);
}

// The backdrop is the cached sky with the layer laid over it, exactly as a frame gets it: a frame
// whose 3D items leave a cell alone would end with these very pixels there.
void GlRenderer::BuildBackdrop(int width, int height) {
    glDisable(GL_SCISSOR_TEST);
    CopyFrameRect(skyFbo_, backdropFbo_, 0, 0, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, backdropFbo_);
    CompositeLayer(width, height, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    backdropReady_ = true;
}

void GlRenderer::CompositeLayer(int width, int height, const CellRect* within) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // The layer's colour is premultiplied; the frame's own alpha stays as cleared.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(overlay_.name);
    const glm::mat4 screen =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glUniformMatrix4fv(overlay_.screen, 1, GL_FALSE, glm::value_ptr(screen));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, layerColor_);
    auto& v = scratchVertices_;
    auto& idx = scratchIndices_;
    v.clear();
    idx.clear();
    const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
    const glm::vec4 white(1.0f);
    const CellRect cells = within ? *within : CellRect{0, 0, layerColumns_, layerRows_};
    // Within the scene's cells only those its 3D items reach; there the layer goes over them.
    auto marked = [&](int x, int y) {
        const auto i = static_cast<std::size_t>(y * layerColumns_ + x);
        return layerCells_[i] && (!within || sceneCells_[i]);
    };
    // One quad per run of marked cells along a row.
    for (int y = cells.y0; y < cells.y1; ++y) {
        for (int x = cells.x0; x < cells.x1;) {
            if (!marked(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < cells.x1 && marked(end, y)) ++end;
            const glm::vec2 lo(static_cast<float>(x * kLayerCell), static_cast<float>(y * kLayerCell));
            const glm::vec2 hi = glm::min(
                glm::vec2(static_cast<float>(end * kLayerCell), static_cast<float>((y + 1) * kLayerCell)),
                size);
            // The layer's rows run bottom-up like the frame's, so its texture coordinates are the
            // pixel's own position.
            const glm::vec2 uvLo = lo / size, uvHi = hi / size;
            const auto base = static_cast<std::uint32_t>(v.size());
            v.push_back({{lo.x, lo.y, 0}, {0, 0, 0}, {uvLo.x, uvLo.y}, white});
            v.push_back({{hi.x, lo.y, 0}, {1, 0, 0}, {uvHi.x, uvLo.y}, white});
            v.push_back({{hi.x, hi.y, 0}, {1, 1, 0}, {uvHi.x, uvHi.y}, white});
            v.push_back({{lo.x, hi.y, 0}, {0, 1, 0}, {uvLo.x, uvHi.y}, white});
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            x = end;
        }
    }
    DrawDynamic(v, idx);
}

void GlRenderer::OnRenderFrame(const FramePacket& frame) {
    surface_.MakeCurrent();
    const FrameDesc& f = frame.desc;
    int width = 0, height = 0;
    unsigned fbo = 0;
    if (!f.target.IsNull()) {
        const GlTarget& t = targets_[f.target.index];
        // Drawing into a target changes its colour texture as an upload would.
        if (t.color.index < textures_.size()) textures_[t.color.index].version = ++textureUploads_;
        fbo = t.fbo;
        width = t.width;
        height = t.height;
    } else {
        width = std::max(1, surface_.Width());
        height = std::max(1, surface_.Height());
        EnsureFrameBuffer(width, height);
        std::swap(frameFbo_, spareFbo_);
        std::swap(frameColor_, spareColor_);
        fbo = frameFbo_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const OverlayUse overlay = PrepareOverlay(frame, width, height);
    // In the window's frame the sky is copied in first; it lies at the far plane, so what is drawn
    // after covers it just as when the sky is drawn after the opaque items.
    const bool skyCopied = f.target.IsNull() && CacheSky(frame, width, height);
    // While the sky and the screen items stay put, most of the frame would end as the backdrop (the
    // sky with the layer over it) every time. Then the frame starts from the backdrop, only the
    // cells the 3D items can reach start from the sky alone, the items are held to those cells by
    // the scissor, and only there is the layer laid over them.
    const bool backdrop = skyCopied && backdropReady_ && overlay == OverlayUse::Layer;
    CellRect scene;
    glm::ivec4 scenePixels(0);  // x, y, width, height
    if (backdrop) {
        scene = SceneCells(frame, width, height);
        const int x0 = scene.x0 * kLayerCell, y0 = scene.y0 * kLayerCell;
        const int x1 = std::min(width, scene.x1 * kLayerCell), y1 = std::min(height, scene.y1 * kLayerCell);
        scenePixels = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        CopyFrameRect(backdropFbo_, frameFbo_, 0, 0, width, height);
        CopySceneSky(scene, width, height);
    } else if (skyCopied) {
        CopyFrameRect(skyFbo_, frameFbo_, 0, 0, width, height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, f.clearColor.a);
    glClearDepth(1.0);
    glClear(skyCopied ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const ViewportRect& vp = f.camera.viewport;
    glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.width),
               static_cast<GLsizei>(vp.height));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    if (backdrop) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(scenePixels.x, scenePixels.y, scenePixels.z, scenePixels.w);
    }

    bool skyDrawn = skyCopied;
    for (const QueuedItem& q : frame.order) {
        if (!skyDrawn && q.queue != RenderQueue::Opaque) {
            DrawSky(frame);
            skyDrawn = true;
        }
        SetBlend(q.queue);
        switch (q.kind) {
            case QueuedKind::Mesh:
                DrawMesh(frame, frame.meshes[q.index]);
                break;
            case QueuedKind::Line:
                DrawLine(frame, frame.lines[q.index]);
                break;
            case QueuedKind::Particles:
                DrawParticles(frame, frame.particles[q.index]);
                break;
        }
    }
    if (!skyDrawn) DrawSky(frame);
    glDisable(GL_SCISSOR_TEST);
    DrawOverlay(frame, width, height, overlay, backdrop ? &scene : nullptr, skyCopied);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);

    if (f.target.IsNull() && surface_.TakesPixels()) {
        // Read back and handed over: a memory copy, where drawing it into the window's
        // framebuffer would be a shading pass over every pixel.
        ReadColor(frameFbo_, width, height, GL_BGRA, scratchFrame_);
        surface_.ShowPixels(scratchFrame_.data(), width, height);
    } else if (f.target.IsNull()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace velmora
