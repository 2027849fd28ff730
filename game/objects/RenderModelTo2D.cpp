/*
 * Draws object trees off screen and turns the pixels into images or PNG files. RenderTemplate and
 * RenderPicture both go through DrawInto, which puts a temporary copy of the source, a camera and
 * perhaps a light into the live world, renders them into a new target and removes them again; the
 * target then belongs to the caller. RenderTemplate passes it to a short-lived component whose
 * StartRender writes the file. RenderPicture reads the pixels itself and runs Unweigh, Shrink and
 * AddOutline on them, in that order.
 */
#include "game/objects/RenderModelTo2D.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/fx/lightning_bolt.h"
#include "engine/render/image_io.h"
#include "engine/render/renderer.h"
#include "engine/scene/camera.h"
#include "engine/scene/line_renderer.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/render_registry.h"
#include "engine/scene/scene_renderer.h"
#include "engine/storage/persistent_data_path.h"
#include "game/objects/FileUltil.h"
#include "game/objects/UltilsFuntion.h"

namespace velmora {

namespace {
// The "{0}" is plain text that StartRender searches for and replaces; no formatting library reads
// it.
constexpr const char* kPathFormat = "/RenderModel/{0}.png";
}

void RenderModelTo2D::Awake() {
    const PersistentDataPath* data = world()->Service<PersistentDataPath>();
    // Without a PersistentDataPath service the path starts at the working directory:
    // "./RenderModel/{0}.png".
    PathSave = (data ? data->directory.string() : std::string(".")) + kPathFormat;
}

// Two dots are refused anywhere in the name, so "a..b" fails as well as "../a".
bool RenderModelTo2D::IsSafeFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// Reads the target in _renderTexture without destroying it; that stays with whoever made it. The
// write is the last step, so an earlier failure leaves no file.
Result<std::string> RenderModelTo2D::StartRender() {
    if (!IsSafeFileName(filename))
        return Result<std::string>::Fail("\"" + filename + "\" is not a file name (no folders, no \"..\")");
    Renderer* renderer = world()->Service<Renderer>();
    if (!renderer) return Result<std::string>::Fail("no renderer");
    auto texture = UltilsFuntion::ToTexture2D(*renderer, _renderTexture);
    if (!texture.Ok()) return texture.Error();
    auto pixels = UltilsFuntion::ReadPixels(*texture.Value());
    if (!pixels.Ok()) return pixels.Error();
    std::vector<std::uint8_t> png = EncodePngTopDown(pixels.Value());
    if (png.empty()) return Result<std::string>::Fail("the picture cannot be encoded");
    std::string path = PathSave;
    // Just the first "{0}" is replaced, and a PathSave without one is used as it stands.
    if (auto at = path.find("{0}"); at != std::string::npos) path.replace(at, 3, filename);
    auto written = FileUltil::WriteFile(path, png, true);
    if (!written.Ok()) return written.Error();
    return path;
}

namespace {

bool IsLook(const Component& c, bool effects) {
    if (dynamic_cast<const MeshRenderer*>(&c)) return true;
    return effects && (dynamic_cast<const ParticleSystem*>(&c) || dynamic_cast<const LineRenderer*>(&c) ||
                       dynamic_cast<const LightningBolt*>(&c));
}

// A shown copy of the source's look only (meshes, and with `effects` its particles, lines and
// lightning): its behaviours would play the game.
void CopyLook(World& world, GameObject& source, Transform* parent, bool effects) {
    GameObject* copy = world.CreateObject(source.name(), parent);
    copy->SetLayer(source.layer());
    Transform& t = copy->transform();
    // Local placement is copied, so whatever stands above the source in its own tree has no effect
    // on the picture.
    t.SetLocalPosition(parent ? source.transform().localPosition() : Vector3{0});
    t.SetLocalRotation(source.transform().localRotation());
    t.SetLocalScale(source.transform().localScale());
    for (const auto& c : source.components()) {
        // A component that is not a Behaviour has no enabled flag to ask and is copied whenever it
        // counts as look; a disabled Behaviour is left out.
        const auto* b = dynamic_cast<const Behaviour*>(c.get());
        if (IsLook(*c, effects) && (!b || b->enabled())) copy->AttachComponent(c->Clone());
    }
    // An inactive child takes its whole subtree with it. The flag is tested on children only, so a
    // source that is itself inactive, such as a hidden template, is still copied.
    for (Transform* child : source.transform().children())
        if (child->gameObject()->activeSelf()) CopyLook(world, *child->gameObject(), &t, effects);
}

// The extent on screen of everything the picture shows, in the camera's right and up directions,
// about a centre point.
struct Framing {
    Vector3 centre, right, up;
    // These hold no extent until `any` is true; the first point replaces them, so the zero start
    // does not pull the frame towards the centre.
    Vector2 lo{0.0f}, hi{0.0f};
    bool any = false;
    void Add(Vector3 p, float half = 0.0f) {
        const Vector3 at = p - centre;
        // Depth is dropped here. With the centre at the origin and right and up along x and y, the
        // point (2, 1, 5) with half 0.5 covers 1.5 to 2.5 across and 0.5 to 1.5 upwards.
        const Vector2 onView{glm::dot(at, right), glm::dot(at, up)};
        lo = any ? glm::min(lo, onView - half) : onView - half;
        hi = any ? glm::max(hi, onView + half) : onView + half;
        any = true;
    }
};

// Draws the copy of `source` into a new pixels × pixels target (the caller destroys it).
Result<RenderTargetId> DrawInto(World& world, GameObject& source, const RenderModelView& view, int pixels,
                                const std::vector<Vector3>& strikes) {
    Renderer* renderer = world.Service<Renderer>();
    SceneRenderer* scene = world.Service<SceneRenderer>();
    if (!renderer || !scene) return Result<RenderTargetId>::Fail("no renderer");
    // A zero direction cannot be normalized, so it is refused before anything has been created.
    if (glm::length(view.look) < 1e-4f) return Result<RenderTargetId>::Fail("the view has no direction");
    auto target = renderer->CreateRenderTarget(pixels, pixels);
    if (!target.Ok()) return target.Error();

    GameObject* model = world.CreateObject("RenderModel");
    CopyLook(world, source, &model->transform(), view.effects);
    if (view.effects) {
        // The effects play in game time, as they would in the game, before the picture is taken.
        constexpr float kStep = 1.0f / 30.0f;
        // This steps the whole world, not just the copy. Steps are whole, so 0.05 seconds takes
        // two of them and plays about 0.067; zero takes none. Bolts are created after the loop, so
        // none of this time passes for them.
        for (float t = 0.0f; t < view.playSeconds; t += kStep) world.Step(kStep);
        for (LightningBolt* bolt : model->GetComponentsInChildren<LightningBolt>(false))
            for (std::size_t i = 0; i + 1 < strikes.size(); i += 2)
                bolt->CreateBolt(strikes[i], strikes[i + 1]);
    }
    // Without effects the copy holds meshes alone, and the other three lists come out empty.
    const auto meshes = model->GetComponentsInChildren<MeshRenderer>(false);
    const auto lines = model->GetComponentsInChildren<LineRenderer>(false);
    const auto particles = model->GetComponentsInChildren<ParticleSystem>(false);
    const auto bolts = model->GetComponentsInChildren<LightningBolt>(false);

    // An orthographic view along `look`, framed on the model's vertices (and the effects' points)
    // as the camera sees them.
    const Vector3 towards = glm::normalize(view.look);
    // The camera gets this same rotation further down, so the extents measured along these axes
    // are the ones it will see.
    const Quaternion rotation = LookRotation(towards);
    Framing frame{UltilsFuntion::CalculateBoundGroupModel(*model).center(), rotation * Vector3{1, 0, 0},
                  rotation * Vector3{0, 1, 0}};
    // Measuring each vertex gives a tighter frame than a bounding box, whose corners can stick out
    // well past a turned model.
    for (MeshRenderer* r : meshes) {
        auto mesh = r->ResolvedMesh();
        if (!mesh) continue;
        const Matrix4 toWorld = r->transform()->localToWorldMatrix();
        for (const auto& p : mesh->data.positions) frame.Add(Vector3(toWorld * glm::vec4(p, 1.0f)));
    }
    for (LineRenderer* l : lines)
        for (Vector3 p : l->WorldPoints()) frame.Add(p, std::max(l->startWidth, l->endWidth) * 0.5f);
    for (ParticleSystem* p : particles)
        if (p->emitter())
            for (const Billboard& b : p->emitter()->MakeItem(p->transform()->localToWorldMatrix()).billboards)
                frame.Add(b.position, b.size * 0.5f);
    for (LightningBolt* b : bolts)
        for (const LineItem& item : b->LineItems())
            for (Vector3 p : item.points) frame.Add(p, item.startWidth * 0.5f);
    // Nothing was measured, so there is nothing to frame. The copy and the target are all that
    // exists by now and both are removed. RenderTemplate compares this message word for word, so
    // the two must change together.
    if (!frame.any) {
        world.Destroy(model);
        renderer->DestroyRenderTarget(target.Value());
        return Result<RenderTargetId>::Fail("nothing to draw");
    }
    // Bounds the model for the camera's distance and depth range, not for the picture's width. The
    // screen corners cover effects that reach beyond the meshes, half the box's diagonal covers
    // depth, and 0.05 is the floor for tiny models.
    float radius = 0.05f;
    for (Vector2 corner : {frame.lo, frame.hi}) radius = std::max(radius, glm::length(corner));
    radius = std::max(radius, glm::length(UltilsFuntion::CalculateBoundGroupModel(*model).size()) * 0.5f);

    GameObject* eye = world.CreateObject("RenderModelCamera");
    Camera* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    // This is half the height of the view, and the target is square, so the larger extent decides.
    // A model 3 wide and 2 high with margin 1.08 gets 3 * 0.5 * 1.08 = 1.62.
    camera->orthographicSize =
        std::max({frame.hi.x - frame.lo.x, frame.hi.y - frame.lo.y, 0.05f}) * 0.5f * view.margin;
    // Unweigh depends on this transparent black: any other background would be mixed into the
    // colours it reads.
    camera->backgroundColor = Color(0, 0, 0, 0);
    const Vector3 middle = frame.centre + frame.right * ((frame.lo.x + frame.hi.x) * 0.5f) +
                           frame.up * ((frame.lo.y + frame.hi.y) * 0.5f);
    // The camera stands back far enough to have the model between its clip planes. With radius 2
    // it is 5 units behind the middle and the far plane is at 10, leaving about 5 units on either
    // side.
    eye->transform().SetPosition(middle - towards * (radius * 2.0f + 1.0f));
    eye->transform().SetRotation(rotation);
    camera->nearClipPlane = 0.01f;
    camera->farClipPlane = radius * 4.0f + 2.0f;
    camera->SetEnabled(false);  // drawn into the target only, never the window's main camera

    // A reference to the world's live settings, so the changes below affect everything drawn until
    // `kept` is put back after the render.
    RenderSettings& settings = RenderRegistry::Of(world).settings;
    const RenderSettings kept = settings;
    if (view.ambient.a > 0.0f) settings.ambient = view.ambient;
    settings.skybox = nullptr;
    // The picture's own light is the only one shown while it is taken.
    std::vector<Light*> shown;
    // Only lights that are on are noted, so the restore cannot switch on one that was off before.
    // The walk over the registry ends before any light is switched.
    for (Light* l : RenderRegistry::Of(world).lights.items)
        if (l->enabled()) shown.push_back(l);
    // Stays null when the view asks for no light; the world's lights then light the picture, and
    // the restore below has none to switch back.
    GameObject* lamp = nullptr;
    if (glm::length(view.lightLook) > 1e-4f) {
        for (Light* l : shown) l->SetEnabled(false);
        lamp = world.CreateObject("RenderModelLight");
        lamp->transform().SetRotation(LookRotation(glm::normalize(view.lightLook)));
        Light* light = lamp->AddComponent<Light>();
        light->color = view.lightColor;
        light->intensity = view.lightIntensity;
    }

    // The copy, camera, lamp and changed settings must all last until this call has drawn;
    // everything after it undoes them.
    scene->RenderTo(*camera, target.Value());

    settings = kept;
    if (lamp) {
        world.Destroy(lamp);
        for (Light* l : shown) l->SetEnabled(true);
    }
    world.Destroy(eye);
    world.Destroy(model);
    return target.Value();
}

// The target holds what was drawn over transparent black, so its colour is light already
// weighed by opacity, and additive effects add light without opacity. Each pixel becomes a
// straight colour whose opacity is at least its brightness: it shows as drawn over any background.
void Unweigh(Image& img) {
    for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
        std::uint8_t* p = &img.rgba[i];
        const int opacity = std::max(
            {static_cast<int>(p[3]), static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2])});
        // Opacity 0 means nothing was drawn, and going on would divide by zero.
        if (opacity == 0 || opacity == p[3]) continue;
        // A glow stored as (200, 100, 0) with alpha 0 gets opacity 200 and becomes (255, 127, 0)
        // with alpha 200, which over black shows about the same colours as before.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::min(255, p[c] * 255 / opacity));
        p[3] = static_cast<std::uint8_t>(opacity);
    }
}

