#pragma once
// One raw input event, free of any windowing library. The window turns its native events into these,
// the replay reader makes them from a script, and the recorder writes them back out.
#include <string>
#include <utility>

namespace velmora {

enum class InputEventKind {
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    TouchDown,
    TouchMove,
    TouchUp,
    Quit,
    Resize
};

struct InputEvent {
    InputEventKind kind = InputEventKind::PointerMove;
    float x = 0.0f;             // pixels from the left edge of the window
    float y = 0.0f;             // pixels from the BOTTOM edge of the window (y up)
    int fingerId = 0;           // touches only
    std::string key;            // key events: the key's SDL name ("Return", "Escape", "1", "R", "Left")
    int width = 0, height = 0;  // Resize only
};

// A pointer event at (x, y) in window pixels (y up), for scripted input.
[[nodiscard]] inline InputEvent PointerEvent(InputEventKind kind, float x, float y) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}
// A key event by the key's SDL name, for scripted input.
[[nodiscard]] inline InputEvent KeyEvent(InputEventKind kind, std::string key) {
    InputEvent e;
    e.kind = kind;
    e.key = std::move(key);
    return e;
}

}  // namespace velmora
