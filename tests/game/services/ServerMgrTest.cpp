/*
 * Exercises the requests of ServerMgr against a loopback server, with frames stepped by
 * NetworkedGameMgr. Each test starts a request, steps until the game manager has no routine left,
 * and then looks at what the callbacks collected. Plain downloads, uploads and image downloads
 * reduce the result to Success or Error, while an asset bundle download hands over the finished
 * request for the caller to judge. The callbacks write to local variables by reference, so a case
 * must be idle before its variables go out of scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/services/LoopbackServerTest.h"
#include "tests/game/services/NetworkedGameMgr.h"

namespace velmora {
namespace {

using testing::NetworkedGameMgr;
using ServerMgrTest = testing::LoopbackServerTest;

// One call of the download callback. The calls are gathered in a vector, so a callback that never
// came or came twice shows as a size other than 1.
struct Answer {
    HttpRequestCallback result;
    std::string body;
};

TEST_F(ServerMgrTest, IeDownloadPassesOnlyAWholeAnswerAsSuccess) {
    struct Case {
        const char* name;
        std::string url;
        HttpRequestCallback result;
        std::string body;
    };
    // An empty body is a valid answer: the second row and the failing rows all deliver "", and
    // only the result tells them apart. The last row asks for one byte more than the cap, the
    // smallest body that must be refused.
    const std::vector<Case> cases = {
        {"200", server_->HttpsUrl("/hello"), HttpRequestCallback::Success, "hello, planet"},
        {"200, empty body", server_->HttpsUrl("/empty"), HttpRequestCallback::Success, ""},
        {"404", server_->HttpsUrl("/status/404"), HttpRequestCallback::Error, ""},
        {"unreachable port", "https://127.0.0.1:1/hello", HttpRequestCallback::Error, ""},
        {"plain http", server_->HttpUrl("/hello"), HttpRequestCallback::Error, ""},
        // A refused body is not the document: it is never handed on as a success.
        {"body over the cap", server_->HttpsUrl("/bytes/" + std::to_string(kBodyCap + 1)),
         HttpRequestCallback::Error, ""},
    };
    auto store = KeyValueStore::OpenInMemory();
    // One game serves all the cases in turn, which works because each case waits for its routine
    // to end before the next one starts.
    NetworkedGameMgr game(TestClientSettings(), {}, *store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Answer> answers;
        game.gameMgr->serverMgr->DownloadFromURL(c.url,
                                                 [&](HttpRequestCallback result, const std::string& body) {
                                                     answers.push_back({result, body});
                                                 });
        ASSERT_TRUE(game.StepUntilIdle());
        // Must be an ASSERT, since the lines below index the first element.
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].result, c.result);
        EXPECT_EQ(answers[0].body, c.body);
    }
    // Plain http is refused before anything is sent.
    for (const std::string& line : server_->RequestLog()) EXPECT_NE(line.rfind("plain", 0), 0u) << line;

    // Without a callback the download just ends.
    game.gameMgr->serverMgr->DownloadFromURL(server_->HttpsUrl("/hello"), {});
    // Calling an empty std::function throws std::bad_function_call, so the download has to test
    // its callback before using it.
    EXPECT_TRUE(game.StepUntilIdle());
}

TEST_F(ServerMgrTest, IeUploadReportsSuccessAndFailure) {
    struct Case {
        const char* name;
        std::string url;
        HttpRequestCallback result;
    };
    const std::vector<Case> cases = {
        {"accepted", server_->HttpsUrl("/echo"), HttpRequestCallback::Success},
        {"error status", server_->HttpsUrl("/nowhere"), HttpRequestCallback::Error},
        {"unreachable port", "https://127.0.0.1:1/echo", HttpRequestCallback::Error},
        {"plain http", server_->HttpUrl("/echo"), HttpRequestCallback::Error},
    };
    auto store = KeyValueStore::OpenInMemory();
    NetworkedGameMgr game(TestClientSettings(), {}, *store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HttpRequestCallback> results;
        const WWWForm form = {{"planet", "Velmora 7"}, {"score", "12"}};
        // IeUpload returns a routine that does nothing until it is started, unlike DownloadFromURL
        // above. Starting it on the game manager also makes it visible to StepUntilIdle, which
        // counts only the routines that object owns.
        game.gameMgr->StartCoroutine(game.gameMgr->serverMgr->IeUpload(
            c.url, form, [&](HttpRequestCallback result) { results.push_back(result); }));
        ASSERT_TRUE(game.StepUntilIdle());
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.result);
    }
    const std::vector<std::string> log = server_->RequestLog();
    // Three of the cases name /echo, but one aims at port 1 and one uses plain http. A single line
    // therefore means that the accepted form was sent once, and that the http address was not
    // quietly retried over TLS.
    EXPECT_EQ(std::count(log.begin(), log.end(), "tls POST /echo"), 1);
}

TEST_F(ServerMgrTest, ieDownloadImageReportsErrorUnlessTheAnswerIsWhole) {
    struct Case {
        const char* name;
        std::string url;
        HttpRequestCallback result;
    };
    // The untrusted case asks the same server for the same 64 bytes, only under the name
    // localhost, so the Error comes from the connection and not from the answer.
    const std::vector<Case> cases = {
        {"200", server_->HttpsUrl("/bytes/64"), HttpRequestCallback::Success},
        {"500", server_->HttpsUrl("/status/500"), HttpRequestCallback::Error},
        {"untrusted", "https://localhost:" + std::to_string(server_->TlsPort()) + "/bytes/64",
         HttpRequestCallback::Error},
        {"body over the cap", server_->HttpsUrl("/bytes/" + std::to_string(kBodyCap + 1)),
         HttpRequestCallback::Error},
    };
    auto store = KeyValueStore::OpenInMemory();
    NetworkedGameMgr game(TestClientSettings(), {}, *store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HttpRequestCallback> results;
        std::string body;
        game.gameMgr->serverMgr->DownloadImageServer(
            c.url, [&](const HttpRequest& request, HttpRequestCallback result) {
                // The callback gets the request as well as the result, and the request must
                // already be finished, because its response is read right here.
                EXPECT_TRUE(request.IsDone());
                results.push_back(result);
                // Response() yields either a response or an error, so the body is only taken after
                // Ok(); for a failed request it stays empty.
                if (auto response = request.Response(); response.Ok()) body = response.Value().body;
            });
        ASSERT_TRUE(game.StepUntilIdle());
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.result);
        if (c.result == HttpRequestCallback::Success) {
            EXPECT_EQ(body, std::string(64, 'v'));
        }
    }
}

TEST_F(ServerMgrTest, DownloadAssetbundleReportsProgressEveryFrameThenCompletesOnce) {
    auto store = KeyValueStore::OpenInMemory();
    NetworkedGameMgr game(TestClientSettings(), {}, *store);
    // Frame numbers are recorded next to the values, so that the test can check when each report
    // came and not just how many there were.
    std::vector<std::int64_t> progressFrames;
    std::vector<float> progress;
    std::vector<HttpRequest> completions;
    std::int64_t completionFrame = -1;
    const RoutineHandle handle = game.gameMgr->serverMgr->DownloadAssetbundle(
        server_->HttpsUrl("/slow/300"),
        [&](const HttpRequest& request) {
            // Keeps a copy of the request, whose outcome and body are read below, after the
            // routine that made it has ended.
            completions.push_back(request);
            completionFrame = game.world.time().frameCount;
        },
        [&](float p) {
            progressFrames.push_back(game.world.time().frameCount);
            progress.push_back(p);
        });
    EXPECT_TRUE(handle);
    ASSERT_TRUE(game.StepUntilIdle());

    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].Outcome(), HttpOutcome::Success);
    ASSERT_TRUE(completions[0].Response().Ok()) << completions[0].Response().Error().What();
    EXPECT_EQ(completions[0].Response().Value().body, "slow");
    // The first report comes at once; then one per frame, every frame, until the request is done.
    ASSERT_FALSE(progressFrames.empty());
    // Each report must come exactly one frame after the one before, so both a skipped frame and
    // two reports in one frame fail.
    for (std::size_t i = 1; i < progressFrames.size(); ++i)
        EXPECT_EQ(progressFrames[i], progressFrames[i - 1] + 1);
    // The completion takes the place of a progress report: if the last report came in frame 12,
    // the completion comes in frame 13, with no report in that frame.
    EXPECT_EQ(progressFrames.back(), completionFrame - 1);
    for (float p : progress) EXPECT_TRUE(p >= 0.0f && p <= 1.0f) << p;

    // The caller reads a failed request itself.
    completions.clear();
    // The empty last argument also shows that progress reports are optional.
    game.gameMgr->serverMgr->DownloadAssetbundle(
        server_->HttpsUrl("/status/404"), [&](const HttpRequest& request) { completions.push_back(request); },
        {});
    ASSERT_TRUE(game.StepUntilIdle());
    ASSERT_EQ(completions.size(), 1u);
    // A 404 still reaches the completion callback, with its status intact, where DownloadFromURL
    // would pass on a bare Error.
    EXPECT_EQ(completions[0].Outcome(), HttpOutcome::ProtocolError);
    EXPECT_EQ(completions[0].Status(), 404);
}

}  // namespace
}  // namespace velmora