// Averages every factor × factor block into one pixel, colour weighted by opacity.
Image Shrink(const Image& big, int factor) {
    // RenderPicture draws at size * factor, so the divisions below leave no remainder and no edge
    // pixels are lost.
    if (factor <= 1) return big;
    Image small;
    small.width = big.width / factor;
    small.height = big.height / factor;
    small.rgba.assign(static_cast<std::size_t>(small.width) * small.height * 4, 0);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    auto c = big.At(x * factor + dx, y * factor + dy);
                    // Weighting by opacity keeps the black of empty pixels out of the edge
                    // colours.
                    const float a = c.a / 255.0f;
                    sum[0] += c.r * a;
                    sum[1] += c.g * a;
                    sum[2] += c.b * a;
                    sum[3] += a;
                }
            std::uint8_t* p = &small.rgba[(static_cast<std::size_t>(y) * small.width + x) * 4];
            // With factor 2, one opaque red pixel and three empty ones give sums of 255 for red
            // and 1 for opacity: red stays 255 and alpha becomes 64, a quarter. A block with no
            // opacity at all stays black instead of dividing by zero.
            for (int c = 0; c < 3; ++c)
                p[c] = sum[3] > 0 ? static_cast<std::uint8_t>(std::min(255.0f, sum[c] / sum[3] + 0.5f)) : 0;
            p[3] = static_cast<std::uint8_t>(std::min(255.0f, sum[3] * 255.0f / (factor * factor) + 0.5f));
        }
    return small;
}

