#include "game/objects/RenderModelTo2D.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/render/image_io.h"
#include "engine/render/renderer.h"
#include "engine/scene/camera.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/scene_renderer.h"
#include "engine/storage/persistent_data_path.h"
#include "game/objects/FileUltil.h"
#include "game/objects/UltilsFuntion.h"

namespace velmora {

namespace {
constexpr const char* kPathFormat = "/RenderModel/{0}.png";
}

void RenderModelTo2D::Awake() {
    const PersistentDataPath* data = world()->Service<PersistentDataPath>();
    PathSave = (data ? data->directory.string() : std::string(".")) + kPathFormat;
}

bool RenderModelTo2D::IsSafeFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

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
    if (auto at = path.find("{0}"); at != std::string::npos) path.replace(at, 3, filename);
    auto written = FileUltil::WriteFile(path, png, true);
    if (!written.Ok()) return written.Error();
    return path;
}

namespace {

// A shown copy of the template's shown meshes only: its behaviours would play the game.
void CopyMeshes(World& world, GameObject& source, Transform* parent) {
    GameObject* copy = world.CreateObject(source.name(), parent);
    copy->SetLayer(source.layer());
    Transform& t = copy->transform();
    t.SetLocalPosition(parent ? source.transform().localPosition() : Vector3{0});
    t.SetLocalRotation(source.transform().localRotation());
    t.SetLocalScale(source.transform().localScale());
    std::vector<MeshRenderer*> renderers;
    source.GetComponents(renderers);
    for (MeshRenderer* r : renderers)
        if (r->enabled()) copy->AttachComponent(r->Clone());
    for (Transform* child : source.transform().children())
        if (child->gameObject()->activeSelf()) CopyMeshes(world, *child->gameObject(), &t);
}

}  // namespace

Result<std::string> RenderModelTo2D::RenderTemplate(World& world, const std::string& templatePath, int size,
                                                    const std::string& name) {
    if (!IsSafeFileName(name))
        return Result<std::string>::Fail("\"" + name + "\" is not a file name (no folders, no \"..\")");
    if (size < 1 || size > 4096) return Result<std::string>::Fail("the size must be 1 to 4096 pixels");
    Resources* resources = world.Service<Resources>();
    Renderer* renderer = world.Service<Renderer>();
    SceneRenderer* scene = world.Service<SceneRenderer>();
    if (!resources || !renderer || !scene) return Result<std::string>::Fail("no renderer");
    GameObject* tpl = resources->LoadTemplate(templatePath);
    if (!tpl) return Result<std::string>::Fail("no template at \"" + templatePath + "\"");
    auto target = renderer->CreateRenderTarget(size, size);
    if (!target.Ok()) return target.Error();

    GameObject* model = world.CreateObject("RenderModel");
    CopyMeshes(world, *tpl, &model->transform());
    // An orthographic view from a little above and to the side, framed on the model's vertices as
    // the camera sees them.
    Bounds box = UltilsFuntion::CalculateBoundGroupModel(*model);
    const float radius = std::max(0.05f, glm::length(box.size()) * 0.5f);
    const Vector3 towards = glm::normalize(Vector3{-1.0f, -0.5f, 0.35f});
    const Quaternion view = LookRotation(towards);
    const Vector3 right = view * Vector3{1, 0, 0}, up = view * Vector3{0, 1, 0};
    Vector2 lo{0.0f}, hi{0.0f};
    bool any = false;
    for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>(false)) {
        auto mesh = r->ResolvedMesh();
        if (!mesh) continue;
        const Matrix4 toWorld = r->transform()->localToWorldMatrix();
        for (const auto& p : mesh->data.positions) {
            const Vector3 at = Vector3(toWorld * glm::vec4(p, 1.0f)) - box.center();
            const Vector2 onView{glm::dot(at, right), glm::dot(at, up)};
            lo = any ? glm::min(lo, onView) : onView;
            hi = any ? glm::max(hi, onView) : onView;
            any = true;
        }
    }
    if (!any) {
        world.Destroy(model);
        renderer->DestroyRenderTarget(target.Value());
        return Result<std::string>::Fail("\"" + templatePath + "\" shows no mesh to draw");
    }
    GameObject* eye = world.CreateObject("RenderModelCamera");
    Camera* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = std::max({hi.x - lo.x, hi.y - lo.y, 0.05f}) * 0.5f * 1.08f;
    camera->backgroundColor = Color(0, 0, 0, 0);
    const Vector3 middle = box.center() + right * ((lo.x + hi.x) * 0.5f) + up * ((lo.y + hi.y) * 0.5f);
    eye->transform().SetPosition(middle - towards * (radius * 2.0f + 1.0f));
    eye->transform().SetRotation(view);
    camera->nearClipPlane = 0.01f;
    camera->farClipPlane = radius * 4.0f + 2.0f;
    camera->SetEnabled(false);  // drawn into the target only, never the window's main camera

    scene->RenderTo(*camera, target.Value());
    RenderModelTo2D* writer = eye->AddComponent<RenderModelTo2D>();
    writer->_renderTexture = target.Value();
    writer->filename = name;
    Result<std::string> written = writer->StartRender();
    world.Destroy(eye);
    world.Destroy(model);
    renderer->DestroyRenderTarget(target.Value());
    return written;
}

}  // namespace velmora
