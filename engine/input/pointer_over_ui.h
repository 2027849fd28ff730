#pragma once
// Whether the mouse pointer or a finger is over an element of the UI, asked by game code that must
// not treat a press on a button as a press on the world. The UI installs the answer as a world
// service; without the service, or before the UI has set its query, nothing is ever over the UI.
#include <functional>
#include <utility>

namespace velmora {

class PointerOverUI {
  public:
    // Answers for one pointer: kMouse, or a touch's finger id.
    using Query = std::function<bool(int pointerId)>;
    static constexpr int kMouse = -1;

    void SetQuery(Query query) { query_ = std::move(query); }
    [[nodiscard]] bool IsMouseOverUI() const { return query_ && query_(kMouse); }
    [[nodiscard]] bool IsFingerOverUI(int fingerId) const { return query_ && query_(fingerId); }

  private:
    Query query_;
};

// The same answers when the service may be missing (a null service is never over the UI).
[[nodiscard]] inline bool IsMouseOverUI(const PointerOverUI* service) {
    return service && service->IsMouseOverUI();
}
[[nodiscard]] inline bool IsFingerOverUI(const PointerOverUI* service, int fingerId) {
    return service && service->IsFingerOverUI(fingerId);
}

}  // namespace velmora
