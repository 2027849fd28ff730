#include <gtest/gtest.h>

#include "game/shell/GameEvents.h"

using namespace velmora;

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    GameEvents::Event* event = nullptr;
    void OnSwitch() { log->push_back(name); }
    void OnSwitchAndLeave() {
        log->push_back(name);
        if (event) *event -= GameEvents::Bind(this, &Listener::OnSwitchAndLeave);
    }
};

TEST(GameEventsTest, RaisesInOrderOverASnapshotAndRemovesTheLastEqualRegistration) {
    GameEvents::Event ev;
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
    ev.Raise();  // empty: nothing happens
    ev += GameEvents::Bind(&a, &Listener::OnSwitch);
    ev += GameEvents::Bind(&b, &Listener::OnSwitch);
    ev += GameEvents::Bind(&a, &Listener::OnSwitch);
    ev.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));

    log.clear();
    ev -= GameEvents::Bind(&a, &Listener::OnSwitch);  // removes the last a, the first one stays
    ev -= GameEvents::Bind(&c, &Listener::OnSwitch);  // not registered: nothing
    ev.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    // A callback that unsubscribes itself and others while the event is raised: the raise goes on
    // over the list as it was when it began.
    GameEvents::Event ev2;
    log.clear();
    Listener x{&log, "x", &ev2}, y{&log, "y", &ev2};
    ev2 += GameEvents::Bind(&x, &Listener::OnSwitchAndLeave);
    ev2 += GameEvents::Bind(&y, &Listener::OnSwitchAndLeave);
    ev2.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(ev2.empty());
}

}  // namespace
