/*
 * Runs HttpClient against a local HTTPS server and checks how each kind of answer ends its
 * request. The client works on a thread of its own and posts its callbacks through a Poster;
 * MainQueue collects them, and the test thread runs them while it waits. One server serves the
 * whole suite, while each test has its own queue and clients. The usual course is to start a
 * request, run the queue until its callback has been called, then read the outcome, status and
 * body from the request handle.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/net/net.h"
#include "tests/net/test_https_server.h"

namespace velmora {

// gtest calls this when it prints an HttpOutcome, so a failed comparison shows a name and not a
// bare value.
void PrintTo(HttpOutcome outcome, std::ostream* out) {
    *out << HttpOutcomeName(outcome);
}

namespace {

using testing::TestHttpsServer;

// Stands in for the game's main-thread queue: the worker posts, the test thread runs.
class MainQueue {
  public:
    // The returned function may be called from the worker and holds a plain pointer to this queue,
    // so the queue has to outlive every client it was given to.
    HttpClient::Poster Poster() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
            ready_.notify_one();
        };
    }
    // Runs posted tasks here until `done` holds. The deadline only keeps a broken client from
    // hanging the suite; no result depends on it.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& done) {
        // One deadline covers the whole call, not each wait: many tasks together still get 60
        // seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The condition is checked before each task, on this thread and without the lock. Once it
        // holds, tasks still in the queue stay there for a later RunUntil or Drain.
        while (!done()) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                // The predicate guards against spurious wake-ups. The wait gives false only if the
                // deadline has passed and the queue is still empty.
                if (!ready_.wait_until(lock, deadline, [this] { return !tasks_.empty(); })) return false;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            // The lock is released by now, so a task may post another one; with the mutex still
            // held, that would deadlock.
            task();
        }
        return true;
    }
    // Runs whatever is already posted.
    void Drain() {
        // Never waits, so it shows only what has been posted so far. Tasks that the running ones
        // add are picked up too, since the queue is looked at again each time.
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(mutex_);
                if (tasks_.empty()) return;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
        }
    }

  private:
    // Guards tasks_, which the worker fills and the test thread empties.
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
};

class HttpClientTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Without the tools server_ stays null, and SetUp skips each test before looking at it.
        if (!TestHttpsServer::ToolsAvailable()) return;
        // The raw pointer owns the server until TearDownTestSuite deletes it. If the start fails,
        // the pointer is null and startError_ is what SetUp reports.
        server_ = TestHttpsServer::Start(startError_).release();
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        // This has to come before the null check: missing tools are a skip, while a server that
        // failed to start is a failure.
        if (!TestHttpsServer::ToolsAvailable())
            GTEST_SKIP() << "python3 or openssl not found at configure time";
        ASSERT_NE(server_, nullptr) << startError_;
    }

    // The server's own certificate serves as the CA bundle, which is what lets the client accept
    // it. Needs server_ to be set, so it is for use inside tests only.
    static HttpClientSettings TrustingTheServer() {
        HttpClientSettings settings;
        settings.caBundlePath = server_->CertificatePath().string();
        return settings;
    }

    // Sends one GET and waits for its callback.
    HttpRequest GetAndWait(HttpClient& client, const std::string& url) {
        bool called = false;
        HttpRequest request = client.Get(url, [&called](const HttpRequest&) { called = true; });
        EXPECT_TRUE(queue_.RunUntil([&called] { return called; })) << url;
        EXPECT_TRUE(request.IsDone());
        return request;
    }

    static TestHttpsServer* server_;
    static std::string startError_;
    MainQueue queue_;  // declared before any client, so it outlives their workers
};

TestHttpsServer* HttpClientTest::server_ = nullptr;
std::string HttpClientTest::startError_;

struct AnswerCase {
    std::string url;
    HttpOutcome outcome;
    long status;
    std::string body;  // a success's; the failures' errors are checked for the URL
};

// The body handed on, or the error's text after a "failed: " mark.
std::string BodyOrError(const HttpRequest& request) {
    // An empty handle gives an error here as well, so this can be used in failure messages
    // whatever state the request is in.
    Result<HttpResponse> response = request.Response();
    return response.Ok() ? response.Value().body : "failed: " + response.Error().What();
}

TEST_F(HttpClientTest, EachAnswerEndsItsRequestWithTheRightOutcome) {
    // The limit is inclusive: bodies of 65536 bytes must arrive whole and those of 65537 must
    // fail, both on /bytes and on /chunked.
    constexpr std::size_t kCap = 64 * 1024;
    HttpClientSettings settings = TrustingTheServer();
    settings.maxBodyBytes = kCap;
    HttpClient client(settings, queue_.Poster());

    const auto url = [](const std::string& path) { return server_->HttpsUrl(path); };
    const std::string cap = std::to_string(kCap);
    const std::string overCap = std::to_string(kCap + 1);
    // Failures keep the status they got as far as: the cut-off answer and the oversized ones still
    // say 200, and a redirect that is not followed ends with its own 302. Three redirects are
    // followed, a fourth is not. Status 0 means that no answer came.
    const std::vector<AnswerCase> cases = {
        {url("/hello"), HttpOutcome::Success, 200, "hello, planet"},
        {url("/empty"), HttpOutcome::Success, 200, ""},
        {url("/status/404"), HttpOutcome::ProtocolError, 404, ""},
        {url("/status/500"), HttpOutcome::ProtocolError, 500, ""},
        {url("/redirect/3"), HttpOutcome::Success, 200, "arrived"},
        {url("/redirect/4"), HttpOutcome::ProtocolError, 302, ""},
        {url("/to-plain"), HttpOutcome::ProtocolError, 302, ""},
        {url("/truncated"), HttpOutcome::ConnectionError, 200, ""},
        {url("/bytes/" + cap), HttpOutcome::Success, 200, std::string(kCap, 'v')},
        {url("/bytes/" + overCap), HttpOutcome::DataProcessingError, 200, ""},
        {url("/chunked/" + cap), HttpOutcome::Success, 200, std::string(kCap, 'c')},
        {url("/chunked/" + overCap), HttpOutcome::DataProcessingError, 200, ""},
        {"https://", HttpOutcome::ConnectionError, 0, ""},
        {"ftp://127.0.0.1/file", HttpOutcome::ConnectionError, 0, ""},
    };

    // All at once: the worker runs them side by side.
    const auto mainThread = std::this_thread::get_id();
    // One counter per request, sized before the first request so that the callbacks' reference
    // stays good. They are changed on the test thread only, as the callback checks, so they need
    // no lock.
    std::vector<int> calls(cases.size(), 0);
    std::vector<HttpRequest> requests;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The index is captured by value, as the callback runs long after the loop has moved on.
        requests.push_back(client.Get(cases[i].url, [&calls, i, mainThread](const HttpRequest& done) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            EXPECT_TRUE(done.IsDone());
            ++calls[i];
        }));
    }
    // Waits until no counter is zero. The Drain that follows runs whatever else was posted, so a
    // second callback for a request would show up as a count of 2.
    ASSERT_TRUE(queue_.RunUntil([&] { return std::count(calls.begin(), calls.end(), 0) == 0; }));
    queue_.Drain();

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const AnswerCase& c = cases[i];
        const HttpRequest& request = requests[i];
        SCOPED_TRACE(c.url);
        EXPECT_EQ(calls[i], 1);
        ASSERT_TRUE(request.IsDone());
        const Result<HttpResponse> response = request.Response();
        EXPECT_EQ(request.Outcome(), c.outcome) << BodyOrError(request);
        EXPECT_EQ(request.Status(), c.status);
        // Has to stop the test on a mismatch, because the branches below read either the value or
        // the error on the strength of it.
        ASSERT_EQ(response.Ok(), c.outcome == HttpOutcome::Success) << BodyOrError(request);
        if (response.Ok()) {
            EXPECT_EQ(response.Value().status, c.status);
            // The size is compared first, and the body through EXPECT_TRUE, so that a mismatch
            // prints a number and 40 characters instead of two 64 KB strings.
            EXPECT_EQ(response.Value().body.size(), c.body.size());
            EXPECT_TRUE(response.Value().body == c.body)
                << "body starts: " << response.Value().body.substr(0, 40);
        } else {
            // The error says which outcome and names the URL.
            const std::string what = response.Error().What();
            EXPECT_EQ(what.rfind(std::string(HttpOutcomeName(c.outcome)) + ": ", 0), 0u) << what;
            if (c.url.size() > 8) {
                EXPECT_NE(what.find(c.url), std::string::npos) << what;
            }
        }
        // Progress ends at 1 for failures too, so it tells that a request is over and not that it
        // worked.
        EXPECT_EQ(request.Progress(), 1.0f);
    }
}

TEST_F(HttpClientTest, AnAnswerSlowerThanTheTotalTimeOutIsAConnectionError) {
    HttpClientSettings settings = TrustingTheServer();
    // One second for the whole request, which runs out before the /slow/5000 answer has come; that
    // is why the status stays 0.
    settings.totalTimeout = std::chrono::milliseconds(1000);
    HttpClient client(settings, queue_.Poster());
    const HttpRequest request = GetAndWait(client, server_->HttpsUrl("/slow/5000"));
    EXPECT_EQ(request.Outcome(), HttpOutcome::ConnectionError) << BodyOrError(request);
    EXPECT_EQ(request.Status(), 0);
    EXPECT_FALSE(request.Response().Ok());
}

TEST_F(HttpClientTest, PlainHttpIsRefusedUnlessAllowedAndNeverReachedByARedirect) {
    {
        HttpClient httpsOnly(TrustingTheServer(), queue_.Poster());
        const HttpRequest refused = GetAndWait(httpsOnly, server_->HttpUrl("/hello"));
        EXPECT_EQ(refused.Outcome(), HttpOutcome::ConnectionError);
        EXPECT_NE(BodyOrError(refused).find("https only"), std::string::npos) << BodyOrError(refused);
    }
    // The log is shared by the whole suite; only the plain listener matters here, and only this
    // test uses it.
    const auto plainRequests = [] {
        const auto log = server_->RequestLog();
        return std::count_if(log.begin(), log.end(),
                             [](const std::string& l) { return l.rfind("plain", 0) == 0; });
    };
    // Checked before the lenient client starts, while the count must still be zero.
    EXPECT_EQ(plainRequests(), 0) << "nothing may be sent for a refused URL";

    HttpClientSettings settings = TrustingTheServer();
    settings.httpsOnly = false;
    HttpClient lenient(settings, queue_.Poster());
    const HttpRequest allowed = GetAndWait(lenient, server_->HttpUrl("/hello"));
    EXPECT_EQ(allowed.Outcome(), HttpOutcome::Success) << BodyOrError(allowed);
    EXPECT_EQ(BodyOrError(allowed), "hello, planet");
    const HttpRequest downgraded = GetAndWait(lenient, server_->HttpsUrl("/to-plain"));
    EXPECT_EQ(downgraded.Outcome(), HttpOutcome::ProtocolError) << BodyOrError(downgraded);
    EXPECT_FALSE(downgraded.Response().Ok());
    // The one entry is the allowed /hello. Had the redirect been followed, there would be two,
    // even though this client does accept plain http when asked for it directly.
    EXPECT_EQ(plainRequests(), 1) << "the redirect from https to http must not be followed";
}

TEST_F(HttpClientTest, AServerThatCannotBeVerifiedIsRefused) {
    struct Case {
        const char* name;
        std::string caBundle;
        std::string url;
    };
    // Each case breaks one thing. The first two trust something other than this server's
    // certificate; the third trusts the right one but asks for a host name that is not in it.
    const std::vector<Case> cases = {
        {"system trust only", "", server_->HttpsUrl("/hello")},
        {"another certificate trusted", server_->OtherCertificatePath().string(),
         server_->HttpsUrl("/hello")},
        {"host name not in the certificate", server_->CertificatePath().string(),
         "https://localhost:" + std::to_string(server_->TlsPort()) + "/hello"},
    };
    // The log already holds requests from other tests in the suite, so the check is that it does
    // not grow, not that it is empty.
    const std::size_t seenBefore = server_->RequestLog().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpClientSettings settings;
        settings.caBundlePath = c.caBundle;
        HttpClient client(settings, queue_.Poster());
        const HttpRequest request = GetAndWait(client, c.url);
        EXPECT_EQ(request.Outcome(), HttpOutcome::ConnectionError) << BodyOrError(request);
        EXPECT_EQ(request.Status(), 0);
        EXPECT_FALSE(request.Response().Ok());
    }
    EXPECT_EQ(server_->RequestLog().size(), seenBefore) << "no request may be sent to an unverified server";
}

TEST_F(HttpClientTest, AFormPostArrivesFieldByFieldAndAnErrorStatusFailsIt) {
    HttpClient client(TrustingTheServer(), queue_.Poster());
    // The values hold what form encoding has to escape: spaces, &, =, +, %, a line break and
    // non-ASCII bytes, as well as an empty value. An unescaped & or = would split one field into
    // two.
    const std::vector<FormField> fields = {
        {"score", "1200"}, {"name", "Zo\xc3\xab & co=1"}, {"empty", ""}, {"lines", "a\nb+c %20"}};
    bool called = false;
    const HttpRequest echoed =
        client.PostForm(server_->HttpsUrl("/echo"), fields, [&](const HttpRequest&) { called = true; });
    ASSERT_TRUE(queue_.RunUntil([&] { return called; }));
    ASSERT_EQ(echoed.Outcome(), HttpOutcome::Success) << BodyOrError(echoed);
    const auto answer = nlohmann::json::parse(BodyOrError(echoed));
    EXPECT_EQ(answer.at("content_type"), "application/x-www-form-urlencoded");
    // The fields come back as a list of name and value pairs and are compared by index, so their
    // order is checked too. The assert keeps the loop inside the list.
    ASSERT_EQ(answer.at("fields").size(), fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(answer["fields"][i][0], fields[i].name);
        EXPECT_EQ(answer["fields"][i][1], fields[i].value);
    }

    // The flag is shared by both requests; left true, it would make RunUntil return at once,
    // before the second answer.
    called = false;
    const HttpRequest missing =
        client.PostForm(server_->HttpsUrl("/nowhere"), fields, [&](const HttpRequest&) { called = true; });
    ASSERT_TRUE(queue_.RunUntil([&] { return called; }));
    EXPECT_EQ(missing.Outcome(), HttpOutcome::ProtocolError);
    EXPECT_EQ(missing.Status(), 404);
}

TEST_F(HttpClientTest, ShuttingDownEndsTransfersInFlightWithoutCallingBack) {
    int calls = 0;
    // Declared outside the block so that the handle outlives the client and can be asked how the
    // request ended.
    HttpRequest request;
    {
        HttpClient client(TrustingTheServer(), queue_.Poster());
        request = client.Get(server_->HttpsUrl("/slow/20000"), [&calls](const HttpRequest&) { ++calls; });
    }
    // The client was destroyed while its request was still waiting, so its destructor must have
    // finished the request by the time it returned. There is no waiting here.
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Outcome(), HttpOutcome::ConnectionError);
    // A callback posted during the shutdown would run now and be counted.
    queue_.Drain();
    EXPECT_EQ(calls, 0);
}

// A default-made handle belongs to no request. It reads as still in progress but will never be
// done, so waiting for it to finish would not end.
TEST(HttpRequestHandle, AnEmptyHandleIsNeverDone) {
    const HttpRequest none;
    EXPECT_FALSE(none.IsDone());
    EXPECT_EQ(none.Outcome(), HttpOutcome::InProgress);
    EXPECT_EQ(none.Progress(), 0.0f);
    EXPECT_EQ(BodyOrError(none), "failed: no request");
}

}  // namespace
}  // namespace velmora
