#pragma once
// The HTTP client. It runs its transfers on one worker thread; the main thread polls each request's
// handle once per frame or receives a completion callback through the poster it gave the client
// (the main-thread queue's Post). Nothing blocks the main thread.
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

#include "engine/net/http_request.h"

namespace velmora {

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

}  // namespace velmora
