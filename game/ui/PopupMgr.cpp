/*
 * Turns a popup name into a visible clone: the name finds a table entry, the entry's path gives a
 * template, the pool spawns a clone of it, and the clone is placed on a layer. Templates are
 * loaded on first use or ahead of time by one of three loaders, and all of these fill the same
 * uiPrefab field. That pointer is also the key for asking the pool for the latest shown clone, so
 * hiding and checking do nothing until it is set. The world and resources come from the game
 * manager, which must have its world before construction.
 */
#include "game/ui/PopupMgr.h"

#include "engine/scene/camera.h"
#include "engine/ui/ui.h"
#include "game/objects/SimplePool.h"
#include "game/objects/TransformUltil.h"
#include "game/shell/GameMgr.h"
#include "game/ui/PopupText.h"

namespace velmora {

namespace {

Transform* FindLayer(World& world, const char* name) {
    GameObject* o = world.Find(name);
    return o ? &o->transform() : nullptr;
}

void SetShown(Transform* layer, bool shown) {
    if (layer) layer->gameObject()->SetActive(shown);
}

// Scale 1 and the rectangle filling its layer.
void FillLayer(GameObject& clone) {
    clone.transform().SetLocalScale({1, 1, 1});
    if (auto* rect = clone.GetComponent<RectTransform>()) {
        // Offsets are measured from the anchors, so zero offsets fill the layer when the
        // template's anchors span it. They come last because they settle both size and position.
        rect->SetAnchoredPosition3D({0, 0, 0});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
}

}  // namespace

PopupMgr::PopupMgr(GameMgr* _gamemgr) : gameMgr(_gamemgr) {
    LoadCanvas();
    LoadPrefabs();
    SetInfoToDict();
}

// Layers are looked up once, by name. One that is not found stays null: switching it is skipped,
// and a popup meant for it is not reparented.
void PopupMgr::LoadCanvas() {
    World& world = *gameMgr->world();
    trCanvasHome = FindLayer(world, "CanvasHome");
    trCanvasPopupHome = FindLayer(world, "CanvasPopupHome");
    trCanvasGameplay = FindLayer(world, "CanvasGameplay");
    trCanvasPopupGameplay = FindLayer(world, "CanvasPopupGameplay");
    trCanvasPopupGeneral = FindLayer(world, "CanvasPopupGeneral");
    if (Transform* loading = FindLayer(world, "CanvasLoading"))
        if (Transform* first = TransformUltil::FindTransformRecursive(loading, "firstLoading")) {
            ObjectLoading = first->gameObject();
            ObjectLoading->SetActive(true);
        }
}

// Tests for the template first, so a missing one comes back as null for the caller to handle.
GameObject* PopupMgr::LoadTemplateOrNull(const std::string& path) const {
    Resources* res = gameMgr->resources();
    if (!res || !res->TemplateExists(path)) return nullptr;
    return res->LoadTemplate(path);
}

void PopupMgr::LoadPrefabs() {
    popupTextPrefab = LoadTemplateOrNull("UI/PopupText");
}

void PopupMgr::SetInfoToDict() {
    // emplace leaves existing entries alone, so this clear is what makes another call start
    // afresh, with no templates loaded.
    uiPrefabs.clear();
    uiPrefabs.emplace(PopupName::UIHome, UIInfo("UI/UIHome"));
    uiPrefabs.emplace(PopupName::UIGameplay, UIInfo("UI/UIGameplay"));
    uiPrefabs.emplace(PopupName::PopupVideoNotAvailable, UIInfo("UI/PopupVideoNotAvailable"));
    uiPrefabs.emplace(PopupName::PopupSettting, UIInfo("UI/PopupSettting"));
    uiPrefabs.emplace(PopupName::PopupChangeWeapon, UIInfo("UI/PopupChangeWeapon"));
}

Transform* PopupMgr::LayerOf(CanvasType canvasType) const {
    switch (canvasType) {
        case CanvasType::CanvasMainHome:
            return trCanvasHome;
        case CanvasType::CanvasPopupHome:
            return trCanvasPopupHome;
        case CanvasType::CanvasGameplay:
            return trCanvasGameplay;
        case CanvasType::CanvasPopupGameplay:
            return trCanvasPopupGameplay;
        case CanvasType::CanvasPopupGeneral:
            return trCanvasPopupGeneral;
    }
    return nullptr;
}

GameObject* PopupMgr::ShowPopup(PopupName popupname, CanvasType canvasType) {
    auto entry = uiPrefabs.find(popupname);
    if (entry == uiPrefabs.end()) return nullptr;
    UIInfo& info = entry->second;
    // The loaded template is kept for later calls. A failed load leaves null behind, so the next
    // call tries again.
    if (!info.uiPrefab) info.uiPrefab = LoadTemplateOrNull(info.uiResoucePath);
    if (!info.uiPrefab) {
        gameMgr->world()->log().Write("PopupMgr: no template at \"" + info.uiResoucePath + "\"");
        return nullptr;
    }
    GameObject* clone = SimplePool::Spawn(info.uiPrefab, Vector3{0, 0, 0}, Quaternion{1, 0, 0, 0});
    if (!clone) return nullptr;
    Transform* layer = LayerOf(canvasType);
    if (layer) {
        clone->transform().SetParent(layer, true);
        // Popups go on top of whatever their layer already shows; screens keep their place.
        if (canvasType == CanvasType::CanvasPopupHome || canvasType == CanvasType::CanvasPopupGameplay ||
            canvasType == CanvasType::CanvasPopupGeneral)
            clone->transform().SetAsLastSibling();
    }
    // Done after parenting because scale and rectangle are relative to the parent. It runs on each
    // show, so a reused clone loses any placement from its last use.
    FillLayer(*clone);
    return clone;
}

void PopupMgr::HidePopUp(PopupName popupname) {
    auto entry = uiPrefabs.find(popupname);
    if (entry == uiPrefabs.end() || !entry->second.uiPrefab) return;
    // Takes back one clone, the latest still active; if the same popup is shown twice, it takes
    // two calls to hide both.
    if (GameObject* clone = SimplePool::GetLastActiveobj(entry->second.uiPrefab))
        SimplePool::Despawn(clone, false);
}

bool PopupMgr::CheckPopupActive(PopupName popupname) {
    auto entry = uiPrefabs.find(popupname);
    if (entry == uiPrefabs.end() || !entry->second.uiPrefab) return false;
    GameObject* clone = SimplePool::GetLastActiveobj(entry->second.uiPrefab);
    // Looks at the clone's own flag, so a popup on a layer that is switched off still counts as
    // active.
    return clone && clone->activeSelf();
}

// Switches just the layers. Clones on them stay spawned and reappear with their layer.
void PopupMgr::ActiveCanvasHome() {
    SetShown(trCanvasHome, true);
    SetShown(trCanvasPopupHome, true);
}
void PopupMgr::DeactiveCanvasHome() {
    SetShown(trCanvasHome, false);
    SetShown(trCanvasPopupHome, false);
}
void PopupMgr::ActiveCanvasGameplay() {
    SetShown(trCanvasGameplay, true);
    SetShown(trCanvasPopupGameplay, true);
}
void PopupMgr::DeactiveCanvasGameplay() {
    SetShown(trCanvasGameplay, false);
    SetShown(trCanvasPopupGameplay, false);
}

void PopupMgr::SetCanvasHomeRenderCamera() {
    // The layers are drawn over the whole screen after the 3D scene whatever camera is current, so
    // there is no render camera to hand them.
}

// Works past the uiPrefabs table: the notice has its own template, loaded at construction, and
// HidePopUp cannot reach it.
void PopupMgr::ShowPopupText(const std::string& content, CanvasType canvasType) {
    GameObject* clone = SimplePool::Spawn(popupTextPrefab, Vector3{0, 0, 0}, Quaternion{1, 0, 0, 0});
    if (!clone) return;
    Transform* layer = LayerOf(canvasType);
    clone->transform().SetParent(layer, true);
    clone->transform().SetLocalScale({1, 1, 1});
    if (auto* rect = clone->GetComponent<RectTransform>()) {
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
        if (layer) rect->SetAnchoredPosition3D({0, 0, 0});
    }
    if (auto* popup = clone->GetComponent<PopupText>())
        if (UIText* label = popup->txt_content.Get()) label->text = content;
    // The timer belongs to this use of the notice: if the pooled clone was hidden and shown again
    // for a later notice, that notice keeps its own full time.
    UseRef use(clone);
    gameMgr->DelayAction(1.5f, [use] {
        if (GameObject* shown = use.Get()) SimplePool::Despawn(shown, false);
    });
}

// Doubles as the countdown of LoadPrefabAsync: storing 0 runs the callback. The callback is not
// cleared, so storing 0 again runs it again.
void PopupMgr::SetMaxObjectLoadAsync(int value) {
    _maxojectloadasync = value;
    if (value == 0 && callbackLoadAsyncDone) callbackLoadAsyncDone();
}

// Loads each template again, even those already held. Missing ones become null and the callback
// still runs.
void PopupMgr::LoadPrefabSync(std::function<void()> callbackLoadDone) {
    for (auto& [name, info] : uiPrefabs) info.uiPrefab = LoadTemplateOrNull(info.uiResoucePath);
    if (callbackLoadDone) callbackLoadDone();
}

void PopupMgr::LoadPrefabAsync(std::function<void()> callbackLoadDone) {
    callbackLoadAsyncDone = std::move(callbackLoadDone);
    // Callback and count are set before the first request, so a request that finishes at once is
    // still counted correctly. With five entries the count goes from 5 to 0, and the last
    // completion runs the callback. Both are shared members, so one batch must finish before
    // another starts.
    _maxojectloadasync = static_cast<int>(uiPrefabs.size());
    for (auto& [name, info] : uiPrefabs) {
        // std::map does not move its elements, so this pointer holds until the completion,
        // provided that the table is not cleared meanwhile.
        UIInfo* entry = &info;
        gameMgr->LoadObjectAsync(info.uiResoucePath, [this, entry](ResourceRequest& request) {
            entry->uiPrefab = request.asset;
            SetMaxObjectLoadAsync(MaxObjectLoadAsync() - 1);
        });
    }
}

// Loads one template after another and waits frame by frame for each, without using the shared
// count. The loop keeps its place in uiPrefabs across frames, so the table must not be rebuilt
// while it runs.
Routine PopupMgr::ieLoadAsync(std::function<void()> callbackLoadDone) {
    for (auto& [name, info] : uiPrefabs) {
        std::shared_ptr<ResourceRequest> request =
            gameMgr->resources()->LoadTemplateAsync(info.uiResoucePath);
        while (!request->isDone) co_await NextFrame{};
        info.uiPrefab = request->asset;
    }
    if (callbackLoadDone) callbackLoadDone();
}

}  // namespace velmora
