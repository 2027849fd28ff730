#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/objects/SimplePool.h"
#include "game/services/AdsMgr.h"
#include "game/services/Applovin.h"
#include "game/services/AudioConfig.h"
#include "game/services/AudioMgr.h"
#include "game/shell/GameMgr.h"
#include "game/shell/GeneralVariables.h"
#include "game/ui/BaseUI.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/PopupText.h"
#include "tests/game/planet/planet_game.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// A screen that counts its handlers and wires one button of its own, as the game's screens do.
class CountingUI : public BaseUI {
    VELMORA_COMPONENT(CountingUI, BaseUI)
  public:
    int created = 0, enabled = 0;
    std::string* log = nullptr;

  protected:
    void GetAllComponents() override {
        BaseUI::GetAllComponents();
        ++created;
    }
    void SetUIEvents() override {
        BaseUI::SetUIEvents();
        if (Transform* b = transform()->Find("bt_close"))
            b->gameObject()->GetComponent<Button>()->AddListener([this] {
                if (log) *log += "close;";
            });
    }
    void OnEnable() override {
        BaseUI::OnEnable();
        ++enabled;
    }
};

struct PopupMgrTest : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(g.BootToHome()); }

    PopupMgr& popups() { return *g.world().Service<GameMgr>()->popupMgr; }
    // A screen template with a header, a footer, a shown and a hidden button; registered under a name.
    GameObject* Template(const std::string& name, PopupName as) {
        GameObject* root = g.world().CreateTemplateObject(name);
        root->AddComponent<RectTransform>();
        auto* ui = root->AddComponent<CountingUI>();
        ui->log = &log;
        GameObject* header = g.world().CreateTemplateObject("header", &root->transform());
        header->AddComponent<RectTransform>()->anchoredPosition = {40, 0};
        GameObject* footer = g.world().CreateTemplateObject("footer", &root->transform());
        footer->AddComponent<RectTransform>()->anchoredPosition = {12, 90};
        for (const char* b : {"bt_close", "bt_hidden"}) {
            GameObject* o = g.world().CreateTemplateObject(b, &root->transform());
            o->AddComponent<RectTransform>();
            o->AddComponent<UIImage>();
            o->AddComponent<Button>();
            if (std::string(b) == "bt_hidden") o->SetActive(false);
        }
        popups().uiPrefabs.at(as).uiPrefab = root;
        return root;
    }
    int Inactive(GameObject* tpl) { return SimplePool::pools(g.world()).pools.at(tpl)->InactiveCount(); }

    PlanetGame g{PlanetGame::Headless("popup_mgr")};
    std::string log;
};

// A pooled screen comes back as the same clone, created once and enabled every time it is shown;
// popups go last on their layer even when shown again, screens keep their place.
TEST_F(PopupMgrTest, ShowingAgainReusesTheCloneAndPopupsGoOnTop) {
    GameObject* tpl = Template("PopupA", PopupName::PopupSettting);
    Template("PopupB", PopupName::PopupChangeWeapon);
    GameObject* a = popups().ShowPopup(PopupName::PopupSettting, CanvasType::CanvasPopupHome);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().parent(), popups().trCanvasPopupHome);
    GameObject* b = popups().ShowPopup(PopupName::PopupChangeWeapon, CanvasType::CanvasPopupHome);
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1) << "the newer popup is on top";
    EXPECT_TRUE(popups().CheckPopupActive(PopupName::PopupSettting));

    popups().HidePopUp(PopupName::PopupSettting);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(Inactive(tpl), 1);
    EXPECT_FALSE(popups().CheckPopupActive(PopupName::PopupSettting));
    popups().HidePopUp(PopupName::PopupSettting);  // the pool forgot it: nothing more happens
    EXPECT_EQ(Inactive(tpl), 1);

    GameObject* again = popups().ShowPopup(PopupName::PopupSettting, CanvasType::CanvasPopupHome);
    EXPECT_EQ(again, a) << "the pooled clone comes back";
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1) << "shown again, it is drawn above the other popup";
    auto* ui = a->GetComponent<CountingUI>();
    EXPECT_EQ(ui->created, 1);
    EXPECT_EQ(ui->enabled, 2);
    auto* rect = a->GetComponent<RectTransform>();
    EXPECT_EQ(rect->offsetMin(), Vector2(0, 0)) << "the screen fills its layer";
    EXPECT_EQ(rect->offsetMax(), Vector2(0, 0));
    EXPECT_EQ(a->transform().localScale(), Vector3(1, 1, 1));

    // The home screen on the main layer keeps its place among that layer's children.
    Transform* home = popups().trCanvasHome;
    GameObject* uiHome = home->GetChild(0)->gameObject();
    g.world().CreateObject("later", home);
    popups().HidePopUp(PopupName::UIHome);
    EXPECT_EQ(popups().ShowPopup(PopupName::UIHome, CanvasType::CanvasMainHome), uiHome);
    EXPECT_EQ(uiHome->transform().GetSiblingIndex(), 0);
}

