#pragma once
// Internal: moves a position along a Catmull-Rom path from where it is through the waypoints, and
// optionally turns the object to face along the path.
#include <functional>
#include <optional>
#include <vector>

#include "engine/tween/catmull_rom_path.h"
#include "engine/tween/tween_def.h"
#include "engine/tween/tween_driver.h"

namespace velmora {

class PathDriver final : public TweenDriver {
  public:
    PathDriver(std::function<Vector3()> get, std::function<void(Vector3)> set, std::vector<Vector3> waypoints,
               PathDef def);
    [[nodiscard]] float Begin() override;
    void Apply(float eased) override;
    void AdvanceLoops(std::int64_t count) override;

  private:
    void Orient(Vector3 direction);

    std::function<Vector3()> get_;
    std::function<void(Vector3)> set_;
    std::vector<Vector3> waypoints_;
    PathDef def_;
    std::optional<CatmullRomPath> path_;
    Vector3 offset_{0, 0, 0};  // incremental loops shift the whole path by its end-to-start change
};

}  // namespace velmora
