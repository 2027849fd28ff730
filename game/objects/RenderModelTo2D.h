#pragma once
// Authoring: pictures of models. A RenderModelTo2D keeps a render target and a file name; when
// created it sets PathSave to "<persistent data>/RenderModel/{0}.png", and StartRender writes the
// target's pixels there as a PNG, "{0}" being the file name. RenderTemplate draws a template's
// meshes into a square target framed to fit (the command line's --render-model).
#include <string>

#include "engine/core/component.h"
#include "engine/core/result.h"
#include "engine/render/render_types.h"

namespace velmora {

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
};

}  // namespace velmora