// Hiding a layer pair hides the screens on it without returning them to the pool.
TEST_F(PopupMgrTest, AHiddenLayerHidesItsScreensWithoutPoolingThem) {
    GameObject* home = popups().trCanvasHome->GetChild(0)->gameObject();
    ASSERT_TRUE(home->activeInHierarchy());
    popups().DeactiveCanvasHome();
    EXPECT_FALSE(home->activeInHierarchy());
    EXPECT_TRUE(home->activeSelf());
    EXPECT_FALSE(popups().trCanvasPopupHome->gameObject()->activeSelf());
    EXPECT_TRUE(popups().CheckPopupActive(PopupName::UIHome));
    Json ui = g.world().Service<UISystem>()->DumpState();
    for (const Json& s : ui["shown"]) EXPECT_NE(s["layer"], "CanvasHome") << ui.dump();
    EXPECT_TRUE(ui["buttons"].empty()) << "no button of a hidden layer is shown";
    popups().ActiveCanvasHome();
    EXPECT_TRUE(home->activeInHierarchy());
    Json again = g.world().Service<UISystem>()->DumpState();
    EXPECT_EQ(again["shown"][0], (Json{{"layer", "CanvasHome"}, {"name", home->name()}})) << again.dump();
    EXPECT_EQ(again["buttons"].size(), 3u) << again.dump();
}

// The creation-time wiring runs first, then the default listener every button gets (hidden ones
// too): the button tick. The header drops below the unsafe band; with no banner the footer stays.
TEST_F(PopupMgrTest, ButtonsGetTheTickAfterTheirOwnListenersAndTheHeaderClearsTheUnsafeBand) {
    g.world().Service<GameMgr>()->generalVariables->topSafeAreaUI = 120;
    Template("PopupA", PopupName::PopupSettting);
    GameObject* a = popups().ShowPopup(PopupName::PopupSettting, CanvasType::CanvasPopupGeneral);
    g.Frames(1);
    Button* close = a->transform().Find("bt_close")->gameObject()->GetComponent<Button>();
    Button* hidden = a->transform().Find("bt_hidden")->gameObject()->GetComponent<Button>();
    EXPECT_EQ(close->listenerCount(), 2);
    EXPECT_EQ(hidden->listenerCount(), 1) << "a hidden button gets the default listener too";
    AudioMgr& audio = *g.world().Service<GameMgr>()->audioMgr;
    // Each tick plays a pooled copy of the tick's source.
    auto ticksPlaying = [&] {
        AudioSource* tick = audio.GetAudioSource(AudioConfig::Sound_buttonTick);
        if (!tick) return 0;
        auto& pools = SimplePool::pools(g.world()).pools;
        auto it = pools.find(tick->gameObject());
        return it == pools.end() ? 0 : it->second->ActiveCount();
    };
    const int before = ticksPlaying();
    close->AddListener([this] { log += "later;"; });
    close->Press();
    EXPECT_EQ(log, "close;later;") << "the creation-time listener ran first";
    EXPECT_EQ(ticksPlaying(), before + 1) << "the default listener played the button tick";

    auto* ui = a->GetComponent<CountingUI>();
    EXPECT_EQ(ui->rectHeader->anchoredPosition, Vector2(0, -120));
    EXPECT_EQ(ui->rectFooter->anchoredPosition, Vector2(12, 90));
    EXPECT_EQ(ui->def_AnchorPos_Footer, Vector2(12, 90));
    EXPECT_FLOAT_EQ(BaseUI::FooterLift(150, 0, 2400), 161.25f);
    EXPECT_FLOAT_EQ(BaseUI::FooterLift(100, 60, 1600), 255.0f);
}

// A notice's timer hides only the notice it was started for: the same pooled clone shown again for
// a later notice keeps its full 1.5 s.
TEST_F(PopupMgrTest, AReusedNoticeIsNotHiddenByTheEarlierTimer) {
    popups().ShowPopupText("first", CanvasType::CanvasPopupGeneral);
    GameObject* notice = SimplePool::GetLastActiveobj(popups().popupTextPrefab);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->transform().parent(), popups().trCanvasPopupGeneral);
    EXPECT_EQ(notice->GetComponent<PopupText>()->txt_content->text, "first");
    g.Seconds(1.0f);
    SimplePool::Despawn(notice);
    popups().ShowPopupText("second", CanvasType::CanvasPopupGeneral);
    ASSERT_EQ(SimplePool::GetLastActiveobj(popups().popupTextPrefab), notice) << "the pooled clone again";
    g.Seconds(0.8f);
    EXPECT_TRUE(notice->activeSelf()) << "1.8 s after the first notice, the second is still shown";
    EXPECT_EQ(notice->GetComponent<PopupText>()->txt_content->text, "second");
    g.Seconds(0.8f);
    EXPECT_FALSE(notice->activeSelf()) << "the second notice's own timer hides it";
}

