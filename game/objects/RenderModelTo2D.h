#pragma once
// Authoring: pictures of models. A RenderModelTo2D keeps a render target and a file name; when
// created it sets PathSave to "<persistent data>/RenderModel/{0}.png", and StartRender writes the
// target's pixels there as a PNG, "{0}" being the file name. RenderTemplate draws a template's
// meshes into a square target framed to fit (the command line's --render-model); RenderPicture
// takes the picture of any object tree with the view, light and effects a RenderModelView asks for.
#include <string>

#include "engine/core/component.h"
#include "engine/core/result.h"
#include "engine/render/render_types.h"

namespace velmora {

// How a picture is taken. The defaults are those of --render-model: the meshes alone, under the
// world's own ambient light, seen from a little above and to the side.
struct RenderModelView {
    Vector3 look{-1.0f, -0.5f, 0.35f};  // the direction the camera looks along (any length)
    float margin = 1.08f;               // the frame's width over the model's widest extent on screen
    // Particles, lines and lightning are drawn too, after playing for playSeconds of game time.
    bool effects = false;
    float playSeconds = 0.0f;
    Color ambient{0, 0, 0, 0};   // alpha 0: the world's ambient light is kept
    Vector3 lightLook{0, 0, 0};  // zero: no light of the picture's own
    Color lightColor{1, 1, 1, 1};
    float lightIntensity = 1.0f;
    int supersample = 1;   // drawn this many times larger and averaged down, for smooth edges
    float outline = 0.0f;  // opacity of a soft light rim around the silhouette (0: none)
    static void Fields(FieldList<RenderModelView>& f) {
        f.Add("look", &RenderModelView::look)
            .Add("margin", &RenderModelView::margin)
            .Add("effects", &RenderModelView::effects)
            .Add("playSeconds", &RenderModelView::playSeconds)
            .Add("ambient", &RenderModelView::ambient)
            .Add("lightLook", &RenderModelView::lightLook)
            .Add("lightColor", &RenderModelView::lightColor)
            .Add("lightIntensity", &RenderModelView::lightIntensity)
            .Add("supersample", &RenderModelView::supersample, FieldRange{1, 4})
            .Add("outline", &RenderModelView::outline);
    }
};

class RenderModelTo2D : public Behaviour {
    VELMORA_COMPONENT(RenderModelTo2D, Behaviour)
  public:
    RenderTargetId _renderTexture;
    std::string filename;
    std::string PathSave;
    static void Fields(FieldList<RenderModelTo2D>& f) { f.Add("filename", &RenderModelTo2D::filename); }

    void Awake() override;
    // The file written, or why nothing was.
    Result<std::string> StartRender();

    // A file name with no folder part: no "/", "\\" or "..", and not empty.
    static bool IsSafeFileName(const std::string& name);
    // Draws the template at `templatePath` (its shown meshes, on a transparent background) into a
    // size × size target and saves it as PathSave with `name`; the result is the file written.
    static Result<std::string> RenderTemplate(World& world, const std::string& templatePath, int size,
                                              const std::string& name);
    // A size × size picture (top row first, straight alpha, transparent background) of a shown
    // copy of `source`'s look: its meshes, and with view.effects its particles, lines and
    // lightning. Children hidden in `source` are left out; `strikes` are pairs of points, in the
    // copy's space, between which every lightning component of the copy draws a bolt. The source
    // may be a template; nothing of it runs.
    static Result<Image> RenderPicture(World& world, GameObject& source, const RenderModelView& view,
                                       int size, const std::vector<Vector3>& strikes = {});
};

}  // namespace velmora
