/*
 * Common base behaviour of the game's screens and popups. Awake finds the named parts of the
 * layout and places the header, Start gives the buttons their click sound, and each enabling
 * places the footer again. Header and footer depend on the transforms cached by GetAllComponents,
 * so that must run before either is aligned.
 */
#include "game/ui/BaseUI.h"

#include <optional>

#include "engine/core/screen.h"
#include "engine/ui/ui.h"
#include "game/objects/TransformUltil.h"
#include "game/services/AdsMgr.h"
#include "game/services/Applovin.h"
#include "game/services/AudioMgr.h"
#include "game/shell/GameMgr.h"
#include "game/shell/GeneralVariables.h"

namespace velmora {

namespace {

// Passes null through, so the result of a failed search can be handed in directly.
RectTransform* RectOf(Transform* t) {
    return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// The height in pixels of the banner ad on screen, or none while no banner is loaded.
std::optional<float> LoadedBannerHeight(GameMgr* game) {
    if (!game || !game->adsMgr || !game->adsMgr->CheckAdsLoaded(AdsNetwork::Applovin, AdsType::Banner))
        return std::nullopt;
    Applovin* applovin = game->adsMgr->applovin();
    return applovin ? std::optional<float>(applovin->GetBannerHeight()) : std::nullopt;
}

}  // namespace

GameMgr* BaseUI::Game() const {
    return world()->Service<GameMgr>();
}

// The order matters: LoadPrefab comes before the search for components, so that parts it adds can
// be found, and the header can be aligned only once rectHeader is set.
void BaseUI::Awake() {
    world()->DontDestroyOnLoad(gameObject());
    LoadPrefab();
    GetAllComponents();
    SetUIEvents();
    AddDelegateEvent();
    AlignHeaderWithSafeArea();
}

// Covers the buttons present at this moment; one added later does not get the default click sound.
void BaseUI::Start() {
    for (Button* button : gameObject()->GetComponentsInChildren<Button>(true))
        button->AddListener([this] { ButtonOnclickDefaultEvent(); });
}

// Repeated on each enabling, because a banner may have loaded or gone since the screen was last
// shown.
void BaseUI::OnEnable() {
    AlignFooterWithBanner();
}

void BaseUI::OnDisable() {}

void BaseUI::OnDestroy() {
    // Counterpart of AddDelegateEvent in Awake; subscriptions left behind would call into a
    // destroyed screen.
    RemoveDelegateEvent();
}

// Each part is optional, and a reference is set only when its transform is found.
void BaseUI::GetAllComponents() {
    Transform* self = transform();
    if (RectTransform* content = RectOf(TransformUltil::FindTransformRecursive(self, "content")))
        rectContent = content;
    if (Transform* floor = self->Find("floor")) {
        const RectTransform* roof = RectOf(self->Find("roof"));
        const RectTransform* floorRect = RectOf(floor);
        const float roofY = roof ? roof->anchoredPosition.y : 0.0f;
        const float floorY = floorRect ? floorRect->anchoredPosition.y : 0.0f;
        // The popup's height is the distance between two marker objects: roof at 300 and floor at
        // -200 give 500. A missing roof counts as 0.
        heightPopup = roofY - floorY;
        roofAnchorPosY = roofY;
    }
    if (RectTransform* header = RectOf(TransformUltil::FindTransformRecursive(self, "header")))
        rectHeader = header;
    if (RectTransform* footer = RectOf(TransformUltil::FindTransformRecursive(self, "footer"))) {
        rectFooter = footer;
        // Remembers the position from the layout, from which every later alignment starts.
        def_AnchorPos_Footer = footer->anchoredPosition;
    }
}

void BaseUI::ButtonOnclickDefaultEvent() {
    if (GameMgr* game = Game(); game && game->audioMgr) game->audioMgr->PlayButtonTick();
}

void BaseUI::AlignHeaderWithSafeArea() {
    RectTransform* header = rectHeader.Get();
    if (!header) return;
    GameMgr* game = Game();
    const float band = game && game->generalVariables ? game->generalVariables->topSafeAreaUI : 0.0f;
    // Moves the header down by the height of the strip above the safe area: 125 units give y =
    // -125. The horizontal offset is reset to 0 as well.
    header->anchoredPosition = {0.0f, -band};
}

void BaseUI::AlignFooterWithBanner() {
    RectTransform* footer = rectFooter.Get();
    if (!footer) return;
    GameMgr* game = Game();
    const Screen* screen = world()->Service<Screen>();
    std::optional<float> banner = LoadedBannerHeight(game);
    // Both branches start from the remembered position, so repeated calls do not add up and the
    // footer drops back when no banner is loaded.
    if (banner && screen && screen->height > 0) {
        footer->anchoredPosition = {def_AnchorPos_Footer.x,
                                    def_AnchorPos_Footer.y + FooterLift(*banner, screen->safeArea.yMin,
                                                                        static_cast<float>(screen->height))};
    } else {
        footer->anchoredPosition = def_AnchorPos_Footer;
    }
}

}  // namespace velmora
