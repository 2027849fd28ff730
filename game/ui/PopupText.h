#pragma once
// The short text notice shown by PopupMgr::ShowPopupText: one label, "txt_content".
#include "engine/ui/ui_text.h"
#include "game/ui/BaseUI.h"

namespace velmora {

class PopupText : public BaseUI {
    VELMORA_COMPONENT(PopupText, BaseUI)
  public:
    ComponentRef<UIText> txt_content;

  protected:
    void GetAllComponents() override;
};

}  // namespace velmora
