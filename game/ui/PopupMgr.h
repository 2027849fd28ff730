#pragma once
// Screens and popups on the UI layers. Every screen is a template in the resource folder, shown by
// spawning a pooled clone onto one of five layers found in the scene at construction and hidden by
// returning the clone to the pool. It also switches the home and gameplay layer pairs, offers a
// short text notice and can load the screens' templates ahead of time.
#include <functional>
#include <map>
#include <string>

#include "engine/core/core.h"
#include "game/objects/Vocabulary.h"

namespace velmora {

class GameMgr;

class PopupMgr {
  public:
    struct UIInfo {
        explicit UIInfo(std::string path) : uiResoucePath(std::move(path)) {}
        GameObject* uiPrefab = nullptr;
        std::string uiResoucePath;
    };

    explicit PopupMgr(GameMgr* _gamemgr);

    GameMgr* gameMgr;
    GameObject* popupTextPrefab = nullptr;
    Transform* trCanvasHome = nullptr;
    Transform* trCanvasPopupHome = nullptr;
    Transform* trCanvasGameplay = nullptr;
    Transform* trCanvasPopupGameplay = nullptr;
    Transform* trCanvasPopupGeneral = nullptr;
    GameObject* blockUI = nullptr;
    GameObject* ObjectLoading = nullptr;
    float heightNavigationBar = 0;
    std::map<PopupName, UIInfo> uiPrefabs;
    std::function<void()> callbackLoadAsyncDone;
    int _maxojectloadasync = 0;

    [[nodiscard]] int MaxObjectLoadAsync() const { return _maxojectloadasync; }
    void SetMaxObjectLoadAsync(int value);

    // The shown clone, placed on its layer and filling it; null when the template is missing or the
    // layer was not found.
    GameObject* ShowPopup(PopupName popupname, CanvasType canvasType);
    void HidePopUp(PopupName popupname);
    [[nodiscard]] bool CheckPopupActive(PopupName popupname);
    void ActiveCanvasHome();
    void DeactiveCanvasHome();
    void ActiveCanvasGameplay();
    void DeactiveCanvasGameplay();
    void SetCanvasHomeRenderCamera();
    // A short notice on a layer; it hides itself 1.5 s (wall clock) later unless hidden before.
    void ShowPopupText(const std::string& content, CanvasType canvasType);
    void LoadPrefabSync(std::function<void()> callbackLoadDone);
    void LoadPrefabAsync(std::function<void()> callbackLoadDone);
    Routine ieLoadAsync(std::function<void()> callbackLoadDone);
    void AddGameEvent() {}

    // The layer of a type, or null for a value that names none.
    [[nodiscard]] Transform* LayerOf(CanvasType canvasType) const;

  private:
    void LoadCanvas();
    void LoadPrefabs();
    void SetInfoToDict();
    // The template at a path, or null when the asset there is not a template.
    GameObject* LoadTemplateOrNull(const std::string& path) const;
};

}  // namespace velmora
