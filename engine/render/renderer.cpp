/*
 * Checks requests, keeps the record behind each resource handle and assembles frames for a
 * backend, which does the graphics work in the On... hooks. Meshes, textures and render targets
 * are registered here and then created in the backend under the same id; materials exist only as
 * records here. A frame goes through BeginFrame, Submit calls and EndFrame, which sorts the queued
 * items, fills the statistics and hands everything over in one OnRenderFrame call. The packet
 * stays filled until the next BeginFrame, so a read-back can still use its description.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/check.h"
#include "engine/render/image_io.h"
#include "engine/render/internal/frame_packet.h"

namespace velmora {

namespace {

// Signed distance along the view direction, not straight-line distance: from the origin looking
// along +z, the point (3, 0, 10) has depth 10. Points behind the camera come out negative.
float ViewDepth(const RenderCamera& c, glm::vec3 p) {
    return glm::dot(p - c.position, c.Forward());
}

std::string Plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

Renderer::Renderer() : frame_(std::make_unique<FramePacket>()) {}
// Defaulted here, where FramePacket is a complete type, because unique_ptr needs that to delete
// it. It does not call DestroyAllResources: the hooks are virtual, so that call has to happen
// while the backend's overrides still exist.
Renderer::~Renderer() = default;

// Calls the backend's hooks for everything first and empties the tables afterwards, so no table
// changes while it is being walked. The colour textures of render targets are ordinary entries in
// textures_, so the second loop covers them too.
void Renderer::DestroyAllResources() {
    targets_.ForEach([&](RenderTargetId id, TargetRecord&) { OnDestroyRenderTarget(id); });
    textures_.ForEach([&](TextureId id, TextureRecord&) { OnDestroyTexture(id); });
    meshes_.ForEach([&](MeshId id, MeshInfo&) { OnDestroyMesh(id); });
    targets_ = {};
    textures_ = {};
    meshes_ = {};
    materials_ = {};
}

// ---- meshes ----

namespace {
MeshInfo InfoOf(const MeshData& d) {
    MeshInfo info;
    info.vertexCount = d.positions.size();
    info.triangleCount = d.TriangleCount();
    if (!d.positions.empty()) {
        // Starts from the first vertex rather than zero, which would stretch the box to the
        // origin: a mesh spanning x 5 to 8 keeps a minimum of 5. A mesh without positions keeps
        // the default bounds.
        info.boundsMin = info.boundsMax = d.positions.front();
        for (const glm::vec3& p : d.positions) {
            info.boundsMin = glm::min(info.boundsMin, p);
            info.boundsMax = glm::max(info.boundsMax, p);
        }
    }
    return info;
}
}  // namespace

Result<MeshId> Renderer::CreateMesh(const MeshData& data) {
    if (std::string problem = data.Validate(); !problem.empty())
        return Result<MeshId>::Fail("mesh: " + problem);
    // The record goes in first because the backend needs the id; if the backend refuses, the
    // record is taken out again and no live handle is left behind.
    const MeshId id = meshes_.Add(InfoOf(data));
    if (!OnCreateMesh(id, data)) {
        meshes_.Remove(id);
        return Result<MeshId>::Fail("mesh: the backend could not create it");
    }
    return id;
}

bool Renderer::UpdateMesh(MeshId id, const MeshData& data) {
    MeshInfo* info = meshes_.Get(id);
    if (!info || !data.Validate().empty()) return false;
    // The stored counts and bounds change only once the backend has accepted the data, so after a
    // failed update they still describe the old mesh.
    if (!OnUpdateMesh(id, data)) return false;
    *info = InfoOf(data);
    return true;
}

bool Renderer::DestroyMesh(MeshId id) {
    if (!meshes_.Contains(id)) return false;
    OnDestroyMesh(id);
    return meshes_.Remove(id);
}

// ---- textures ----

Result<TextureId> Renderer::CreateTexture(const TextureDesc& desc, std::span<const std::uint8_t> rgba) {
    if (desc.width <= 0 || desc.height <= 0 || desc.width > 16384 || desc.height > 16384)
        return Result<TextureId>::Fail("texture: size " + std::to_string(desc.width) + "x" +
                                       std::to_string(desc.height) + " is out of range");
    // Four bytes per pixel, so a 2x2 texture needs exactly 16. The cast comes first so the product
    // is computed in size_t. Empty input is allowed and reaches the backend as a null pointer,
    // meaning no initial pixels; CreateRenderTarget relies on this.
    const std::size_t need = static_cast<std::size_t>(desc.width) * desc.height * 4;
    if (!rgba.empty() && rgba.size() != need)
        return Result<TextureId>::Fail("texture: " + std::to_string(rgba.size()) + " bytes given, " +
                                       std::to_string(need) + " needed");
    const TextureId id = textures_.Add({desc, {}});
    if (!OnCreateTexture(id, desc, rgba.empty() ? nullptr : rgba.data())) {
        textures_.Remove(id);
        return Result<TextureId>::Fail("texture: the backend could not create it");
    }
    return id;
}

Result<TextureId> Renderer::LoadTexture(const std::string& pngPath, TextureDesc sampling) {
    Result<Image> image = LoadPng(pngPath);
    if (!image.Ok()) return image.Error();
    // The file decides the size; whatever width and height the caller put in `sampling` is
    // overwritten, and only its other settings count.
    sampling.width = image.Value().width;
    sampling.height = image.Value().height;
    Result<TextureId> r = CreateTexture(sampling, image.Value().rgba);
    // Wraps the failure again so that the error names the file, which CreateTexture does not know.
    if (!r.Ok()) return Error{pngPath, 0, r.Error().What()};
    return r;
}

bool Renderer::UpdateTextureRect(TextureId id, int x, int y, int w, int h,
                                 std::span<const std::uint8_t> pixels, int sourceRowPixels) {
    const TextureRecord* t = textures_.Get(id);
    if (!t || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > t->desc.width || y + h > t->desc.height)
        return false;
    // `sourceRowPixels` is the distance between row starts in the source, so a rectangle can be
    // cut out of a wider image. Zero or less means the rows are tightly packed.
    const int row = sourceRowPixels > 0 ? sourceRowPixels : w;
    if (row < w) return false;
    // The last row needs only its own w pixels, not a full stride: w = 4, h = 3 and row = 10 need
    // (2 * 10 + 4) * 4 = 96 bytes.
    const std::size_t need = (static_cast<std::size_t>(h - 1) * row + w) * 4;
    if (pixels.size() < need) return false;
    OnUpdateTextureRect(id, x, y, w, h, pixels.data(), row);
    return true;
}

bool Renderer::SetTextureSampling(TextureId id, TextureFilter filter, TextureWrap wrapU, TextureWrap wrapV) {
    TextureRecord* t = textures_.Get(id);
    if (!t) return false;
    t->desc.filter = filter;
    t->desc.wrapU = wrapU;
    t->desc.wrapV = wrapV;
    OnSetTextureSampling(id, t->desc);
    return true;
}

glm::ivec2 Renderer::TextureSize(TextureId id) const {
    const TextureRecord* t = textures_.Get(id);
    return t ? glm::ivec2(t->desc.width, t->desc.height) : glm::ivec2(0);
}

Image Renderer::ReadTexture(TextureId id) {
    return textures_.Contains(id) ? OnReadTexture(id) : Image{};
}

bool Renderer::DestroyTexture(TextureId id) {
    const TextureRecord* t = textures_.Get(id);
    // A texture owned by a render target is refused here, since the target would be left without
    // its colour buffer. It goes away through DestroyRenderTarget.
    if (!t || !t->owner.IsNull()) return false;
    OnDestroyTexture(id);
    return textures_.Remove(id);
}

const TextureDesc* Renderer::FindTexture(TextureId id) const {
    const TextureRecord* t = textures_.Get(id);
    return t ? &t->desc : nullptr;
}

// ---- materials ----

Result<MaterialId> Renderer::CreateMaterial(const MaterialDesc& desc) {
    // Unknown shader names are rejected at creation, so later code can take a material's shader to
    // be a built-in one.
    if (!FindBuiltinShader(desc.shader))
        return Result<MaterialId>::Fail("material: unknown shader \"" + desc.shader + "\"");
    MaterialData m;
    m.shader = desc.shader;
    m.transparent = desc.transparent;
    return materials_.Add(std::move(m));
}

MaterialId Renderer::CloneMaterial(MaterialId source) {
    const MaterialData* m = materials_.Get(source);
    if (!m) return {};
    // Copied before Add, so the insertion never reads through a pointer into the table it is
    // changing. Later changes to either material's own settings leave the other's alone.
    MaterialData copy = *m;
    return materials_.Add(std::move(copy));
}

bool Renderer::DestroyMaterial(MaterialId id) {
    return materials_.Remove(id);
}

// The result of this and the other setters tells only whether the material exists, not whether its
// shader has a parameter called `name`.
bool Renderer::SetFloat(MaterialId id, std::string_view name, float value) {
    MaterialData* m = materials_.Get(id);
    if (m) m->SetFloat(name, value);
    return m != nullptr;
}

bool Renderer::SetColor(MaterialId id, std::string_view name, RenderColor value) {
    MaterialData* m = materials_.Get(id);
    if (m) m->SetColor(name, value);
    return m != nullptr;
}

bool Renderer::SetTexture(MaterialId id, std::string_view name, TextureId texture) {
    MaterialData* m = materials_.Get(id);
    if (m) m->SetTexture(name, texture);
    return m != nullptr;
}

bool Renderer::SetTransparent(MaterialId id, bool transparent) {
    MaterialData* m = materials_.Get(id);
    if (m) m->transparent = transparent;
    return m != nullptr;
}

// A dead id and a live material get the same `fallback`, so callers cannot tell the two cases
// apart from the result.
float Renderer::GetFloat(MaterialId id, std::string_view name, float fallback) const {
    const MaterialData* m = materials_.Get(id);
    return m ? FloatOf(*m, name, fallback) : fallback;
}

RenderColor Renderer::GetColor(MaterialId id, std::string_view name, RenderColor fallback) const {
    const MaterialData* m = materials_.Get(id);
    return m ? ColorOf(*m, name, fallback) : fallback;
}

TextureId Renderer::GetTexture(MaterialId id, std::string_view name) const {
    const MaterialData* m = materials_.Get(id);
    const TextureId* t = m ? m->FindTexture(name) : nullptr;
    return t ? *t : TextureId{};
}

// ---- render targets ----

Result<RenderTargetId> Renderer::CreateRenderTarget(int width, int height) {
    TextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.wrapU = desc.wrapV = TextureWrap::Clamp;
    // CreateTexture also does the size check for the target, so a zero or oversized target fails
    // here before any target record exists.
    Result<TextureId> color = CreateTexture(desc);
    if (!color.Ok()) return Result<RenderTargetId>::Fail("render target: " + color.Error().What());
    const RenderTargetId id = targets_.Add({color.Value(), width, height});
    if (!OnCreateRenderTarget(id, color.Value(), width, height)) {
        targets_.Remove(id);
        // This works because the owner is not set yet; once it is, DestroyTexture would refuse.
        DestroyTexture(color.Value());
        return Result<RenderTargetId>::Fail("render target: the backend could not create it");
    }
    // From here on the texture's lifetime is tied to the target.
    textures_.Get(color.Value())->owner = id;
    return id;
}

TextureId Renderer::RenderTargetTexture(RenderTargetId id) const {
    const TargetRecord* t = targets_.Get(id);
    return t ? t->color : TextureId{};
}

bool Renderer::DestroyRenderTarget(RenderTargetId id) {
    const TargetRecord* t = targets_.Get(id);
    if (!t) return false;
    // The id is copied out because `t` points into the record that Remove is about to drop.
    const TextureId color = t->color;
    OnDestroyRenderTarget(id);
    targets_.Remove(id);
    // Goes straight to the hook and the table, since DestroyTexture refuses owned textures.
    OnDestroyTexture(color);
    textures_.Remove(color);
    return true;
}

Image Renderer::ReadRenderTarget(RenderTargetId id) {
    return targets_.Contains(id) ? OnReadRenderTarget(id) : Image{};
}

// ---- the frame ----

void Renderer::BeginFrame(const FrameDesc& frame) {
    // Adjustments below are made to the packet's copy, so the caller's FrameDesc stays as it was.
    // The camera must be in place before the first Submit, which measures depth against it.
    frame_->Clear();
    frame_->desc = frame;
    // A target's frame covers the target unless the camera asks for less.
    if (const TargetRecord* t = targets_.Get(frame.target)) {
        // An empty viewport, or one reaching past the target's right or far edge, is replaced
        // whole rather than clipped: 1920x1080 on a 256x128 target becomes 0, 0, 256, 128.
        ViewportRect& v = frame_->desc.camera.viewport;
        if (v.width <= 0 || v.height <= 0 || v.x + v.width > t->width || v.y + v.height > t->height)
            v = {0, 0, static_cast<float>(t->width), static_cast<float>(t->height)};
    } else {
        // A target id with no record is reset to the null handle, so the backend never sees a
        // stale one.
        frame_->desc.target = {};
    }
    if (!materials_.Contains(frame.skyMaterial)) frame_->desc.skyMaterial = {};
    inFrame_ = true;
}

void Renderer::Submit(const DrawItem& item) {
    VELMORA_CHECK(log_, inFrame_);
    const MaterialData* m = materials_.Get(item.material);
    // Stale ids are dropped here so a destroyed resource can never reach the backend.
    if (!m || !meshes_.Contains(item.mesh) || m->shader == "Sky") return;
    QueuedItem q;
    q.kind = QueuedKind::Mesh;
    q.queue = QueueOf(*m);
    // `order` holds small entries that point into the per-kind arrays by index. The index is the
    // array's size before the push, so the item must be appended right after, and only `order` may
    // be sorted.
    q.index = static_cast<std::uint32_t>(frame_->meshes.size());
    q.sortOrder = item.sortOrder;
    // Depth is taken at the object's origin, the translation column of its matrix, not at its
    // nearest point or the centre of its bounds.
    q.depth = ViewDepth(frame_->desc.camera, glm::vec3(item.world[3]));
    frame_->meshes.push_back(item);
    frame_->order.push_back(q);
}

void Renderer::Submit(const LineItem& line) {
    VELMORA_CHECK(log_, inFrame_);
    // Fewer than two points make no segment; returning early also keeps the division below away
    // from zero.
    if (line.points.size() < 2) return;
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : line.points) centre += p;
    // The whole line sorts by the average of its points: ends at depths 2 and 6 give 4.
    centre /= static_cast<float>(line.points.size());
    QueuedItem q;
    q.kind = QueuedKind::Line;
    q.queue = line.additive ? RenderQueue::Additive : RenderQueue::Transparent;
    q.index = static_cast<std::uint32_t>(frame_->lines.size());
    q.sortOrder = line.sortOrder;
    q.depth = ViewDepth(frame_->desc.camera, centre);
    frame_->lines.push_back(line);
    // A stale texture is cleared but the line stays queued, unlike a mesh item, which is dropped
    // when its mesh or material is gone.
    if (!textures_.Contains(line.texture)) frame_->lines.back().texture = {};
    frame_->order.push_back(q);
}

void Renderer::Submit(const ParticleItem& particles) {
    VELMORA_CHECK(log_, inFrame_);
    if (particles.billboards.empty()) return;
    glm::vec3 centre(0.0f);
    for (const Billboard& b : particles.billboards) centre += b.position;
    // All billboards of one item share a single depth, so two overlapping systems are ordered as
    // wholes and their particles do not interleave.
    centre /= static_cast<float>(particles.billboards.size());
    QueuedItem q;
    q.kind = QueuedKind::Particles;
    q.queue = particles.blend == ParticleBlend::Additive ? RenderQueue::Additive : RenderQueue::Transparent;
    q.index = static_cast<std::uint32_t>(frame_->particles.size());
    q.sortOrder = particles.sortOrder;
    q.depth = ViewDepth(frame_->desc.camera, centre);
    frame_->particles.push_back(particles);
    if (!textures_.Contains(particles.texture)) frame_->particles.back().texture = {};
    frame_->order.push_back(q);
}

void Renderer::Submit(const ScreenQuad& quad) {
    VELMORA_CHECK(log_, inFrame_);
    // Quads and texts share one overlay list, with the flag telling which array the index refers
    // to. EndFrame does not sort this list, so it keeps submission order across both kinds.
    frame_->overlay.push_back({false, static_cast<std::uint32_t>(frame_->quads.size())});
    frame_->quads.push_back(quad);
    if (!textures_.Contains(quad.texture)) frame_->quads.back().texture = {};
}

void Renderer::Submit(const TextItem& text) {
    VELMORA_CHECK(log_, inFrame_);
    if (text.text.empty()) return;
    frame_->overlay.push_back({true, static_cast<std::uint32_t>(frame_->texts.size())});
    frame_->texts.push_back(text);
}

void Renderer::EndFrame() {
    VELMORA_CHECK(log_, inFrame_);
    inFrame_ = false;
    // Queue comes first, then sortOrder, then depth. At depths 5 and 9 an opaque pair is ordered
    // 5, 9 and a blended pair 9, 5. The stable sort keeps full ties in submission order, so equal
    // items do not swap between frames.
    std::stable_sort(frame_->order.begin(), frame_->order.end(),
                     [](const QueuedItem& a, const QueuedItem& b) {
                         if (a.queue != b.queue) return a.queue < b.queue;
                         if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
                         // Opaque front to back (the depth test rejects hidden work early); blended back to
                         // front.
                         return a.queue == RenderQueue::Opaque ? a.depth < b.depth : a.depth > b.depth;
                     });
    // Counted after the filters in Submit, so items dropped there do not appear in the numbers.
    stats_ = {};
    stats_.drawItems = static_cast<int>(frame_->meshes.size());
    for (const DrawItem& d : frame_->meshes)
        stats_.triangles += static_cast<int>(meshes_.Get(d.mesh)->triangleCount);
    stats_.lines = static_cast<int>(frame_->lines.size());
    for (const ParticleItem& p : frame_->particles) stats_.particles += static_cast<int>(p.billboards.size());
    stats_.screenItems = static_cast<int>(frame_->overlay.size());
    OnRenderFrame(*frame_);
    // Lets ReadPixels go to the backend; until a first frame has been rendered it returns an empty
    // image.
    hasLastFrame_ = true;
}

Image Renderer::ReadPixels() {
    return hasLastFrame_ ? OnReadPixels(frame_->desc) : Image{};
}

bool Renderer::SaveScreenshotPng(const std::string& path) {
    const Image image = ReadPixels();
    // Frame read-backs have row 0 at the bottom, hence the bottom-up writer.
    return !image.Empty() && SavePngBottomUp(image, path);
}

// Lists only the kinds still alive, for example "2 meshes, 1 texture", and is empty when nothing
// is left. Each target has exactly one colour texture in textures_, which keeps the unsigned
// subtraction below from going under zero.
std::string Renderer::LiveResourceReport() const {
    std::string out;
    auto add = [&](std::size_t n, const char* one, const char* many) {
        if (n == 0) return;
        if (!out.empty()) out += ", ";
        out += Plural(n, one, many);
    };
    add(meshes_.LiveCount(), "mesh", "meshes");
    // A render target's own colour texture is counted with the target.
    add(textures_.LiveCount() - targets_.LiveCount(), "texture", "textures");
    add(materials_.LiveCount(), "material", "materials");
    add(targets_.LiveCount(), "render target", "render targets");
    return out;
}

}  // namespace velmora
