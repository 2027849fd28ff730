#pragma once
// A game manager with just what the HTTP operations and the remote configuration reach: the
// player's store, the preferences, the server and configuration managers, the settings and one
// HTTP client on the world. Its own start-up is left out (it stays disabled, so it never runs);
// it only hosts the timed routines, as the real one does.
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/core.h"
#include "engine/net/net.h"
#include "engine/storage/storage.h"
#include "game/services/PrefsMgr.h"
#include "game/services/RemoteConfigMgr.h"
#include "game/services/ServerMgr.h"
#include "game/shell/GameMgr.h"
#include "game/shell/GameSettings.h"

namespace velmora::testing {

class NetworkedGameMgr {
  public:
    NetworkedGameMgr(HttpClientSettings http, GameSettings gameSettings, KeyValueStore& store)
        : settings(std::move(gameSettings)), client(std::move(http), [this](std::function<void()> task) {
              world.mainThread().Post(std::move(task));
          }) {
        world.SetService<KeyValueStore>(&store);
        world.SetService<GameSettings>(&settings);
        world.SetService<HttpClient>(&client);
        gameMgr = world.CreateObject("GameMgr")->AddComponent<GameMgr>();
        gameMgr->SetEnabled(false);
        gameMgr->prefsMgr = std::make_unique<PrefsMgr>(gameMgr);
        gameMgr->serverMgr = std::make_unique<ServerMgr>(gameMgr);
        gameMgr->remoteConfigMgr = std::make_unique<RemoteConfigMgr>(gameMgr);
    }

    // Steps frames until `done` holds. Requests finish on the worker thread in their own time, so
    // the bound is a generous number of frames; it only stops a broken client from hanging the run.
    [[nodiscard]] bool StepUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < kMaxFrames; ++frame) {
            if (done()) return true;
            world.Step(1.0f / 90.0f);
            std::this_thread::yield();
        }
        return done();
    }
    // Steps frames until every routine on the game manager has ended.
    [[nodiscard]] bool StepUntilIdle() {
        return StepUntil([this] { return world.routines().CountOwnedBy(gameMgr) == 0; });
    }

    static constexpr int kMaxFrames = 20'000'000;

    World world;
    GameSettings settings;
    HttpClient client;
    GameMgr* gameMgr = nullptr;
};

}  // namespace velmora::testing
