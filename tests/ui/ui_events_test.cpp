/*
 * Feeds scripted pointer and touch events into a test UI frame by frame, and checks which buttons
 * react, how a scroll view moves and how buttons are looked up by path. Listeners append to a
 * string, so one comparison covers both which of them ran and in what order. Offsets from the
 * canvas centre go through FromCentre to become event positions. Pointer state carries over
 * between frames, so a press has to be released before the next case begins.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/pointer_over_ui.h"
#include "tests/ui/ui_world.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

using K = InputEventKind;

struct EventsTest : ::testing::Test {
    // Members are initialised in the order they are written, and those below use u and layer, so
    // these two must come first.
    UIWorld u;
    Canvas* layer = u.Layer("CanvasHome");
    Button* button = UIWorld::MakeButton(layer->gameObject(), "bt_play", {0, -400}, {400, 200});
    // The button covers x -200 to 200 and y -500 to -300 from the centre. offButton is the same
    // distance above the centre, well clear of it.
    Vector2 onButton = u.FromCentre({0, -400});
    Vector2 offButton = u.FromCentre({0, 400});
    std::string log;
};

// Listeners run in the order they were added; one added while a press runs waits for the next.
TEST_F(EventsTest, APressRunsTheListenersInOrder) {
    button->AddListener([&] { log += "a"; });
    // Each run of this listener adds one more "c" for later presses. The first tap logs "ab" and
    // the second "abc", which together make "ababc".
    button->AddListener([&] {
        log += "b";
        button->AddListener([&] { log += "c"; });
    });
    u.Tap(onButton);
    EXPECT_EQ(log, "ab");
    u.Tap(onButton);
    EXPECT_EQ(log, "ababc");
}

// Only a press that goes down and comes up on a shown, interactable button counts.
TEST_F(EventsTest, OnlyAWholePressOnAShownInteractableButtonCounts) {
    button->AddListener([&] { log += "x"; });
    struct Case {
        const char* what;
        std::function<void()> setup;
        Vector2 down, up;
        bool pressed;
    } cases[] = {
        {"a tap on the button", [] {}, onButton, onButton, true},
        {"a tap beside it", [] {}, offButton, offButton, false},
        {"down on it, up beside it", [] {}, onButton, offButton, false},
        {"down beside it, up on it", [] {}, offButton, onButton, false},
        {"a hidden button", [&] { button->gameObject()->SetActive(false); }, onButton, onButton, false},
        {"a button on a hidden layer", [&] { layer->gameObject()->SetActive(false); }, onButton, onButton,
         false},
        {"not interactable", [&] { button->interactable = false; }, onButton, onButton, false},
        {"a group that is not interactable",
         [&] { layer->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, onButton, onButton,
         false},
    };
    for (const Case& c : cases) {
        // The rows share one button, so whatever an earlier row hid or switched off is put back
        // before this row's setup runs. The CanvasGroup exists only once the last row has added
        // it, hence the null check.
        log.clear();
        button->gameObject()->SetActive(true);
        layer->gameObject()->SetActive(true);
        button->interactable = true;
        if (auto* g = layer->gameObject()->GetComponent<CanvasGroup>()) g->interactable = true;
        c.setup();
        u.Frame({UIWorld::Pointer(K::PointerDown, c.down)});
        // The move gets a frame of its own, so the pointer is already at c.up when the release
        // arrives.
        u.Frame({UIWorld::Pointer(K::PointerMove, c.up)});
        u.Frame({UIWorld::Pointer(K::PointerUp, c.up)});
        EXPECT_EQ(log, c.pressed ? "x" : "") << c.what;
        EXPECT_FALSE(button->held()) << c.what << ": the pressed look ends with the release";
    }
    log.clear();
    // The last row left the group not interactable, which would block the press below.
    layer->gameObject()->GetComponent<CanvasGroup>()->interactable = true;
    // A press and its release inside one frame is still a press.
    u.Frame({UIWorld::Pointer(K::PointerDown, onButton), UIWorld::Pointer(K::PointerUp, onButton)});
    EXPECT_EQ(log, "x");
}

// The button looks pressed while the pointer that went down on it is down.
TEST_F(EventsTest, TheButtonIsHeldWhileThePointerIsDownOnIt) {
    u.Frame({UIWorld::Pointer(K::PointerDown, onButton)});
    EXPECT_TRUE(button->held());
    // A frame without events must not end the hold.
    u.Frame();
    EXPECT_TRUE(button->held());
    u.Frame({UIWorld::Pointer(K::PointerUp, onButton)});
    EXPECT_FALSE(button->held());
}

// Pointer-over-UI is true only over graphics that take hits: a text, a group that lets the pointer
// through, or empty space do not count; a finger is asked by its id.
TEST_F(EventsTest, PointerOverUIOnlyOverGraphicsThatTakeHits) {
    // The label covers y -75 to 75, far above the button's top edge at -300, so the button cannot
    // account for a hit there.
    RectTransform* label =
        UIWorld::Element(layer->gameObject(), "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 150});
    label->gameObject()->AddComponent<UIText>()->text = "Earth";
    RectTransform* ghost =
        UIWorld::Element(layer->gameObject(), "ghost", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 800}, {400, 200});
    ghost->gameObject()->AddComponent<UIImage>();
    ghost->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    const PointerOverUI* service = u.world.Service<PointerOverUI>();
    ASSERT_NE(service, nullptr);
    // The corner row lies 5 units inside the button's left and bottom edges, and the row after it
    // 5 units outside the left edge.
    struct Case {
        const char* what;
        Vector2 at;
        bool over;
    } cases[] = {
        {"the button", onButton, true},
        {"the button's corner", u.FromCentre({-195, -495}), true},
        {"just outside the button", u.FromCentre({-205, -400}), false},
        {"a text", u.FromCentre({0, 0}), false},
        {"an image whose group lets the pointer through", u.FromCentre({0, 800}), false},
        {"empty space", offButton, false},
    };
    for (const Case& c : cases) {
        u.Frame({UIWorld::Pointer(K::PointerMove, c.at)});
        EXPECT_EQ(service->IsMouseOverUI(), c.over) << c.what;
        InputEvent finger = UIWorld::Pointer(K::TouchDown, c.at);
        finger.fingerId = 7;
        u.Frame({finger});
        EXPECT_EQ(service->IsFingerOverUI(7), c.over) << c.what << " (finger 7)";
        EXPECT_FALSE(service->IsFingerOverUI(3)) << "no finger 3 is down";
        finger.kind = K::TouchUp;
        // Lifts finger 7 again, so the next row starts with no touch down.
        u.Frame({finger});
    }
}

// Layers stack by sorting order whatever the order they were made in, and inside a layer the last
// sibling is on top: the press goes to the top button only.
TEST_F(EventsTest, ThePressGoesToTheTopButton) {
    // The layer made last gets the lowest order, so creation order and sorting order disagree. The
    // buttons of all three layers share one centre, so a tap there lies over every one of them.
    Canvas* popups = u.Layer("CanvasPopupHome", 1);
    Canvas* below = u.Layer("CanvasBelow", -1);
    Button* popup = UIWorld::MakeButton(popups->gameObject(), "bt_ok", {0, -400}, {300, 150});
    Button* under = UIWorld::MakeButton(below->gameObject(), "bt_under", {0, -400}, {300, 150});
    Button* sibling = UIWorld::MakeButton(layer->gameObject(), "bt_sibling", {0, -400}, {300, 150});
    // Each listener keeps its own string copy of the name, since the loop's variables are gone by
    // the time a tap runs it.
    for (auto [b, name] : {std::pair{button, "play"}, std::pair{popup, "popup"}, std::pair{under, "under"},
                           std::pair{sibling, "sibling"}})
        b->AddListener([this, name = std::string(name)] { log += name + ";"; });
    u.Tap(onButton);
    EXPECT_EQ(log, "popup;");
    popups->gameObject()->SetActive(false);
    u.Tap(onButton);
    EXPECT_EQ(log, "popup;sibling;") << "the last sibling is on top";
    // bt_play now comes after bt_sibling in the layer and so lies on top of it.
    sibling->transform()->SetAsFirstSibling();
    u.Tap(onButton);
    EXPECT_EQ(log, "popup;sibling;play;");
}

// A drag on a scroll view moves its content with the pointer and is not a press of the button
// under it; released, the content glides on, slows down and stops at the end of the list.
TEST_F(EventsTest, AScrollViewDragsWithInertiaAndIsNoPress) {
    RectTransform* view =
        UIWorld::Element(layer->gameObject(), "panel", {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 300});
    // Gives the view a graphic that takes hits, because the flings further down start beside the
    // item.
    view->gameObject()->AddComponent<UIImage>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content =
        UIWorld::Element(view->gameObject(), "Content", {0, 0}, {0, 1}, {0, 0}, {4000, 0});
    // With the pivot on the left edge, anchoredPosition.x is the offset of the list's left end
    // from the view's: 0 at first, negative once scrolled.
    content->pivot = {0, 0.5f};
    scroll->content = content;
    Button* item = UIWorld::MakeButton(content->gameObject(), "item", {0, 0}, {200, 200});
    item->AddListener([&] { log += "item;"; });
    RectTransform* itemRect = item->GetComponent<RectTransform>();
    // MakeButton places a button from its parent's centre. Anchoring to the left middle instead
    // puts the item 300 units from the list's left end.
    itemRect->anchorMin = itemRect->anchorMax = {0, 0.5f};
    itemRect->anchoredPosition = {300, 0};

    // 2500 canvas units span 1280 pixels, so one unit is 0.512 px and the item's centre lies 153.6
    // px from the left.
    const float pxPerUnit = 1280.0f / 2500.0f;
    const Vector2 start{300 * pxPerUnit, 640};
    u.Tap(start);
    EXPECT_EQ(log, "item;") << "a tap is a press of the item";
    log.clear();

    u.Frame({UIWorld::Pointer(K::PointerDown, start)});
    // Ten moves of 20 px make 200 px, about 390.6 units. The item travels along with the pointer,
    // so the release does not miss it; the drag itself must be what prevents the press.
    for (int i = 1; i <= 10; ++i) u.Frame({UIWorld::Pointer(K::PointerMove, start - Vector2{20.0f * i, 0})});
    EXPECT_NEAR(content->anchoredPosition.x, -200.0f / pxPerUnit, 0.5f) << "the content follows the pointer";
    EXPECT_FALSE(item->held()) << "a drag is not a press";
    u.Frame({UIWorld::Pointer(K::PointerUp, start - Vector2{200, 0})});
    EXPECT_EQ(log, "") << "releasing a drag over the item does not press it";
    const float released = content->anchoredPosition.x;
    u.Frame();
    const float step1 = released - content->anchoredPosition.x;
    EXPECT_GT(step1, 0.0f) << "the content glides on after the release";
    for (int i = 0; i < 5; ++i) u.Frame();
    const float before = content->anchoredPosition.x;
    u.Frame();
    EXPECT_LT(before - content->anchoredPosition.x, step1) << "and slows down";

    // A long fling reaches the end of the list and stops there.
    const float viewWidth = 2500.0f * 720.0f / 1280.0f;
    // Each fling drags 500 px, about 977 units, so four of them cover the whole range even without
    // any glide. The 400 idle frames let the glide die out before the next touch.
    for (int fling = 0; fling < 4; ++fling) {
        u.Frame({UIWorld::Pointer(K::PointerDown, {600, 640})});
        for (int i = 1; i <= 5; ++i) u.Frame({UIWorld::Pointer(K::PointerMove, {600.0f - 100.0f * i, 640})});
        u.Frame({UIWorld::Pointer(K::PointerUp, {100, 640})});
        for (int i = 0; i < 400; ++i) u.Frame();
    }
    EXPECT_NEAR(content->anchoredPosition.x, viewWidth - 4000.0f, 0.5f) << "the right end meets the view's";
    // Compared exactly: the content has to come to rest, not creep on at a tiny speed.
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
    // Dragging right from the far end tries the other limit, where x may rise to 0 but not past
    // it.
    u.Frame({UIWorld::Pointer(K::PointerDown, {100, 640})});
    for (int i = 1; i <= 5; ++i) u.Frame({UIWorld::Pointer(K::PointerMove, {100.0f + 200.0f * i, 640})});
    u.Frame({UIWorld::Pointer(K::PointerUp, {700, 640})});
    for (int i = 0; i < 800; ++i) u.Frame();
    EXPECT_LE(content->anchoredPosition.x, 0.0f) << "the left end never comes away from the view's";
}

// Replays name buttons by path; a path that names no shown button says why.
TEST_F(EventsTest, ButtonsAreFoundByPath) {
    RectTransform* panel =
        UIWorld::Element(layer->gameObject(), "containPlanet", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    RectTransform* contentRt =
        UIWorld::Element(panel->gameObject(), "Content", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    for (int i = 0; i < 3; ++i)
        UIWorld::MakeButton(contentRt->gameObject(), ("bt_" + std::to_string(i)).c_str(), {300.0f * i, 0},
                            {100, 100});
    // This is the fourth child of Content, index 3. A hidden child keeps its index, so the path
    // ending in 3 reaches it and reports that it is not shown, while 9 is past the end.
    UIWorld::MakeButton(contentRt->gameObject(), "bt_hidden", {0, 300}, {100, 100})
        ->gameObject()
        ->SetActive(false);
    UIWorld::Element(layer->gameObject(), "plain", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    struct Case {
        // A step is either a child index or a name, and names may skip levels:
        // "containPlanet/bt_1" leaves out Content, and "Content/0" leaves out the panel above it.
        const char* path;
        const char* found;  // null: not found
        const char* error;
    } cases[] = {
        {"bt_play", "bt_play", ""},
        {"containPlanet/Content/2", "bt_2", ""},
        {"containPlanet/bt_1", "bt_1", ""},
        {"Content/0", "bt_0", ""},
        {"containPlanet/Content/3", nullptr, "the button is not shown"},
        {"containPlanet/Content/9", nullptr, "no \"9\" there"},
        {"bt_missing", nullptr, "no \"bt_missing\" there"},
        {"plain", nullptr, "\"plain\" is not a button"},
        {"containPlanet//bt_1", nullptr, "an empty step"},
    };
    for (const Case& c : cases) {
        // A new string for each row, so a message from one lookup cannot show up in the next.
        std::string error;
        Button* b = u.ui->FindShownButton(c.path, error);
        if (c.found) {
            // Stops the test before the null pointer is used below, and prints the reason the
            // lookup gave.
            ASSERT_NE(b, nullptr) << c.path << ": " << error;
            EXPECT_EQ(b->gameObject()->name(), c.found) << c.path;
        } else {
            EXPECT_EQ(b, nullptr) << c.path;
            EXPECT_EQ(error, c.error) << c.path;
        }
    }
    // The centre comes back in the same coordinates as the events, so it must match the point the
    // taps above use.
    std::optional<Vector2> centre = u.ui->CentreOf(*button);
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, onButton.x, 0.01f);
    EXPECT_NEAR(centre->y, onButton.y, 0.01f);
}

}  // namespace
