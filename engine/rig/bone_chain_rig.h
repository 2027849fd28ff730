#pragma once
// A chain of links (the direct children of `chain`, in child order) that trails a leader. While the
// rig is enabled each link keeps within its rest distance of the one before it (link 0 of the
// leader) and turns so that its `linkForward` axis points at it: the body follows the head's path
// like a train, bending along curves. Links that are closer than their rest distance stay where they
// are, so a body laid out bunched up unfurls once the head moves off. While the rig is disabled it
// touches nothing, and whoever owns the links may pose them directly; enabling it again takes the
// links from wherever they were left.
#include <cstdint>
#include <vector>

#include "engine/core/core.h"

namespace velmora {

class BoneChainRig : public Component {
    VELMORA_COMPONENT(BoneChainRig, Component)
  public:
    // The object whose direct children are the links. Unset: the rig's own object.
    ObjectRef chain;
    // What link 0 follows. Unset: the rig's own object.
    ObjectRef leader;
    // The axis of each link, in its own frame, that points along the body towards the leader.
    Vector3 linkForward{0, 0, 1};
    // Rest distance between neighbouring links; 0 or less takes each from the authored pose.
    float spacing = 0.0f;
    // How fast a link turns towards the one before it (per second; 0 or less turns at once).
    float turnRate = 20.0f;

    static void Fields(FieldList<BoneChainRig>& f) {
        f.Add("chain", &BoneChainRig::chain)
            .Add("leader", &BoneChainRig::leader)
            .Add("linkForward", &BoneChainRig::linkForward)
            .Add("spacing", &BoneChainRig::spacing)
            .Add("turnRate", &BoneChainRig::turnRate);
    }

    // The rest distance of link i from the one before it (link 0: from the leader).
    [[nodiscard]] float RestLength(int i) const;
    [[nodiscard]] int linkCount() const { return static_cast<int>(restLengths_.size()); }
    // Moving the leader carries the links along rigidly until the rig next runs. Settle brings the
    // chain to this frame's pose now, for code that reads the links between the leader's move and
    // LateUpdate; the rig runs at most once per frame, so LateUpdate then leaves it as it is.
    void Settle();

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    [[nodiscard]] Transform* ChainRoot() const;
    [[nodiscard]] Transform* Leader() const;
    void Capture();
    // Advances every link by one frame of `dt` seconds.
    void Solve(float dt);

    std::vector<float> restLengths_;
    // The links' world poses as the rig last left them: the parent may move, the links stay.
    std::vector<Vector3> positions_;
    std::vector<Quaternion> rotations_;
    std::int64_t settledFrame_ = -1;
};

}  // namespace velmora
