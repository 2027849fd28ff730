#pragma once
// One HTTP request as the main thread sees it: a handle polled once per frame (done, progress,
// outcome), and the words of its outcome.
#include <memory>
#include <string>

#include "engine/core/result.h"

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

struct FormField {
    std::string name;
    std::string value;
};

// A whole 2xx answer.
struct HttpResponse {
    long status = 0;
    std::string body;
};

struct HttpRequestState;  // shared by a request's handles and the worker

// A handle on one request; copies share it. Until IsDone() the outcome reads InProgress and the
// status is 0; once done nothing changes any more.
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
    // The answer of a request that ended in Success. Otherwise (failed, still in progress or no
    // request) an error saying what went wrong and naming the URL, e.g. "ProtocolError: HTTP status
    // 404: https://host/doc"; the body of an error answer is not handed on.
    [[nodiscard]] Result<HttpResponse> Response() const;
    // What went wrong without the URL, fit for a log line that must not show the query: "HTTP status
    // 404", "timed out", "connection refused", "host name not found", "TLS failure: ...", "body
    // larger than N bytes", ... Empty on success.
    [[nodiscard]] const std::string& Reason() const;
    [[nodiscard]] const std::string& Url() const;

  private:
    std::shared_ptr<HttpRequestState> state_;
};

}  // namespace velmora
