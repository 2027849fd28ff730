/*
 * Searches a transform hierarchy by exact name, downward or upward, reorders or lays out an
 * object's children, and records material colours when a component wakes. The searches keep no
 * state and return null when nothing matches. The layout tools change the children in place and do
 * nothing when their reference is empty.
 */
#include "game/objects/TransformUltil.h"

#include <algorithm>

#include "engine/scene/mesh_renderer.h"

namespace velmora {

Transform* TransformUltil::FindTransformRecursive(Transform* parent, const std::string& objectname) {
    if (!parent) return nullptr;
    for (auto* c : parent->children())
        if (c->gameObject()->name() == objectname) return c;
    // Children-first holds per call, not across the tree: a match three levels down under the
    // first child is returned before one two levels down under the second.
    for (auto* c : parent->children())
        if (Transform* found = FindTransformRecursive(c, objectname)) return found;
    return nullptr;
}

Transform* TransformUltil::FindParentRecursive(Transform* trChild, const std::string& objectname) {
    for (Transform* t = trChild; t && t->parent(); t = t->parent())
        if (t->parent()->gameObject()->name() == objectname) return t->parent();
    return nullptr;
}

void MyObjectUltil::SortChildByLocalPos() {
    GameObject* p = trParent.Get();
    if (!p) return;
    // A copy, so that sorting and the sibling moves below do not disturb the list being walked.
    std::vector<Transform*> kids = p->transform().children();
    std::stable_sort(kids.begin(), kids.end(), [](Transform* a, Transform* b) {
        return glm::length(a->localPosition()) < glm::length(b->localPosition());
    });
    for (size_t i = 0; i < kids.size(); ++i) {
        kids[i]->gameObject()->SetName(baseString + "_" + std::to_string(i));
        kids[i]->SetSiblingIndex(static_cast<int>(i));
    }
}

void MyObjectUltil::AlignBodyPart() {
    GameObject* body = trBody.Get();
    if (!body) return;
    auto& kids = body->transform().children();
    for (size_t k = 0; k < kids.size(); ++k) {
        if (k == 0) {
            kids[0]->SetLocalPosition({0, -0.1f, 0.15f});
            continue;
        }
        float step, z;
        if (k <= 2) {
            step = 0.3f;
            z = 0.15f;
        } else if (k <= 7) {
            step = 0.33f;
            z = 0.024f;
        } else if (k <= 24) {
            step = 0.3f;
            z = 0.08f;
        } else {
            step = 0.22f;
            z = 0.0f;
        }
        // Each offset builds on the previous child's new position, so the order matters: y runs
        // -0.1, -0.4, -0.7, then -1.03.
        float prevY = kids[k - 1]->localPosition().y;
        kids[k]->SetLocalPosition({0, prevY - step, z});
        kids[k]->SetLocalEulerAngles({-90, 0, 0});
    }
}

}  // namespace velmora

namespace velmora {

void ObjectComponent::Awake() {
    MatDefaultColor.clear();
    if (auto* r = GetComponent<MeshRenderer>())
        for (Material* m : r->materials()) MatDefaultColor.push_back(m->color());
}

}  // namespace velmora
