#include "engine/net/http_request.h"

#include <utility>

#include "engine/net/internal/http_request_state.h"

namespace velmora {
namespace {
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
    return state_ && state_->done.load(std::memory_order_acquire);
}

float HttpRequest::Progress() const {
    if (!state_) return 0.0f;
    return IsDone() ? 1.0f : state_->progress.load(std::memory_order_relaxed);
}

HttpOutcome HttpRequest::Outcome() const {
    return IsDone() ? state_->outcome : HttpOutcome::InProgress;
}
long HttpRequest::Status() const {
    return IsDone() ? state_->status : 0;
}
const std::string& HttpRequest::Body() const {
    return IsDone() ? state_->body : kEmpty;
}
const std::string& HttpRequest::Error() const {
    return IsDone() ? state_->error : kEmpty;
}
const std::string& HttpRequest::Reason() const {
    return IsDone() ? state_->reason : kEmpty;
}
const std::string& HttpRequest::Url() const {
    return state_ ? state_->url : kEmpty;
}

}  // namespace velmora
