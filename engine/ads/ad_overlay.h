#pragma once
// The desktop SDK's pictures: the full-screen overlay of an interstitial or a rewarded video (a
// house ad of the game's own art with a caption, a countdown and progress bar for a video, the close
// button "bt_ad_close") and the banner strip along the bottom of the window. Private to engine/ads.
#include <string>
#include <vector>

#include "engine/ads/ads.h"

namespace velmora {

class GameObject;
class ScreenImage;
class ScreenText;

class AdOverlay {
  public:
    AdOverlay(World& world, const std::vector<AdSdkDef::HouseAd>& houseAds);

    void ShowFullScreen(AdFormat format, int creative);
    // progress 0..1 of a video; secondsLeft > 0 while it runs; paid once the reward is earned.
    void UpdateFullScreen(bool video, float progress, float secondsLeft, bool paid, bool closeShown);
    void HideFullScreen();
    // creative −1: the strip's background only (nothing has filled yet).
    void ShowBanner(float heightPixels, Color background, int creative);
    void HideBanner();

    [[nodiscard]] Rect CloseRect() const { return CloseRectFor(world_); }
    [[nodiscard]] static Rect CloseRectFor(World& world);

  private:
    GameObject* Object(const char* name, GameObject* parent);
    ScreenImage* Image(const char* name, GameObject* parent, Color color);
    ScreenText* Text(const char* name, GameObject* parent, float size, Color color);
    void SetSprite(ScreenImage* image, int creative);
    [[nodiscard]] Vector2 ScreenSize() const;

    World& world_;
    std::vector<AdSdkDef::HouseAd> houseAds_;
    GameObject* root_ = nullptr;
    GameObject* fullScreen_ = nullptr;
    GameObject* banner_ = nullptr;
    ScreenImage* backdrop_ = nullptr;
    ScreenImage* creative_ = nullptr;
    ScreenText* title_ = nullptr;
    ScreenText* adTag_ = nullptr;
    ScreenText* caption_ = nullptr;
    ScreenText* countdown_ = nullptr;
    ScreenImage* progressBack_ = nullptr;
    ScreenImage* progress_ = nullptr;
    GameObject* closeButton_ = nullptr;
    ScreenImage* closeImage_ = nullptr;
    ScreenText* closeText_ = nullptr;
    ScreenImage* bannerBack_ = nullptr;
    ScreenImage* bannerIcon_ = nullptr;
    ScreenText* bannerText_ = nullptr;
    ScreenText* bannerTag_ = nullptr;
    int lastSecond_ = -1;
    bool bannerUnderFullScreen_ = false;
};

}  // namespace velmora
