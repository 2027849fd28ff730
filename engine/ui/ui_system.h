#pragma once
// The UI's frame work: once per frame, right after the input is read, presses and drags go to the
// buttons and scroll views under the pointer (the UI event update); the render phase then submits
// every shown layer over the 3D scene. It also answers whether a pointer is over the UI, finds
// shown buttons by path for replays, and describes what is shown for the state dump.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/render/text_metrics.h"
#include "engine/ui/ui_layout.h"

namespace velmora {

class World;
class Canvas;
class Button;
class ScrollRect;
class UIGraphic;
class SceneRenderer;

// The shown layers, in the order they were shown (created on first use).
struct UILayers {
    std::vector<Canvas*> shown;
    static UILayers& Of(World& world);
};

class UISystem {
  public:
    explicit UISystem(World& world) : world_(world) {}

    // While this answers true (a full-screen ad is up, say) the layers are neither drawn nor pressed.
    std::function<bool()> coveredBy;

    // Screen size in pixels.
    [[nodiscard]] Vector2 ScreenPixels() const;
    // Shown layers in draw order: ascending sorting order, ties in the order they were shown.
    [[nodiscard]] std::vector<Canvas*> Layers() const;

    struct Hit {
        UIGraphic* graphic = nullptr;
        UIPlacement placement;
    };
    // The top graphic taking pointer hits at this pixel, if any.
    [[nodiscard]] std::optional<Hit> Raycast(Vector2 pixel) const;
    // For the mouse (PointerOverUI::kMouse) or a finger id: whether it is over a graphic taking hits.
    [[nodiscard]] bool IsPointerOverUI(int pointerId) const;

    // The UI event update: press, drag and release of the primary pointer.
    void Update();
    // Submits every shown layer to the scene renderer (between the scene and the frame's end).
    void Submit(SceneRenderer& renderer) const;

    // "bt_play", "containWeapons/3", "containPlanet/Content/8": each step the first descendant of the
    // previous by exact name (its direct children first, then each child's subtree), or the child of that
    // index when it is a number; the first step is searched in the shown layers from the top one down. Gives
    // the shown button there, or sets error to what went wrong.
    [[nodiscard]] Button* FindShownButton(std::string_view path, std::string& error) const;
    // The button's centre in pixels.
    [[nodiscard]] std::optional<Vector2> CentreOf(const Button& button) const;
    // Whether a press on the button would reach it now: it is shown on a shown layer, interactable
    // and taking presses (a hiding screen takes none), nothing covers the screens, and nothing drawn
    // over it that takes the pointer (a popup's shade, an overlay) lies on its centre. The centre is
    // brought inside the window first, so a button scrolled out of its strip counts as pressable
    // unless something covers that edge. A key that stands for a button asks this before Press().
    [[nodiscard]] bool CanPress(const Button& button) const;

    // {"layers": [...], "shown": [...], "buttons": [...]} for the state dump.
    [[nodiscard]] Json DumpState() const;

  private:
    void PointerDown(Vector2 at);
    void PointerMove(Vector2 at);
    void PointerUp(Vector2 at);

    World& world_;
    ComponentRef<Button> pressed_;
    ComponentRef<ScrollRect> dragTarget_;
    bool dragging_ = false;
    bool pointerWasHeld_ = false;
    Vector2 pressAt_{0, 0};
    Vector2 lastAt_{0, 0};
    mutable TextMetrics metrics_;  // measures wrapping texts when they are drawn
};

// Creates the world's UI system: the UI event update in the input phase (after whatever reads the
// input), the pointer-over-UI service, and the layers' drawing in the scene renderer when there is
// one. Returns the system, which lives as long as the world.
UISystem& InstallUI(World& world);

}  // namespace velmora
