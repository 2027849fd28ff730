#pragma once
// The game-wide hub of events without arguments. Each event is an ordered list of callbacks:
// subscribing appends, unsubscribing removes the last registration equal to the given one (same
// target, same operation), and raising calls a snapshot of the list taken when the raise began, so
// callbacks that unsubscribe others (a despawned weapon) do not disturb the raise in progress.
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace velmora {

class GameMgr;

class GameEvents {
  public:
    // A callback with the identity it is compared by: the target object and the operation.
    struct OnEventNoPara {
        const void* target = nullptr;
        std::array<unsigned char, 16> method{};  // the bytes of the member pointer (or any token)
        std::function<void()> call;
        bool operator==(const OnEventNoPara& o) const { return target == o.target && method == o.method; }
    };

    // One event field: empty until someone subscribes.
    class Event {
      public:
        void Subscribe(OnEventNoPara cb) { list_.push_back(std::move(cb)); }
        void Unsubscribe(const OnEventNoPara& cb);
        void Raise() const;
        [[nodiscard]] bool empty() const { return list_.empty(); }
        [[nodiscard]] size_t size() const { return list_.size(); }
        Event& operator+=(OnEventNoPara cb) {
            Subscribe(std::move(cb));
            return *this;
        }
        Event& operator-=(const OnEventNoPara& cb) {
            Unsubscribe(cb);
            return *this;
        }

      private:
        std::vector<OnEventNoPara> list_;
    };

    explicit GameEvents(GameMgr* _gameMgr);

    GameMgr* gameMgr;
    Event onRestart;
    Event onPauseGame;
    Event onSwitchPlanet;

    // Builds a callback bound to a member function, identified by object and member.
    template <class T>
    static OnEventNoPara Bind(T* target, void (T::*method)()) {
        static_assert(sizeof(method) <= 16);
        OnEventNoPara cb;
        cb.target = target;
        std::memcpy(cb.method.data(), &method, sizeof(method));
        cb.call = [target, method] { (target->*method)(); };
        return cb;
    }

  private:
    void AddDefaulEvent();
    void OnPause();
    void OnRestartGame();
};

}  // namespace velmora
