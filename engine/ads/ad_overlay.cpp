/*
 * Draws ads with two groups of screen objects, a full-screen card and a banner strip, which are
 * built once and afterwards only moved, filled in and switched on or off. ShowFullScreen lays the
 * card out for the current window size, UpdateFullScreen is then called as the ad runs, and
 * HideFullScreen ends it. The groups share bannerUnderFullScreen_, which remembers that a banner
 * should come back when the card goes. Image offsets are in pixels from the bottom left corner,
 * while anchors are fractions of the screen.
 */
#include "engine/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/scene/material.h"
#include "engine/scene/screen_overlay.h"

namespace velmora {
namespace {

const Color kBackdrop{0.03f, 0.03f, 0.08f, 1.0f};
const Color kGold{1.0f, 0.78f, 0.25f, 1.0f};
const Color kGrey{0.6f, 0.6f, 0.66f, 1.0f};

}  // namespace

AdOverlay::AdOverlay(World& world, const std::vector<AdSdkDef::HouseAd>& houseAds)
    : world_(world), houseAds_(houseAds) {
    root_ = world_.CreateObject("AdsOverlay");
    // Everything else hangs under this root, and the class keeps plain pointers to it all, so the
    // objects have to survive a change of scene.
    world_.DontDestroyOnLoad(root_);

    fullScreen_ = Object("ad_fullscreen", root_);
    fullScreen_->SetActive(false);
    backdrop_ = Image("img_ad_backdrop", fullScreen_, kBackdrop);
    creative_ = Image("img_ad_creative", fullScreen_, Color{1, 1, 1, 1});
    title_ = Text("txt_ad_title", fullScreen_, 76.0f, kGold);
    title_->text = "VELMORA";
    adTag_ = Text("txt_ad_tag", fullScreen_, 26.0f, kGrey);
    adTag_->text = "Ad";
    adTag_->align = 0;
    caption_ = Text("txt_ad_caption", fullScreen_, 46.0f, Color{1, 1, 1, 1});
    countdown_ = Text("txt_ad_countdown", fullScreen_, 34.0f, Color{1, 1, 1, 1});
    progressBack_ = Image("img_ad_progress_back", fullScreen_, Color{1, 1, 1, 0.18f});
    progress_ = Image("img_ad_progress", fullScreen_, kGold);
    progress_->fillMethod = 1;
    closeButton_ = Object("bt_ad_close", fullScreen_);
    closeImage_ = Image("img_ad_close", closeButton_, Color{0.92f, 0.92f, 0.95f, 0.92f});
    // The button itself carries the picture, so a lookup of "bt_ad_close" finds what is drawn.
    closeButton_->SetActive(false);

    banner_ = Object("ad_banner", root_);
    banner_->SetActive(false);
    bannerBack_ = Image("img_banner_back", banner_, Color{0, 0, 0, 1});
    bannerIcon_ = Image("img_banner_icon", banner_, Color{1, 1, 1, 1});
    bannerText_ = Text("txt_banner", banner_, 30.0f, Color{1, 1, 1, 1});
    bannerTag_ = Text("txt_banner_tag", banner_, 20.0f, kGrey);
    bannerTag_->text = "Ad";
    bannerTag_->align = 2;
}

GameObject* AdOverlay::Object(const char* name, GameObject* parent) {
    return world_.CreateObject(name, &parent->transform());
}

ScreenImage* AdOverlay::Image(const char* name, GameObject* parent, Color color) {
    auto* image = Object(name, parent)->AddComponent<ScreenImage>();
    image->color = color;
    return image;
}

ScreenText* AdOverlay::Text(const char* name, GameObject* parent, float size, Color color) {
    auto* text = Object(name, parent)->AddComponent<ScreenText>();
    text->size = size;
    text->color = color;
    return text;
}

// Without a Screen service a 720 by 1280 portrait window is assumed, so the layout still has a
// size to divide by.
Vector2 AdOverlay::ScreenSize() const {
    const Screen* s = world_.Service<Screen>();
    return s ? Vector2{static_cast<float>(s->width), static_cast<float>(s->height)} : Vector2{720, 1280};
}

// Static, so the button's place can be found without building an overlay. At 720 by 1280 the side
// is 72 and the margin 28.8, giving a square from (619.2, 1179.2) to (691.2, 1251.2) in the top
// right corner. The side stays at 44 pixels once the narrow side is below 440.
Rect AdOverlay::CloseRectFor(World& world) {
    const Screen* s = world.Service<Screen>();
    const float w = s ? static_cast<float>(s->width) : 720.0f,
                h = s ? static_cast<float>(s->height) : 1280.0f;
    const float side = std::max(44.0f, 0.1f * std::min(w, h));
    const float margin = 0.04f * std::min(w, h);
    return Rect{w - margin - side, h - margin - side, w - margin, h - margin};
}

void AdOverlay::SetSprite(ScreenImage* image, int creative) {
    // Cleared first, so a bad index, an empty path or a failed load leaves no picture from the
    // previous ad. Callers then test the sprite to decide whether to show the image.
    image->sprite = {};
    if (creative < 0 || creative >= static_cast<int>(houseAds_.size())) return;
    const std::string& path = houseAds_[static_cast<std::size_t>(creative)].sprite;
    Resources* resources = world_.Service<Resources>();
    if (path.empty() || !resources) return;
    try {
        image->sprite.asset = resources->Load<Sprite>(path);
        image->sprite.path = path;
    } catch (const std::exception&) {
        // A missing picture leaves the caption alone on the card.
    }
}

void AdOverlay::ShowFullScreen(AdFormat format, int creative) {
    const Vector2 size = ScreenSize();
    const float w = size.x, h = size.y;
    // The picture: a square of 70 % of the narrow side, a little above the middle.
    const float side = 0.7f * std::min(w, h);
    const Vector2 centre{0.5f * w, 0.56f * h};
    creative_->anchorMin = creative_->anchorMax = {0, 0};
    creative_->offsetMin = {centre.x - side / 2, centre.y - side / 2};
    creative_->offsetMax = {centre.x + side / 2, centre.y + side / 2};
    SetSprite(creative_, creative);
    creative_->gameObject()->SetActive(static_cast<bool>(creative_->sprite));
    title_->anchor = {0.5f, 0.86f};
    adTag_->anchor = {0.05f, 0.95f};
    // The caption follows the picture's lower edge. At 720 by 1280 the picture is 504 wide and its
    // lower edge is at 464.8, so the anchor is 464.8 / 1280 - 0.06, about 0.30.
    caption_->anchor = {0.5f, (centre.y - side / 2) / h - 0.06f};
    caption_->text = creative >= 0 && creative < static_cast<int>(houseAds_.size())
                         ? houseAds_[static_cast<std::size_t>(creative)].caption
                         : "Velmora";
    // Both rewarded formats count as videos; only an interstitial goes without the progress bar.
    const bool video = format != AdFormat::Interstitial;
    countdown_->anchor = {0.5f, 0.15f};
    countdown_->text.clear();
    for (ScreenImage* bar : {progressBack_, progress_}) {
        // The anchors stretch the bar from 10 % to 90 % of the width, and the upper offset alone
        // gives its thickness: about 15 pixels at a height of 1280, never under 6.
        bar->anchorMin = {0.1f, 0.1f};
        bar->anchorMax = {0.9f, 0.1f};
        bar->offsetMin = {0, 0};
        bar->offsetMax = {0, std::max(6.0f, 0.012f * h)};
        bar->gameObject()->SetActive(video);
    }
    progress_->fillAmount = 0.0f;
    // No countdown gives -1, so the first update of a new ad writes its text even if the last ad
    // ended on the same number.
    lastSecond_ = -1;
    closeButton_->SetActive(false);
    // Shown now, it is drawn over every image shown before it. The banner steps aside while it is
    // up: texts are drawn after every image, so the banner's caption would show through.
    bannerUnderFullScreen_ = banner_->activeSelf();
    banner_->SetActive(false);
    fullScreen_->SetActive(true);
}

void AdOverlay::UpdateFullScreen(bool video, float progress, float secondsLeft, bool paid, bool closeShown) {
    if (video) {
        progress_->fillAmount = std::clamp(progress, 0.0f, 1.0f);
        if (paid) {
            countdown_->text = "Reward earned!";
            countdown_->color = kGold;
        } else {
            // Rounded up, so 4.2 seconds reads as 5 and the last part of a second as 1. The text
            // is rebuilt only when the number changes.
            const int second = static_cast<int>(std::ceil(secondsLeft));
            if (second != lastSecond_) countdown_->text = "Reward in " + std::to_string(second) + " s";
            lastSecond_ = second;
            countdown_->color = Color{1, 1, 1, 1};
        }
    }
    // Placed once per showing, on the first update that allows closing; ShowFullScreen switches
    // the button off again for the next ad.
    if (closeShown && !closeButton_->activeSelf()) {
        const Rect r = CloseRect();
        closeImage_->anchorMin = closeImage_->anchorMax = {0, 0};
        closeImage_->offsetMin = {r.xMin, r.yMin};
        closeImage_->offsetMax = {r.xMax, r.yMax};
        closeButton_->SetActive(true);
        // The letter is created the first time a close button appears and reused afterwards.
        if (!closeText_) {
            closeText_ = Text("txt_ad_close", closeButton_, 40.0f, kBackdrop);
            closeText_->text = std::string(1, 'X');
        }
        const Vector2 size = ScreenSize();
        // Texts are placed by their baseline; a third of the line lower looks centred.
        closeText_->anchor = {(r.xMin + r.xMax) / 2 / size.x, (r.yMin + r.yMax) / 2 / size.y};
        closeText_->offset = {0, -14.0f};
    }
}

void AdOverlay::HideFullScreen() {
    fullScreen_->SetActive(false);
    if (bannerUnderFullScreen_) banner_->SetActive(true);
    bannerUnderFullScreen_ = false;
}

void AdOverlay::ShowBanner(float heightPixels, Color background, int creative) {
    const Vector2 size = ScreenSize();
    bannerBack_->color = background;
    bannerBack_->anchorMin = {0, 0};
    bannerBack_->anchorMax = {1, 0};
    bannerBack_->offsetMin = {0, 0};
    bannerBack_->offsetMax = {0, heightPixels};
    // An index outside the list, such as -1, gives the coloured strip without icon, caption or
    // tag.
    const bool filled = creative >= 0 && creative < static_cast<int>(houseAds_.size());
    const float icon = 0.8f * heightPixels, pad = 0.1f * heightPixels;
    bannerIcon_->anchorMin = bannerIcon_->anchorMax = {0, 0};
    bannerIcon_->offsetMin = {pad, pad};
    bannerIcon_->offsetMax = {pad + icon, pad + icon};
    SetSprite(bannerIcon_, filled ? creative : -1);
    bannerIcon_->gameObject()->SetActive(filled && static_cast<bool>(bannerIcon_->sprite));
    // Text sizes are per 1280 pixels of screen height.
    const float per = 1280.0f / std::max(1.0f, size.y);
    bannerText_->text = filled ? houseAds_[static_cast<std::size_t>(creative)].caption : "";
    bannerText_->size = 0.36f * heightPixels * per;
    bannerText_->anchor = {0.5f, 0.0f};
    // Half the width of the icon and its padding, so the caption is centred in the space beside
    // the icon.
    bannerText_->offset = {0.5f * (pad + icon) * per, 0.36f * heightPixels * per};
    bannerTag_->size = 0.22f * heightPixels * per;
    bannerTag_->anchor = {1.0f, 0.0f};
    bannerTag_->offset = {-pad * per, 0.64f * heightPixels * per};
    bannerTag_->text = filled ? "Ad" : "";
    // While a card is up the strip is only updated and marked to appear later, as its text would
    // show through the card.
    if (fullScreen_->activeSelf())
        bannerUnderFullScreen_ = true;
    else if (!banner_->activeSelf())
        banner_->SetActive(true);
}

void AdOverlay::HideBanner() {
    banner_->SetActive(false);
    // Without this, a banner hidden during a full-screen ad would come back when the ad closes.
    bannerUnderFullScreen_ = false;
}

}  // namespace velmora