// A soft light rim just outside the silhouette, so dark hulls read on a dark background.
void AddOutline(Image& img, float opacity) {
    if (opacity <= 0.0f) return;
    const int w = img.width, h = img.height;
    // The rim grows with the picture: 2 pixels at a width of 128, 16 at 1024, and at least 1 for
    // small ones. Each pixel looks at (2 * reach + 1) squared neighbours, so the cost rises
    // steeply with size.
    const int reach = std::max(1, w / 64);
    // The opacities are copied before any pixel changes; read from the image itself, rims already
    // drawn would grow rims of their own.
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w) * h);
    for (int i = 0; i < w * h; ++i)
        alpha[static_cast<std::size_t>(i)] = img.rgba[static_cast<std::size_t>(i) * 4 + 3];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float near = 0.0f;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    // Fades with distance: at reach 2 a neighbour 1 pixel away counts 0.67 and one
                    // 2 away 0.33. From reach 3 on, the corners of the square fall below zero and
                    // are passed over, which rounds the rim.
                    const float fall =
                        1.0f - std::sqrt(static_cast<float>(dx * dx + dy * dy)) / (reach + 1.0f);
                    if (fall > 0)
                        near = std::max(near, fall * alpha[static_cast<std::size_t>(sy) * w + sx] / 255.0f);
                }
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            const float a = p[3] / 255.0f, rim = near * opacity;
            // Pixels at least as opaque as the rim stay untouched, which includes the solid inside
            // of the model. Past this line rim is above zero, so `out` is too and can be divided
            // by.
            if (rim <= a) continue;
            // The rim goes under what is drawn: white where nothing is, the drawing over it.
            const float out = a + rim * (1.0f - a);
            // For an empty pixel beside a solid one, at reach 2 and opacity 0.6, rim is 0.4 and so
            // is `out`: the colour comes to 235 and alpha to 102.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>(
                    std::min(255.0f, (p[c] * a + 235.0f * rim * (1.0f - a)) / out + 0.5f));
            p[3] = static_cast<std::uint8_t>(out * 255.0f + 0.5f);
        }
}

}  // namespace

