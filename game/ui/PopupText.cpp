/*
 * Extends the base's component search with the notice's label, which stays unset when the child is
 * missing.
 */
#include "game/ui/PopupText.h"

#include "game/objects/TransformUltil.h"

namespace velmora {

void PopupText::GetAllComponents() {
    BaseUI::GetAllComponents();
    if (Transform* t = TransformUltil::FindTransformRecursive(transform(), "txt_content"))
        txt_content = t->gameObject()->GetComponent<UIText>();
}

}  // namespace velmora
