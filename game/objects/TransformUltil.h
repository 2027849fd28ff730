#pragma once
// Finding parts of an object by name, and two layout tools used while authoring templates.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace velmora {

struct TransformUltil {
    // The first descendant named exactly objectname: direct children first, then each child's
    // subtree in child order. Never parent itself.
    static Transform* FindTransformRecursive(Transform* parent, const std::string& objectname);
    // The nearest ancestor named objectname; the start object itself is never matched.
    static Transform* FindParentRecursive(Transform* trChild, const std::string& objectname);
};

struct MatrixUltilFunction {
    static bool CheckTileInsideMatrix(int x, int y, int width, int height) {
        return x >= 0 && x < width && y >= 0 && y < height;
    }
    static bool CheckTileInsideMatrix(int x, int y, int width, int height, glm::ivec2 _deltaNearby) {
        return CheckTileInsideMatrix(x + _deltaNearby.x, y + _deltaNearby.y, width, height);
    }
};

class MyObjectUltil : public Behaviour {
    VELMORA_COMPONENT(MyObjectUltil, Behaviour)
  public:
    ObjectRef trParent;
    std::string baseString;
    ObjectRef trBody;
    static void Fields(FieldList<MyObjectUltil>& f) {
        f.Add("trParent", &MyObjectUltil::trParent)
            .Add("baseString", &MyObjectUltil::baseString)
            .Add("trBody", &MyObjectUltil::trBody);
    }
    void SortChildByLocalPos();
    void AlignBodyPart();
};

}  // namespace velmora

namespace velmora {

// Remembers the main colour of each of its renderer's materials (taking the renderer's own copies).
class ObjectComponent : public Behaviour {
    VELMORA_COMPONENT(ObjectComponent, Behaviour)
  public:
    std::vector<Color> MatDefaultColor;
    void Awake() override;
};

}  // namespace velmora