// The preloads fill the registry: the asynchronous one calls back once, after its last request, and
// the sequential routine and the synchronous load reach the same templates.
TEST_F(PopupMgrTest, PreloadsFillTheRegistryAndCallBackOnce) {
    PopupMgr& p = popups();
    auto reset = [&] {
        for (auto& [name, info] : p.uiPrefabs) info.uiPrefab = nullptr;
    };
    auto loaded = [&] {
        std::vector<bool> out;
        for (auto& [name, info] : p.uiPrefabs) out.push_back(info.uiPrefab != nullptr);
        return out;
    };
    // Four registry paths with no template behind them, beside the stored home screen.
    for (auto& [name, info] : p.uiPrefabs)
        if (name != PopupName::UIHome)
            info.uiResoucePath = "UI/Missing" + std::to_string(static_cast<int>(name));
    const std::vector<bool> stored{true, false, false, false, false};  // only "UI/UIHome" is stored
    reset();
    int calls = 0;
    p.LoadPrefabAsync([&] { ++calls; });
    EXPECT_EQ(p.MaxObjectLoadAsync(), 4) << "the cached home screen is done at once, four are on their way";
    EXPECT_EQ(calls, 0);
    g.Frames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p.MaxObjectLoadAsync(), 0);
    EXPECT_EQ(loaded(), stored);

    reset();
    calls = 0;
    g.world().Service<GameMgr>()->StartCoroutine(p.ieLoadAsync([&] { ++calls; }));
    g.Frames(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loaded(), stored);

    reset();
    calls = 0;
    p.LoadPrefabSync([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loaded(), stored);
    EXPECT_EQ(p.ShowPopup(PopupName::UIGameplay, CanvasType::CanvasMainHome), nullptr)
        << "a registry path with no template shows nothing";
}

// Resizing the window lays every screen out again in the same reference units: the play button keeps
// its share of the screen's height and its place from the centre.
TEST_F(PopupMgrTest, AResizedWindowLaysTheScreensOutAgain) {
    auto playRect = [&] {
        const Json ui = g.world().Service<UISystem>()->DumpState();
        for (const Json& b : ui["buttons"])
            if (b["name"] == "bt_play") return std::vector<float>(b["rect"].begin(), b["rect"].end());
        return std::vector<float>{};
    };
    const std::vector<float> before = playRect();
    ASSERT_EQ(before.size(), 4u);
    InputEvent resize;
    resize.kind = InputEventKind::Resize;
    resize.width = 1080;
    resize.height = 1920;
    g.app().Frame({resize});
    const std::vector<float> after = playRect();
    ASSERT_EQ(after.size(), 4u);
    const float k = 1920.0f / 1280.0f;
    EXPECT_NEAR(after[2], before[2] * k, 0.05f) << "width";
    EXPECT_NEAR(after[3], before[3] * k, 0.05f) << "height";
    EXPECT_NEAR(after[0] + after[2] / 2 - 540.0f, (before[0] + before[2] / 2 - 360.0f) * k, 0.05f)
        << "centre x";
    EXPECT_NEAR(after[1], before[1] * k, 0.05f) << "bottom";
}

// Once a banner is loaded, a screen shown again stands its footer on it: lifted by the banner's
// height (and the bottom safe inset) in reference units plus a 5-unit gap.
TEST_F(PopupMgrTest, TheFooterStandsOnALoadedBannerTheNextTimeTheScreenIsShown) {
    Template("PopupA", PopupName::PopupSettting);
    GameObject* a = popups().ShowPopup(PopupName::PopupSettting, CanvasType::CanvasPopupHome);
    auto* ui = a->GetComponent<CountingUI>();
    AdsMgr& ads = *g.world().Service<GameMgr>()->adsMgr;
    for (int i = 0; i < 90 * 30 && !ads.CheckAdsLoaded(AdsNetwork::Applovin, AdsType::Banner); ++i)
        g.Frames(1);
    ASSERT_TRUE(ads.CheckAdsLoaded(AdsNetwork::Applovin, AdsType::Banner)) << "no banner loaded in 30 s";
    EXPECT_EQ(ui->rectFooter->anchoredPosition, Vector2(12, 90)) << "not while the screen is on show";
    popups().HidePopUp(PopupName::PopupSettting);
    popups().ShowPopup(PopupName::PopupSettting, CanvasType::CanvasPopupHome);
    const float banner = ads.applovin()->GetBannerHeight();
    EXPECT_GT(banner, 0.0f);
    EXPECT_FLOAT_EQ(ui->rectFooter->anchoredPosition.y, 90 + BaseUI::FooterLift(banner, 0, 1280));
    EXPECT_EQ(ui->rectFooter->anchoredPosition.x, 12);
}

}  // namespace
