#pragma once
// Debug: the R key puts trTarget at a random point within 10 units of the origin, facing it;
// RandomRotate turns it to a random heading about the vertical axis over one second.
#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace velmora {

class TestScript : public Behaviour {
    VELMORA_COMPONENT(TestScript, Behaviour)
  public:
    ObjectRef trTarget;
    static void Fields(FieldList<TestScript>& f) { f.Add("trTarget", &TestScript::trTarget); }

    void Update() override;
    void RandomRotate();
};

}  // namespace velmora
