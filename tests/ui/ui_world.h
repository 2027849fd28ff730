#pragma once
// A world with a screen, the input and the UI installed, and helpers to build UI trees in it and to
// feed it pointer events frame by frame, as the game's frame loop does.
#include <vector>

#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace velmora::testing {

struct UIWorld {
    explicit UIWorld(int width = 720, int height = 1280) {
        world.log().SetEcho(false);
        screen.width = width;
        screen.height = height;
        world.SetService<Screen>(&screen);
        world.SetService<Input>(&input);
        // The input is fed before the UI reads it, as the app's input phase does.
        world.AddSystem(FramePhase::Input, [this] {
            input.NewFrame(pending);
            pending.clear();
        });
        ui = &InstallUI(world);
    }

    Canvas* Layer(const char* name, int sortingOrder = 0) {
        GameObject* o = world.CreateObject(name);
        auto* c = o->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // An element under parent: anchors, anchored position and size in reference units.
    static RectTransform* Element(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                                  Vector2 position, Vector2 size) {
        GameObject* o = parent->world()->CreateObject(name, &parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }
    // A button with an image at the centre-anchored position, size in reference units.
    static Button* MakeButton(GameObject* parent, const char* name, Vector2 position, Vector2 size) {
        RectTransform* rt = Element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        rt->gameObject()->AddComponent<UIImage>();
        return rt->gameObject()->AddComponent<Button>();
    }

    void Frame(std::vector<InputEvent> events = {}) {
        pending = std::move(events);
        world.Step(1.0f / 90.0f);
    }
    static InputEvent Pointer(InputEventKind kind, Vector2 at) {
        InputEvent e;
        e.kind = kind;
        e.x = at.x;
        e.y = at.y;
        return e;
    }
    void Tap(Vector2 at) {
        Frame({Pointer(InputEventKind::PointerDown, at)});
        Frame({Pointer(InputEventKind::PointerUp, at)});
    }
    // Pixels of a reference-unit point on this screen, measured from the screen's centre.
    [[nodiscard]] Vector2 FromCentre(Vector2 units) const {
        const float s = static_cast<float>(screen.height) / 2500.0f;
        return Vector2{screen.width * 0.5f, screen.height * 0.5f} + units * s;
    }

    World world;
    Screen screen;
    Input input;
    UISystem* ui = nullptr;
    std::vector<InputEvent> pending;
};

}  // namespace velmora::testing
