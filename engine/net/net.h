#pragma once
// HTTP requests and network reachability.
//
// An HttpClient runs its transfers on one worker thread; the main thread polls each request's
// handle once per frame (done, progress, outcome) or receives a completion callback through the
// poster it gave the client (the main-thread queue's Post). Nothing blocks the main thread.
//
// Every transfer verifies the server's certificate and host name, has finite connect and total
// time-outs, a cap on the body, at most a few redirects and never follows one from https to http.
// An HTTP status outside 2xx is an error, never a success. libcurl does the work; nothing of it
// shows here.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/network_reachability.h"

namespace velmora {

enum class HttpOutcome {
    InProgress,
    Success,              // a 2xx answer with its whole body
    ConnectionError,      // no answer: refused URL, unreachable host, TLS failure, time-out, cut off
    ProtocolError,        // an answer that is an error: a status outside 2xx, too many or refused redirects
    DataProcessingError,  // an answer the client would not take: a body over the cap, a bad encoding
};

// "Success", "ConnectionError", ... for logs.
[[nodiscard]] const char* HttpOutcomeName(HttpOutcome outcome);

struct HttpClientSettings {
    // PEM file of the certificates to trust instead of the system's; tests trust only their own.
    std::string caBundlePath;
    std::chrono::milliseconds connectTimeout{10'000};
    // The whole transfer, connection included.
    std::chrono::milliseconds totalTimeout{30'000};
    // A larger body fails the request with DataProcessingError and is dropped.
    std::size_t maxBodyBytes = 8u << 20;
    int maxRedirects = 3;
    // Refuse plain http URLs outright (ConnectionError, nothing is sent).
    bool httpsOnly = true;
    std::string userAgent = "Velmora";
};

struct FormField {
    std::string name;
    std::string value;
};

struct HttpRequestState;  // shared by a request's handles and the worker

// A handle on one request; copies share it. Until IsDone() the outcome reads InProgress and the
// status, body and error are empty; once done nothing changes any more.
class HttpRequest {
  public:
    HttpRequest() = default;  // a handle on no request: never done
    explicit HttpRequest(std::shared_ptr<HttpRequestState> state);

    [[nodiscard]] bool IsDone() const;
    // The share of the body received, 0..1; 0 while the size is unknown, 1 once done.
    [[nodiscard]] float Progress() const;
    [[nodiscard]] HttpOutcome Outcome() const;
    // The last HTTP status received (0 when no answer came).
    [[nodiscard]] long Status() const;
    // The body bytes; empty after a connection or data-processing error.
    [[nodiscard]] const std::string& Body() const;
    // What went wrong, for the log; empty on success.
    [[nodiscard]] const std::string& Error() const;
    [[nodiscard]] const std::string& Url() const;

  private:
    std::shared_ptr<HttpRequestState> state_;
};

class HttpClient {
  public:
    // Runs a task on the main thread; called from the worker, so it must be thread-safe.
    using Poster = std::function<void(std::function<void()>)>;
    using Completion = std::function<void(const HttpRequest&)>;

    // Completion callbacks are delivered through `poster` only; with no poster, requests are
    // polled and callbacks are dropped.
    explicit HttpClient(HttpClientSettings settings = {}, Poster poster = {});
    // Stops every transfer still running and joins the worker. Those requests end as
    // ConnectionError and their callbacks are not delivered.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequest Get(std::string url, Completion onDone = {});
    // An application/x-www-form-urlencoded POST of the fields, in order.
    HttpRequest PostForm(std::string url, std::vector<FormField> fields, Completion onDone = {});

    [[nodiscard]] const HttpClientSettings& Settings() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// What an interface says about reaching the internet, as Reachability() reads it.
struct NetworkInterfaceInfo {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    // An IPv4 or IPv6 address that is neither loopback nor link-local.
    bool hasRoutableAddress = false;
};

// A desktop has no carrier network: an interface that is up and running, is not the loopback and
// has a routable address means the local area network; otherwise the network is not reachable.
// It says nothing about whether a given server answers.
[[nodiscard]] NetworkReachability ReachabilityOf(const std::vector<NetworkInterfaceInfo>& interfaces);
[[nodiscard]] std::vector<NetworkInterfaceInfo> ListNetworkInterfaces();
[[nodiscard]] NetworkReachability Reachability();

}  // namespace velmora
