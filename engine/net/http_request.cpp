/*
 * Answers a handle's questions from the state it shares with the worker. The result fields are
 * plain, not atomic, so Outcome, Status, Response and Reason read them only after IsDone() has
 * seen `done` set. The URL is fixed before the worker gets the request and needs no such check.
 */
#include "engine/net/http_request.h"

#include <utility>

#include "engine/net/internal/http_request_state.h"

namespace velmora {
namespace {
// Gives Reason() and Url() something that outlives the call to refer to when there is no result or
// no request.
const std::string kEmpty;
}

const char* HttpOutcomeName(HttpOutcome outcome) {
    switch (outcome) {
        case HttpOutcome::InProgress:
            return "InProgress";
        case HttpOutcome::Success:
            return "Success";
        case HttpOutcome::ConnectionError:
            return "ConnectionError";
        case HttpOutcome::ProtocolError:
            return "ProtocolError";
        case HttpOutcome::DataProcessingError:
            return "DataProcessingError";
    }
    return "Unknown";
}

HttpRequest::HttpRequest(std::shared_ptr<HttpRequestState> state) : state_(std::move(state)) {}

bool HttpRequest::IsDone() const {
    // The acquire load pairs with the release of `done`, making the result written before it
    // visible here.
    return state_ && state_->done.load(std::memory_order_acquire);
}

float HttpRequest::Progress() const {
    if (!state_) return 0.0f;
    // Relaxed is enough because no other data is read on the strength of this number.
    return IsDone() ? 1.0f : state_->progress.load(std::memory_order_relaxed);
}

HttpOutcome HttpRequest::Outcome() const {
    return IsDone() ? state_->outcome : HttpOutcome::InProgress;
}
long HttpRequest::Status() const {
    return IsDone() ? state_->status : 0;
}
Result<HttpResponse> HttpRequest::Response() const {
    if (!state_) return Result<HttpResponse>::Fail("no request");
    if (!IsDone()) return Result<HttpResponse>::Fail("still in progress: " + state_->url);
    if (state_->outcome != HttpOutcome::Success)
        return Result<HttpResponse>::Fail(std::string(HttpOutcomeName(state_->outcome)) + ": " +
                                          state_->error);
    // Copies the body, so the shared state stays intact for other handles and later calls.
    return HttpResponse{state_->status, state_->body};
}
const std::string& HttpRequest::Reason() const {
    return IsDone() ? state_->reason : kEmpty;
}
const std::string& HttpRequest::Url() const {
    return state_ ? state_->url : kEmpty;
}

}  // namespace velmora
