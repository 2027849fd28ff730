#pragma once
// Private to engine/net: what a request's handles and the worker share.
#include <atomic>

#include "engine/net/http_client.h"

namespace velmora {

enum class HttpMethod { Get, PostForm };

struct HttpRequestState {
    // Set before the request reaches the worker, then read-only.
    std::string url;
    HttpMethod method = HttpMethod::Get;
    std::vector<FormField> fields;
    HttpClient::Completion onDone;  // moved out by the worker when it posts the completion

    std::atomic<float> progress{0.0f};
    // Released after the result below is written; the result is never written again.
    std::atomic<bool> done{false};
    HttpOutcome outcome = HttpOutcome::InProgress;
    long status = 0;
    std::string body;
    std::string error;
    std::string reason;
};

}  // namespace velmora