Result<std::string> RenderModelTo2D::RenderTemplate(World& world, const std::string& templatePath, int size,
                                                    const std::string& name) {
    if (!IsSafeFileName(name))
        return Result<std::string>::Fail("\"" + name + "\" is not a file name (no folders, no \"..\")");
    if (size < 1 || size > 4096) return Result<std::string>::Fail("the size must be 1 to 4096 pixels");
    Resources* resources = world.Service<Resources>();
    Renderer* renderer = world.Service<Renderer>();
    if (!resources || !renderer) return Result<std::string>::Fail("no renderer");
    GameObject* tpl = resources->LoadTemplate(templatePath);
    if (!tpl) return Result<std::string>::Fail("no template at \"" + templatePath + "\"");
    // The default view has no effects, so the world is not stepped and the empty strike list has
    // no part in it.
    auto target = DrawInto(world, *tpl, RenderModelView{}, size, {});
    if (!target.Ok()) {
        if (target.Error().What() == "nothing to draw")
            return Result<std::string>::Fail("\"" + templatePath + "\" shows no mesh to draw");
        return target.Error();
    }
    // StartRender is a member, so a component is made just for this one write. It needs PathSave,
    // which Awake sets, and the two fields filled in here.
    GameObject* holder = world.CreateObject("RenderModelWriter");
    RenderModelTo2D* writer = holder->AddComponent<RenderModelTo2D>();
    writer->_renderTexture = target.Value();
    writer->filename = name;
    Result<std::string> written = writer->StartRender();
    // The result is already held in `written`, so the holder and the target go whether or not the
    // file was saved.
    world.Destroy(holder);
    renderer->DestroyRenderTarget(target.Value());
    return written;
}

