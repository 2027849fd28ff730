/*
 * Turns the components listed in the world's RenderRegistry into one frame of submissions to the
 * Renderer. RenderFrame settles camera, sky and light before BeginFrame, then walks meshes,
 * drawables, lines, trails and particles, and for the window also images, texts and overlays.
 * Assets pass through the Upload overloads, which keep the renderer's handle in the asset's own
 * cache and make it anew once the renderer no longer knows it. The frame's view and layer mask are
 * stored as members so that Shows and self-submitting drawables can use them.
 */
#include "engine/scene/scene_renderer.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/paint/paintable_texture.h"
#include "engine/scene/camera.h"
#include "engine/scene/drawable.h"
#include "engine/scene/line_renderer.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/render_registry.h"
#include "engine/scene/screen_overlay.h"

namespace velmora {

namespace {
RenderColor ToRender(Color c) {
    return RenderColor(c.r, c.g, c.b, c.a);
}
}  // namespace

// Returns an empty id when the texture cannot be made. No new id is cached in that case, so the
// next call tries, and logs, again.
TextureId SceneRenderer::Upload(const Texture& t) {
    auto& cache = t.render;
    if (!cache.id || !renderer_.IsAlive(cache.id)) {
        TextureDesc sampling;
        sampling.wrapU = t.repeat ? TextureWrap::Repeat : TextureWrap::Clamp;
        sampling.filter = t.filterPoint ? TextureFilter::Point : TextureFilter::Bilinear;
        // The source is chosen in order: a paintable's current pixels, then the file, then the
        // pixels held in memory.
        Result<TextureId> r = [&]() -> Result<TextureId> {
            if (t.paintable) {
                sampling.width = t.paintable->Width();
                sampling.height = t.paintable->Height();
                // The whole image is sent here, so the pending dirty rectangles are taken and
                // dropped right after; left in place, they would be sent a second time by the next
                // call.
                auto made = renderer_.CreateTexture(sampling, t.paintable->Pixels());
                (void)t.paintable->TakeDirtyRects();
                return made;
            }
            if (!t.file.empty()) return renderer_.LoadTexture(t.file, sampling);
            sampling.width = std::max(t.width, 1);
            sampling.height = std::max(t.height, 1);
            return renderer_.CreateTexture(sampling, t.pixels);
        }();
        if (!r.Ok()) {
            world_.log().Write(LogLevel::Error,
                               "Texture \"" + t.path + "\" could not be made: " + r.Error().What());
            return {};
        }
        cache.id = r.Value();
        return cache.id;
    }
    if (t.paintable) {
        auto pixels = t.paintable->Pixels();
        int w = t.paintable->Width();
        for (auto& rect : t.paintable->TakeDirtyRects()) {
            if (rect.Empty()) continue;
            // Offset of the rectangle's first pixel at four values per pixel: with w = 256, x = 10
            // and y = 2 it is (2 * 256 + 10) * 4 = 2088. The span runs on to the end of the image,
            // and w is passed along so that the following rows can be found.
            auto start = static_cast<size_t>((rect.y * w + rect.x) * 4);
            (void)renderer_.UpdateTextureRect(cache.id, rect.x, rect.y, rect.width, rect.height,
                                              pixels.subspan(start), w);
        }
    }
    return cache.id;
}

MaterialId SceneRenderer::Upload(const Material& m) {
    auto& cache = m.render;
    if (!cache.id || !renderer_.IsAlive(cache.id)) {
        auto r = renderer_.CreateMaterial(MaterialDesc{m.shader, m.transparent});
        if (!r.Ok()) {
            world_.log().Write(LogLevel::Error, "Material \"" + m.name + "\": " + r.Error().What());
            // The fallback keeps the material's transparency, and its properties are still sent
            // below under their own names.
            r = renderer_.CreateMaterial(MaterialDesc{"Standard", m.transparent});
            VELMORA_CHECK(world_.log(), r.Ok(), MaterialId{});
        }
        cache.id = r.Value();
        // Zero stands for nothing sent yet, so any other material version makes the test below
        // send all properties to the new handle.
        cache.version = 0;
    }
    if (cache.version != m.version()) {
        for (auto& [name, v] : m.floats()) renderer_.SetFloat(cache.id, name, v);
        for (auto& [name, c] : m.colors()) renderer_.SetColor(cache.id, name, ToRender(c));
        // Each texture is uploaded first because SetTexture needs its id.
        for (auto& [name, t] : m.textures())
            if (t) renderer_.SetTexture(cache.id, name, Upload(*t));
        renderer_.SetTransparent(cache.id, m.transparent);
        cache.version = m.version();
    } else {
        // Painted textures change without the material changing.
        for (auto& [name, t] : m.textures())
            if (t && t->paintable) Upload(*t);
    }
    return cache.id;
}

// An empty id means there is nothing to draw, because the mesh has no indices or could not be
// made; callers must test for it before submitting.
MeshId SceneRenderer::Upload(const Mesh& m) {
    auto& cache = m.render;
    if (!cache.id || !renderer_.IsAlive(cache.id)) {
        if (m.data.indices.empty()) return {};
        auto r = renderer_.CreateMesh(m.data);
        if (!r.Ok()) {
            world_.log().Write(LogLevel::Error, "Mesh could not be made: " + r.Error().What());
            return {};
        }
        cache.id = r.Value();
        cache.version = m.version;
    } else if (cache.version != m.version) {
        // A mesh that has been emptied gives up its renderer copy. With the id cleared, a later
        // call takes the creation branch again once there are indices.
        if (m.data.indices.empty()) {
            renderer_.DestroyMesh(cache.id);
            cache.id = {};
            return {};
        }
        (void)renderer_.UpdateMesh(cache.id, m.data);
        cache.version = m.version;
    }
    return cache.id;
}

// Layer n shows when bit n of the mask is set: layer 9 passes with mask 0x200. The & 31 keeps the
// shift inside the 32-bit mask, so layer 33 tests bit 1. Between frames this still answers for the
// last frame's mask.
bool SceneRenderer::Shows(const Component& c) const {
    return ((frameMask_ >> (c.gameObject()->layer() & 31)) & 1u) != 0;
}

Camera* SceneRenderer::MainCamera() const {
    auto& cams = RenderRegistry::Of(world_).cameras.items;
    Camera* best = nullptr;
    for (Camera* c : cams) {
        if (!c->isActiveAndEnabled()) continue;
        // A camera without clearDepthOnly beats one with it whatever their depths; within one kind
        // the lower depth wins, and a tie keeps the earlier in the list. Depth-only at 0, then
        // clearing cameras at 5 and 2, ends with the one at 2.
        bool better = !best || (best->clearDepthOnly && !c->clearDepthOnly) ||
                      (best->clearDepthOnly == c->clearDepthOnly && c->depth < best->depth);
        if (better) best = c;
    }
    return best;
}

RenderCamera SceneRenderer::ViewOf(const Camera& c) const {
    RenderCamera rc;
    rc.position = c.transform()->position();
    rc.rotation = c.transform()->rotation();
    rc.projection = c.orthographic ? Projection::Orthographic : Projection::Perspective;
    rc.fieldOfView = c.fieldOfView;
    rc.orthographicSize = c.orthographicSize;
    rc.nearClip = c.nearClipPlane;
    rc.farClip = c.farClipPlane;
    if (const Screen* s = world_.Service<Screen>())
        rc.viewport = ViewportRect{0, 0, static_cast<float>(s->width), static_cast<float>(s->height)};
    return rc;
}

// A null main camera is accepted: the frame is still drawn, with the default view and every layer
// visible.
void SceneRenderer::Render() {
    RenderFrame(MainCamera(), {});
}

void SceneRenderer::RenderTo(const Camera& camera, RenderTargetId target) {
    if (renderer_.IsAlive(target)) RenderFrame(&camera, target);
}

void SceneRenderer::RenderFrame(const Camera* cam, RenderTargetId target) {
    RenderRegistry& reg = RenderRegistry::Of(world_);
    FrameDesc frame;
    frame.target = target;
    std::uint32_t mask = ~0u;
    if (cam) {
        frame.camera = ViewOf(*cam);
        // A zero viewport is widened to the whole target by the render server.
        if (target) frame.camera.viewport = ViewportRect{0, 0, 0, 0};
        frame.clearColor = ToRender(cam->backgroundColor);
        mask = cam->cullingMask;
    } else if (const Screen* s = world_.Service<Screen>()) {
        frame.camera.viewport =
            ViewportRect{0, 0, static_cast<float>(s->width), static_cast<float>(s->height)};
    }
    if (reg.settings.skybox) frame.skyMaterial = Upload(*reg.settings.skybox);
    frame.ambient = ToRender(reg.settings.ambient);
    // The first active light in the list lights the frame and the others are ignored; with none,
    // FrameDesc's own light values stand.
    for (Light* l : reg.lights.items) {
        if (!l->isActiveAndEnabled()) continue;
        frame.light.direction = l->transform()->forward();
        frame.light.color = ToRender(l->color);
        frame.light.intensity = l->intensity;
        break;
    }
    renderer_.BeginFrame(frame);
    // Must be set before the lists are walked, since the layer tests read the mask and drawables
    // ask for the view while submitting.
    frameCamera_ = frame.camera;
    frameMask_ = mask;
    auto visible = [this](const Component* c) { return Shows(*c); };
    for (MeshRenderer* r : reg.meshes.items) {
        if (!r->isActiveAndEnabled() || !visible(r)) continue;
        auto mesh = r->ResolvedMesh();
        if (!mesh) continue;
        MeshId id = Upload(*mesh);
        if (!id) continue;
        Matrix4 world = r->transform()->localToWorldMatrix();
        // One draw per material, all sharing the mesh and matrix; a material without an id loses
        // only its own draw.
        for (auto& m : r->drawMaterials()) {
            DrawItem item;
            item.mesh = id;
            item.material = Upload(*m);
            item.world = world;
            item.sortOrder = r->sortingOrder;
            if (item.material) renderer_.Submit(item);
        }
    }
    // Every listed drawable is called with no layer test here; one that wants it can ask Shows on
    // the renderer it is given.
    for (Drawable* d : reg.drawables.items) d->SubmitTo(*this);
    for (LineRenderer* l : reg.lines.items) {
        if (!l->isActiveAndEnabled() || !visible(l) || l->positionCount() < 2) continue;
        LineItem item;
        item.points = l->WorldPoints();
        item.startWidth = l->startWidth;
        item.endWidth = l->endWidth;
        item.startColor = ToRender(l->startColor);
        item.endColor = ToRender(l->endColor);
        item.additive = l->additive;
        if (l->texture) item.texture = Upload(*l->texture.asset);
        renderer_.Submit(item);
    }
    double now = world_.time().time;
    for (TrailRenderer* t : reg.trails.items) {
        if (!t->isActiveAndEnabled() || !visible(t) || t->pointCount() < 2) continue;
        LineItem item;
        for (auto& p : t->points()) {
            item.points.push_back(p.position);
            // Age is the share of the trail's time a point has lived: with time 2, a point born
            // 0.5 ago gets 0.25, a quarter of the way from startColor to endColor. A time of zero
            // or less gives 1 without dividing.
            float age = t->time > 0 ? static_cast<float>((now - p.born) / t->time) : 1.0f;
            item.pointColors.push_back(ToRender(Lerp(t->startColor, t->endColor, age)));
        }
        // The newest point is the head of the trail: draw from the tail to it.
        item.startWidth = t->endWidth;
        item.endWidth = t->startWidth;
        item.additive = t->additive;
        renderer_.Submit(item);
    }
    for (ParticleSystem* p : reg.particles.items) {
        if (!p->isActiveAndEnabled() || !visible(p) || !p->emitter() || p->particleCount() == 0) continue;
        ParticleItem item = p->emitter()->MakeItem(p->transform()->localToWorldMatrix());
        if (p->texture) item.texture = Upload(*p->texture.asset);
        renderer_.Submit(item);
    }
    if (target) {
        // This early return skips the EndFrame at the bottom, so the frame has to be closed here.
        renderer_.EndFrame();
        return;
    }
    const Screen* s = world_.Service<Screen>();
    // Without a Screen service the overlay is laid out for 720 by 1280.
    float sw = s ? static_cast<float>(s->width) : 720.0f, sh = s ? static_cast<float>(s->height) : 1280.0f;
    for (ScreenImage* img : reg.images.items) {
        if (!img->isActiveAndEnabled()) continue;
        Rect r = img->PixelRect(sw, sh);
        ScreenQuad q;
        q.min = {r.xMin, r.yMin};
        q.max = {r.xMax, r.yMax};
        q.color = ToRender(img->color);
        if (img->sprite && img->sprite->texture) {
            q.texture = Upload(*img->sprite->texture);
            const Texture& tex = *img->sprite->texture;
            float tw = std::max(1, tex.width), th = std::max(1, tex.height);
            const Rect& sr = img->sprite->rect;
            // The vertical axis is flipped between sprite rectangle and texture coordinates: in a
            // texture 100 high, a rectangle from y 20 to 60 becomes 0.4 to 0.8. The sizes are at
            // least 1, so the division holds for an unsized texture.
            q.uvRect = {sr.xMin / tw, 1.0f - sr.yMax / th, sr.xMax / tw, 1.0f - sr.yMin / th};
        }
        // Clamped before the cast so that a number from scene data stays within the four fill
        // modes.
        q.fill = static_cast<FillMode>(std::clamp(img->fillMethod, 0, 3));
        q.fillAmount = img->fillAmount;
        renderer_.Submit(q);
    }
    for (ScreenText* t : reg.texts.items) {
        if (!t->isActiveAndEnabled() || t->text.empty()) continue;
        TextItem item;
        item.text = t->text;
        // Sizes and offsets are authored for a height of 1280: at height 1920 a size of 32 becomes
        // 48. Horizontal offsets scale by height too, which keeps proportions on wider screens,
        // while anchors are fractions of the actual width and height.
        item.size = t->size * sh / 1280.0f;
        item.position = {t->anchor.x * sw + t->offset.x * sh / 1280.0f,
                         t->anchor.y * sh + t->offset.y * sh / 1280.0f};
        item.color = ToRender(t->color);
        item.align = static_cast<TextAlign>(std::clamp(t->align, 0, 2));
        renderer_.Submit(item);
    }
    // Overlays run in the order they were added, and before EndFrame so that they can still
    // submit.
    for (auto& submit : overlays_) submit();
    renderer_.EndFrame();
}

}  // namespace velmora
