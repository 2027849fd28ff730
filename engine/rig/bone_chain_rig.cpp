#include "engine/rig/bone_chain_rig.h"

#include <cmath>
#include <cstdint>

namespace velmora {

namespace {
// Below this a link has no direction to turn towards.
constexpr float kMinDirection = 1e-5f;
}  // namespace

float BoneChainRig::RestLength(int i) const {
    if (i < 0 || i >= linkCount()) return 0.0f;
    return restLengths_[static_cast<std::size_t>(i)];
}

Transform* BoneChainRig::ChainRoot() const {
    GameObject* o = chain.Get();
    return o ? &o->transform() : transform();
}

Transform* BoneChainRig::Leader() const {
    GameObject* o = leader.Get();
    return o ? &o->transform() : transform();
}

void BoneChainRig::Awake() {
    // Rest lengths come from the pose the links are authored in, before anyone has posed them.
    Transform* root = ChainRoot();
    restLengths_.clear();
    Vector3 before = Leader()->position();
    for (Transform* link : root->children()) {
        Vector3 at = link->position();
        restLengths_.push_back(spacing > 0.0f ? spacing : Distance(at, before));
        before = at;
    }
}

void BoneChainRig::OnEnable() {
    settledFrame_ = -1;
    Capture();
}

void BoneChainRig::Capture() {
    positions_.clear();
    rotations_.clear();
    for (Transform* link : ChainRoot()->children()) {
        positions_.push_back(link->position());
        rotations_.push_back(link->rotation());
    }
}

void BoneChainRig::LateUpdate() {
    Settle();
}

void BoneChainRig::Settle() {
    if (!isActiveAndEnabled()) return;
    const Time& time = world()->time();
    if (settledFrame_ == time.frameCount) return;
    settledFrame_ = time.frameCount;
    Solve(time.deltaTime);
}

void BoneChainRig::Solve(float dt) {
    const std::vector<Transform*>& links = ChainRoot()->children();
    // Links added or removed since the rig last looked: take the chain as it stands.
    if (links.size() != positions_.size() || links.size() != restLengths_.size()) {
        if (links.size() != restLengths_.size()) Awake();
        Capture();
    }
    const float turn = turnRate > 0.0f ? 1.0f - std::exp(-turnRate * dt) : 1.0f;
    Vector3 before = Leader()->position();
    for (std::size_t i = 0; i < links.size(); ++i) {
        Vector3 p = positions_[i];
        Vector3 away = p - before;
        float length = Magnitude(away);
        if (length > restLengths_[i]) {
            p = before + away * (restLengths_[i] / length);
            length = restLengths_[i];
        }
        Quaternion r = rotations_[i];
        if (length > kMinDirection) {
            // The smallest turn that brings the link's axis onto the direction of the one before
            // it, so the body keeps its roll along the chain.
            Vector3 towards = (before - p) / length;
            Quaternion aimed = FromToRotation(Rotate(r, linkForward), towards) * r;
            r = glm::normalize(Slerp(r, aimed, turn));
        }
        positions_[i] = p;
        rotations_[i] = r;
        links[i]->SetPosition(p);
        links[i]->SetRotation(r);
        before = p;
    }
}

}  // namespace velmora
