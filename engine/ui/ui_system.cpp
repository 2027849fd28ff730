/*
 * Turns the frame's pointer state into presses and drags on UI elements, submits the shown layers
 * for drawing and answers questions about them. Hit tests and drawing both go through Layers() and
 * WalkLayer(), so they agree on order: what is walked later lies on top. A gesture lives in
 * pressed_, dragTarget_ and dragging_, which PointerDown fills, PointerMove may turn from a press
 * into a drag, and PointerUp finishes and clears. InstallUI ties a system to its world and has to
 * run after the scene renderer is registered for the drawing to be hooked up.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/pointer_over_ui.h"
#include "engine/scene/scene_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_draw.h"

namespace velmora {

namespace {

// Pixels the pointer may wander from its press before the press becomes a drag.
constexpr float kDragThreshold = 10.0f;

// Searches the object itself first, then its parents up to and including the layer's own object,
// so a hit on a label finds the button around it. A disabled component is passed over and the
// climb goes on; with a null layer it runs to the root.
template <class T>
T* FirstAbove(GameObject* object, const Canvas* layer) {
    for (Transform* t = &object->transform(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<T>(); c && c->enabled()) return c;
        if (layer && t->gameObject() == layer->gameObject()) break;
    }
    return nullptr;
}

// The first descendant by exact name: direct children first, then each child's subtree in order.
GameObject* FindDescendant(Transform& parent, std::string_view name) {
    // The parent itself is not tested. A direct child wins even over a match deeper under an
    // earlier sibling, hence two separate loops.
    for (Transform* child : parent.children())
        if (child->gameObject()->name() == name) return child->gameObject();
    for (Transform* child : parent.children())
        if (GameObject* found = FindDescendant(*child, name)) return found;
    return nullptr;
}

}  // namespace

UILayers& UILayers::Of(World& world) {
    UILayers* layers = world.Service<UILayers>();
    if (!layers) {
        auto owned = std::make_shared<UILayers>();
        layers = owned.get();
        // The service is a bare pointer, so the world also takes a share of the owner to keep it
        // valid after this function returns.
        world.SetService<UILayers>(layers);
        world.KeepAlive(owned);
    }
    return *layers;
}

Vector2 UISystem::ScreenPixels() const {
    const Screen* s = world_.Service<Screen>();
    return s ? Vector2{static_cast<float>(s->width), static_cast<float>(s->height)}
             : Vector2{720.0f, 1280.0f};
}

std::vector<Canvas*> UISystem::Layers() const {
    std::vector<Canvas*> layers = UILayers::Of(world_).shown;
    // Sorting a copy leaves the shown order intact. The stable sort preserves it among ties:
    // orders 5, 0, 5 become 0, first 5, second 5.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return layers;
}

std::optional<UISystem::Hit> UISystem::Raycast(Vector2 pixel) const {
    std::optional<Hit> top;
    const Vector2 screen = ScreenPixels();
    for (Canvas* layer : Layers()) {
        WalkLayer(*layer, screen, [&](GameObject& object, const UIPlacement& placement) {
            if (!placement.blocksRaycasts || !placement.Hits(pixel)) return;
            // Each match replaces the one before, so the last in draw order is the one returned.
            for (auto& c : object.components())
                if (auto* g = dynamic_cast<UIGraphic*>(c.get()); g && g->enabled() && g->raycastTarget)
                    top = Hit{g, placement};
        });
    }
    return top;
}

bool UISystem::IsPointerOverUI(int pointerId) const {
    const Input* input = world_.Service<Input>();
    if (!input) return false;
    if (pointerId == PointerOverUI::kMouse) return Raycast(input->PointerPosition()).has_value();
    for (const Touch& t : input->touches())
        if (t.fingerId == pointerId) return Raycast(t.position).has_value();
    return false;
}

void UISystem::Update() {
    const Input* input = world_.Service<Input>();
    if (!input || (coveredBy && coveredBy())) return;
    const Vector2 at = input->PointerPosition();
    // Press, move and release run in this order, so a tap that starts and ends within one frame
    // gets both halves, and a last move can turn the press into a drag before the release is
    // judged.
    if (input->PointerDownThisFrame()) PointerDown(at);
    // A held pointer moves every frame (standing still counts); a release may bring a last move.
    if (input->PointerHeld() || (pointerWasHeld_ && at != lastAt_)) PointerMove(at);
    if (input->PointerUpThisFrame()) PointerUp(at);
    pointerWasHeld_ = input->PointerHeld();
}

void UISystem::PointerDown(Vector2 at) {
    pressed_ = {};
    dragTarget_ = {};
    dragging_ = false;
    pressAt_ = lastAt_ = at;
    std::optional<Hit> hit = Raycast(at);
    if (!hit) return;
    GameObject* object = hit->graphic->gameObject();
    const Canvas* layer = LayerOf(*object);
    // The nearest enabled button decides: if it is not interactable, none further up is tried. The
    // scroll view is looked up regardless, so a drag can start on a button or on an inert graphic.
    if (hit->placement.interactable)
        if (Button* b = FirstAbove<Button>(object, layer); b && b->interactable) {
            pressed_ = b;
            b->SetHeld(true);
        }
    if (ScrollRect* s = FirstAbove<ScrollRect>(object, layer)) dragTarget_ = s;
}

void UISystem::PointerMove(Vector2 at) {
    ScrollRect* scroll = dragTarget_.Get();
    // Distance is measured straight from the press, not summed along the way, and must exceed the
    // threshold: an offset of (6, 8) is exactly 10 pixels and stays a press, (6, 9) becomes a
    // drag. Without a scroll view the gesture never becomes one.
    if (!dragging_ && scroll && scroll->isActiveAndEnabled() && glm::length(at - pressAt_) > kDragThreshold) {
        // From here on the gesture is a drag: the button under it is not pressed.
        dragging_ = true;
        if (Button* b = pressed_.Get()) b->SetHeld(false);
        pressed_ = {};
        scroll->BeginDrag();
    }
    // The frame that starts the drag also scrolls, by its own step alone: pressed at y 100, then
    // 106, then 112, the drag begins at 112 and passes on 6 pixels, not 12.
    if (dragging_ && scroll && scroll->isActiveAndEnabled()) {
        // The scale is pixels per layout unit, so at scale 2 those 6 pixels scroll 3 units. The
        // floor avoids a division by zero.
        const float unitsPerPixel =
            1.0f /
            std::max(1e-6f,
                     PlacementOf(*scroll->gameObject(), ScreenPixels()).value_or(UIPlacement{}).scale.y);
        scroll->Drag((at - lastAt_) * unitsPerPixel, world_.time().unscaledDeltaTime);
    }
    lastAt_ = at;
}

void UISystem::PointerUp(Vector2 at) {
    if (dragging_) {
        if (ScrollRect* s = dragTarget_.Get()) s->EndDrag();
    } else if (Button* b = pressed_.Get()) {
        // The held state ends wherever the pointer is released; only Press() depends on the hit.
        b->SetHeld(false);
        // A press counts when it ends on the same button, still shown and interactable.
        std::optional<Hit> hit = Raycast(at);
        if (hit && hit->placement.interactable &&
            FirstAbove<Button>(hit->graphic->gameObject(), LayerOf(*hit->graphic->gameObject())) == b)
            b->Press();
    }
    pressed_ = {};
    dragTarget_ = {};
    dragging_ = false;
}

void UISystem::Submit(SceneRenderer& renderer) const {
    if (coveredBy && coveredBy()) return;
    const Vector2 screen = ScreenPixels();
    UIDrawList list(renderer, metrics_);
    for (Canvas* layer : Layers())
        WalkLayer(*layer, screen,
                  [&](GameObject& object, const UIPlacement& placement) { list.Add(object, placement); });
}

Button* UISystem::FindShownButton(std::string_view path, std::string& error) const {
    std::vector<std::string_view> steps;
    // An empty path, a doubled slash or a trailing one yields an empty step, which is refused
    // below.
    for (std::size_t start = 0;;) {
        std::size_t slash = path.find('/', start);
        steps.push_back(
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    GameObject* at = nullptr;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::string_view step = steps[i];
        if (step.empty()) {
            error = "an empty step";
            return nullptr;
        }
        // Only a step that is a number from end to end is an index: "3" is, "3d" is a name. "-1"
        // parses too and then fails the range check.
        int index = -1;
        auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), index);
        const bool isIndex = ec == std::errc() && end == step.data() + step.size();
        // The first step has no parent to index, so even a number is matched as a name here.
        if (i == 0) {
            std::vector<Canvas*> layers = Layers();
            for (auto it = layers.rbegin(); it != layers.rend() && !at; ++it)
                at = FindDescendant(*(*it)->transform(), step);
        } else if (isIndex) {
            at = index >= 0 && index < at->transform().childCount()
                     ? at->transform().GetChild(index)->gameObject()
                     : nullptr;
        } else {
            at = FindDescendant(at->transform(), step);
        }
        if (!at) {
            error = "no \"" + std::string(step) + "\" there";
            return nullptr;
        }
    }
    auto* button = at->GetComponent<Button>();
    if (!button) {
        error = "\"" + at->name() + "\" is not a button";
        return nullptr;
    }
    // The search does not check whether objects are active, so that is settled here, for the
    // button alone.
    if (!at->activeInHierarchy() || !LayerOf(*at)) {
        error = "the button is not shown";
        return nullptr;
    }
    return button;
}

std::optional<Vector2> UISystem::CentreOf(const Button& button) const {
    std::optional<UIPlacement> p = PlacementOf(*button.gameObject(), ScreenPixels());
    if (!p) return std::nullopt;
    Rect r = p->PixelRect();
    return Vector2{(r.xMin + r.xMax) * 0.5f, (r.yMin + r.yMax) * 0.5f};
}

namespace {
// True for the root itself as well, so in CanPress neither the button's own graphic nor its label
// counts as covering it.
bool IsWithin(const GameObject& object, const GameObject& root) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject() == &root) return true;
    return false;
}
}  // namespace

bool UISystem::CanPress(const Button& button) const {
    if (coveredBy && coveredBy()) return false;
    const GameObject* object = button.gameObject();
    if (!button.isActiveAndEnabled() || !button.interactable || !object->activeInHierarchy()) return false;
    const Canvas* layer = LayerOf(*object);
    const std::vector<Canvas*> layers = Layers();
    if (!layer || std::find(layers.begin(), layers.end(), layer) == layers.end()) return false;
    const Vector2 screen = ScreenPixels();
    std::optional<UIPlacement> placement = PlacementOf(*object, screen);
    if (!placement || !placement->interactable || !placement->blocksRaycasts) return false;
    const Rect r = placement->PixelRect();
    // A centre at x 800 on a screen 720 wide is tested at 719, the last pixel. The inner max keeps
    // the upper bound from falling below 0, since clamp needs ordered bounds.
    const Vector2 at{std::clamp((r.xMin + r.xMax) * 0.5f, 0.0f, std::max(0.0f, screen.x - 1.0f)),
                     std::clamp((r.yMin + r.yMax) * 0.5f, 0.0f, std::max(0.0f, screen.y - 1.0f))};
    // Whatever is drawn after the button, outside it, and takes the pointer there would take the press.
    bool passed = false, covered = false;
    for (Canvas* l : layers) {
        WalkLayer(*l, screen, [&](GameObject& o, const UIPlacement& p) {
            if (covered) return;
            // Once set, this holds through the later layers, so what is walked after the button
            // can cover it and what came before cannot.
            if (&o == object) passed = true;
            if (!passed || IsWithin(o, *object) || !p.blocksRaycasts || !p.Hits(at)) return;
            for (auto& c : o.components())
                if (auto* g = dynamic_cast<UIGraphic*>(c.get()); g && g->enabled() && g->raycastTarget)
                    covered = true;
        });
    }
    return !covered;
}

Json UISystem::DumpState() const {
    Json layers = Json::array();
    // Goes through the world's objects rather than Layers(), so hidden canvases are listed too,
    // with shown false.
    for (GameObject* o : world_.AllObjects())
        if (auto* c = o->GetComponent<Canvas>())
            layers.push_back(
                {{"name", o->name()}, {"shown", o->activeInHierarchy()}, {"sortingOrder", c->sortingOrder}});
    Json shown = Json::array();
    Json buttons = Json::array();
    const Vector2 screen = ScreenPixels();
    for (Canvas* layer : Layers()) {
        for (Transform* child : layer->transform()->children())
            if (child->gameObject()->activeSelf())
                shown.push_back(
                    {{"layer", layer->gameObject()->name()}, {"name", child->gameObject()->name()}});
        WalkLayer(*layer, screen, [&](GameObject& object, const UIPlacement& placement) {
            if (!object.GetComponent<Button>()) return;
            Rect r = placement.PixelRect();
            buttons.push_back({{"name", object.name()}, {"rect", {r.xMin, r.yMin, r.width(), r.height()}}});
        });
    }
    return Json{{"layers", layers}, {"shown", shown}, {"buttons", buttons}};
}

UISystem& InstallUI(World& world) {
    auto system = std::make_shared<UISystem>(world);
    auto pointer = std::make_shared<PointerOverUI>();
    UISystem* ui = system.get();
    // The callbacks hold bare pointers to the system; the share given to the world by KeepAlive is
    // what keeps them valid.
    pointer->SetQuery([ui](int id) { return ui->IsPointerOverUI(id); });
    world.KeepAlive(system);
    world.KeepAlive(pointer);
    world.SetService<UISystem>(ui);
    world.SetService<PointerOverUI>(pointer.get());
    world.AddSystem(FramePhase::Input, [ui] { ui->Update(); });
    // Looked up once, at this moment: a renderer registered later gets no UI overlay.
    if (SceneRenderer* renderer = world.Service<SceneRenderer>())
        renderer->AddOverlay([ui, renderer] { ui->Submit(*renderer); });
    return *ui;
}

}  // namespace velmora