Result<Image> RenderModelTo2D::RenderPicture(World& world, GameObject& source, const RenderModelView& view,
                                             int size, const std::vector<Vector3>& strikes) {
    // The range given in Fields applies to views read from data; one filled in by code arrives
    // unchecked, so the factor is limited here again.
    const int factor = std::clamp(view.supersample, 1, 4);
    // The limit is on the enlarged target: size 1024 with factor 4 gives exactly 4096 and passes,
    // 1025 does not.
    if (size < 1 || size * factor > 4096) return Result<Image>::Fail("the size must be 1 to 4096 pixels");
    Renderer* renderer = world.Service<Renderer>();
    if (!renderer) return Result<Image>::Fail("no renderer");
    auto target = DrawInto(world, source, view, size * factor, strikes);
    if (!target.Ok()) return target.Error();
    auto texture = UltilsFuntion::ToTexture2D(*renderer, target.Value());
    // Destroyed as soon as the texture has been made and before the error check, so no return
    // below leaves the target behind.
    renderer->DestroyRenderTarget(target.Value());
    if (!texture.Ok()) return texture.Error();
    auto pixels = UltilsFuntion::ReadPixels(*texture.Value());
    if (!pixels.Ok()) return pixels.Error();
    Image img = std::move(pixels).Value();
    // Unweigh comes first because Shrink weights by opacity, and a glow with alpha 0 would count
    // for nothing. The outline comes last so that its reach is measured in final pixels.
    Unweigh(img);
    img = Shrink(img, factor);
    AddOutline(img, view.outline);
    return img;
}

}  // namespace velmora
