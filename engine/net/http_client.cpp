/*
 * Runs HTTP requests on one worker thread through curl's multi interface and reports each result
 * in a state shared with the caller. A request is queued under a mutex and the worker is woken; it
 * sets up a transfer, drives it and sorts curl's result into an outcome. Every ending goes through
 * Finish, which fills the state, publishes `done` and passes the callback to the poster. The curl
 * handles and the running map belong to the worker alone; callers touch only the guarded queue and
 * curl's wake-up call. Shutdown stops the worker first and frees the rest after the join.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/net/internal/http_request_state.h"

namespace velmora {
namespace {

// libcurl's global set-up is done once for the life of the process and never undone: another
// client may be made later, and undoing it while any thread uses curl is not allowed.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold.
std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The URL's scheme, lowercased; empty when the URL cannot be read at all.
std::string SchemeOf(const std::string& url) {
    CURLU* parsed = curl_url();
    std::string scheme;
    // No flags are passed, so an address without a scheme is refused rather than given a guessed
    // one, and the caller sees an empty result.
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* part = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) scheme = Lowercase(part);
        curl_free(part);
    }
    curl_url_cleanup(parsed);
    return scheme;
}

std::string EncodeForm(const std::vector<FormField>& fields) {
    std::string encoded;
    const auto append = [&encoded](const std::string& text) {
        char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
        if (escaped) encoded += escaped;
        curl_free(escaped);
    };
    for (const FormField& field : fields) {
        // Each field adds at least its '=', so the text is empty only before the first field.
        // Fields a=1 and b="x y" give "a=1&b=x%20y".
        if (!encoded.empty()) encoded += '&';
        append(field.name);
        encoded += '=';
        append(field.value);
    }
    return encoded;
}

// curl's message with the URL taken out, should it quote it: the query may carry tokens.
std::string WithoutUrl(std::string detail, const std::string& url) {
    const auto cut = [&detail](const std::string& part) {
        if (part.empty()) return;
        for (auto at = detail.find(part); at != std::string::npos; at = detail.find(part, at))
            detail.replace(at, part.size(), "(the URL)");
    };
    cut(url);
    // A message may quote only the end of the URL, so the part from the first '?' or '#' is also
    // cut by itself. The search resumes at the replacement text, which holds none of the '?', '#'
    // or ':' that these parts contain, so the loop moves on.
    if (const auto query = url.find_first_of("?#"); query != std::string::npos) cut(url.substr(query));
    return detail;
}

// Why no answer came, in words a log reader can act on.
std::string ConnectionFailure(CURLcode result, long osErrno, const std::string& detail) {
    switch (result) {
        case CURLE_OPERATION_TIMEDOUT:
            return "timed out";
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "host name not found (" + detail + ")";
        case CURLE_COULDNT_CONNECT:
            // curl reports one code for many connection failures; the system's error number
            // singles out a refusal, where the host was reached but nothing accepted the
            // connection.
            if (osErrno == ECONNREFUSED) return "connection refused";
            return "could not connect (" + detail + ")";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return "TLS failure (" + detail + ")";
        case CURLE_PARTIAL_FILE:
            return "the body was cut off";
        case CURLE_GOT_NOTHING:
            return "the server answered nothing";
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return "connection broken (" + detail + ")";
        default:
            return detail;
    }
}

// One transfer on the worker: the request it answers and what curl needs while it runs.
struct Transfer {
    // running holds each Transfer by pointer, because curl keeps raw addresses of this object, its
    // error buffer and its post data. They must stay put until the easy handle is cleaned up.
    std::shared_ptr<HttpRequestState> state;
    CURL* easy = nullptr;
    std::size_t maxBodyBytes = 0;
    bool oversized = false;
    std::string body;
    std::string postData;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The body never grows past the limit, so the subtraction cannot wrap. With a limit of 1000
    // and 900 bytes held, a piece of 200 exceeds the 100 left and stops the transfer. The flag
    // lets Complete tell this from other write errors.
    if (bytes > transfer->maxBodyBytes - transfer->body.size()) {
        transfer->oversized = true;
        return 0;  // anything but `bytes` stops the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    // The total is 0 while the length is unknown, and progress then keeps its last value. With 250
    // of 1000 bytes in, it becomes 0.25. Relaxed order is enough, since no other data is read on
    // the strength of this number.
    if (downloadTotal > 0) {
        const float share = static_cast<float>(downloadNow) / static_cast<float>(downloadTotal);
        transfer->state->progress.store(std::clamp(share, 0.0f, 1.0f), std::memory_order_relaxed);
    }
    // Any other value would make curl abort the transfer.
    return 0;
}

}  // namespace

struct HttpClient::Impl {
    HttpClientSettings settings;
    Poster poster;

    std::mutex mutex;
    std::vector<std::shared_ptr<HttpRequestState>> incoming;  // guarded by mutex
    bool stopping = false;                                    // guarded by mutex

    // Used by the worker only, apart from curl_multi_wakeup, which curl allows from other threads.
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> running;  // worker only
    // Callbacks of requests cancelled at shutdown, released by the destructor on the caller's
    // thread after the join rather than on the worker.
    std::vector<Completion> dropped;
    std::thread worker;

    HttpRequest Enqueue(std::shared_ptr<HttpRequestState> state);
    void Run();
    void Begin(std::shared_ptr<HttpRequestState> state);
    void Complete(CURL* easy, CURLcode result);
    // `reason` says what went wrong without the URL (empty on success); the error adds the URL.
    void Finish(const std::shared_ptr<HttpRequestState>& state, HttpOutcome outcome, long status,
                std::string body, std::string reason, bool deliver);
    [[nodiscard]] std::string ProtocolsFor(const std::string& scheme) const;
};

HttpClient::HttpClient(HttpClientSettings settings, Poster poster) : impl_(std::make_unique<Impl>()) {
    InitCurlOnce();
    impl_->settings = std::move(settings);
    impl_->poster = std::move(poster);
    impl_->multi = curl_multi_init();
    // The worker starts last because it reads settings, poster and multi without a lock. They must
    // be in place by now and must not change while it runs.
    impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    // A wake-up sent while the worker is not polling is kept for its next poll, so the stop
    // request is noticed without waiting out the poll's time limit.
    curl_multi_wakeup(impl_->multi);
    impl_->worker.join();
    // With the worker joined, nothing else can touch this list, so no lock is needed. The multi
    // handle goes last, after the worker has removed its transfers from it.
    impl_->dropped.clear();
    curl_multi_cleanup(impl_->multi);
}

const HttpClientSettings& HttpClient::Settings() const {
    return impl_->settings;
}

HttpRequest HttpClient::Get(std::string url, Completion onDone) {
    auto state = std::make_shared<HttpRequestState>();
    state->url = std::move(url);
    state->onDone = std::move(onDone);
    return impl_->Enqueue(std::move(state));
}

HttpRequest HttpClient::PostForm(std::string url, std::vector<FormField> fields, Completion onDone) {
    auto state = std::make_shared<HttpRequestState>();
    state->url = std::move(url);
    state->method = HttpMethod::PostForm;
    state->fields = std::move(fields);
    state->onDone = std::move(onDone);
    return impl_->Enqueue(std::move(state));
}

HttpRequest HttpClient::Impl::Enqueue(std::shared_ptr<HttpRequestState> state) {
    {
        std::lock_guard lock(mutex);
        // The queue gets its own reference, so the request goes on even if the caller drops the
        // returned handle. The worker may finish it before this method returns.
        incoming.push_back(state);
    }
    curl_multi_wakeup(multi);
    return HttpRequest(std::move(state));
}

void HttpClient::Impl::Run() {
    for (;;) {
        std::vector<std::shared_ptr<HttpRequestState>> starting;
        {
            std::lock_guard lock(mutex);
            // Tested before the queue is taken, so requests still waiting at shutdown stay in
            // `incoming` and are ended below.
            if (stopping) break;
            // The swap keeps the lock short and lets Begin run without it. Begin can reach the
            // poster, and a callback run from there that started a new request would deadlock on a
            // held mutex.
            starting.swap(incoming);
        }
        for (auto& state : starting) Begin(std::move(state));

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            // The handle and result are passed by value, since the message is no longer valid once
            // Complete removes the handle.
            if (message->msg == CURLMSG_DONE) Complete(message->easy_handle, message->data.result);
        }
        // Sleeps until a socket is ready, a time-out is due or a new request wakes it.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    // Shutting down: nobody is left to deliver callbacks to, but pollers still see an end.
    for (auto& [easy, transfer] : running) {
        curl_multi_remove_handle(multi, easy);
        // Each handle is cleaned up before running.clear() frees the Transfer whose addresses it
        // holds.
        curl_easy_cleanup(easy);
        Finish(transfer->state, HttpOutcome::ConnectionError, 0, {}, "cancelled: the HTTP client shut down",
               false);
    }
    running.clear();
    std::lock_guard lock(mutex);
    // Requests that were never begun are ended as well, so nobody polling them waits for ever.
    for (auto& state : incoming)
        Finish(state, HttpOutcome::ConnectionError, 0, {}, "cancelled: the HTTP client shut down", false);
    incoming.clear();
}

std::string HttpClient::Impl::ProtocolsFor(const std::string& scheme) const {
    // A transfer that started on https stays on https through every redirect.
    return (settings.httpsOnly || scheme == "https") ? "https" : "http,https";
}

void HttpClient::Impl::Begin(std::shared_ptr<HttpRequestState> state) {
    // The scheme is checked before any curl handle exists. Failures here go through Finish like
    // those of a real transfer, so the caller gets them in the same way and not from inside Get or
    // PostForm.
    const std::string scheme = SchemeOf(state->url);
    if (scheme.empty()) {
        Finish(state, HttpOutcome::ConnectionError, 0, {}, "malformed URL", true);
        return;
    }
    if (scheme != "https" && scheme != "http") {
        Finish(state, HttpOutcome::ConnectionError, 0, {}, "unsupported URL scheme", true);
        return;
    }
    if (scheme == "http" && settings.httpsOnly) {
        Finish(state, HttpOutcome::ConnectionError, 0, {}, "plain http refused (https only)", true);
        return;
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->state = state;
    transfer->maxBodyBytes = settings.maxBodyBytes;
    CURL* easy = curl_easy_init();
    if (!easy) {
        Finish(state, HttpOutcome::ConnectionError, 0, {}, "cannot create a transfer", true);
        return;
    }
    transfer->easy = easy;
    // A local string is enough, because curl copies string options. The post data and the error
    // buffer are the exceptions, so they live in the Transfer.
    const std::string protocols = ProtocolsFor(scheme);
    curl_easy_setopt(easy, CURLOPT_URL, state->url.c_str());
    // Keeps curl from using signals for time-outs, which is not safe in a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols.c_str());
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols.c_str());
    // With no redirects allowed, a 302 is not followed and comes back as a plain answer, which
    // Complete reports as a protocol error.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, settings.maxRedirects > 0 ? 1L : 0L);
    // curl takes -1 as unlimited, so negative settings are raised to 0.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(settings.maxRedirects, 0)));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 asks that the certificate match the host name, on top of the chain check above.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caBundlePath.empty()) {
        // Trust exactly this bundle: the system's certificate folder must not add to it.
        curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caBundlePath.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    // curl reads 0 as "no limit"; every transfer here has one.
    const auto atLeastOneMs = [](std::chrono::milliseconds t) {
        return std::max<long>(1, static_cast<long>(t.count()));
    };
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, atLeastOneMs(settings.connectTimeout));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, atLeastOneMs(settings.totalTimeout));
    // This lets curl refuse a body whose announced length is too large. OnBody counts the bytes
    // that really arrive, whatever the server announced.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    // curl calls the progress function only when this is 0.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    if (state->method == HttpMethod::PostForm) {
        transfer->postData = EncodeForm(state->fields);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer->postData.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postData.c_str());
    }
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        Finish(state, HttpOutcome::ConnectionError, 0, {}, "cannot start the transfer", true);
        return;
    }
    // Adding it after the handle is registered is early enough: results are read on this same
    // thread, after Begin has returned.
    running.emplace(easy, std::move(transfer));
}

void HttpClient::Impl::Complete(CURL* easy, CURLcode result) {
    const auto found = running.find(easy);
    if (found == running.end()) return;
    // The Transfer is taken out of the map but kept alive to the end of this method, because its
    // error buffer and body are still needed.
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    running.erase(found);
    curl_multi_remove_handle(multi, easy);

    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    long osErrno = 0;
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osErrno);
    // Read before the cleanup below, as are the status and error number, which curl keeps in the
    // handle. The error buffer says more than the general text but can be empty.
    const std::string detail = WithoutUrl(
        transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(result), transfer->state->url);
    curl_easy_cleanup(easy);
    transfer->easy = nullptr;

    // Tested before the result, because stopping in OnBody shows up as an ordinary write error and
    // would otherwise be reported as a connection failure.
    if (transfer->oversized || result == CURLE_FILESIZE_EXCEEDED) {
        Finish(transfer->state, HttpOutcome::DataProcessingError, status, {},
               "body larger than " + std::to_string(settings.maxBodyBytes) + " bytes", true);
    } else if (result == CURLE_OK) {
        if (status >= 200 && status < 300) {
            Finish(transfer->state, HttpOutcome::Success, status, std::move(transfer->body), {}, true);
        } else {
            // The body is kept here too, so a caller can read what the server said about the
            // error.
            Finish(transfer->state, HttpOutcome::ProtocolError, status, std::move(transfer->body),
                   "HTTP status " + std::to_string(status), true);
        }
    } else if (result == CURLE_TOO_MANY_REDIRECTS ||
               (result == CURLE_UNSUPPORTED_PROTOCOL && status >= 300)) {
        // The server answered, with a redirect the client will not follow.
        Finish(transfer->state, HttpOutcome::ProtocolError, status, {}, "redirect refused (" + detail + ")",
               true);
    } else if (result == CURLE_BAD_CONTENT_ENCODING) {
        Finish(transfer->state, HttpOutcome::DataProcessingError, status, {},
               "bad content encoding (" + detail + ")", true);
    } else {
        // The status may still be set: an answer that began with 200 and was cut off ends here
        // with status 200 and no body.
        Finish(transfer->state, HttpOutcome::ConnectionError, status, {},
               ConnectionFailure(result, osErrno, detail), true);
    }
}

void HttpClient::Impl::Finish(const std::shared_ptr<HttpRequestState>& state, HttpOutcome outcome,
                              long status, std::string body, std::string reason, bool deliver) {
    state->outcome = outcome;
    state->status = status;
    state->body = std::move(body);
    // For a 404 the reason is "HTTP status 404" and the error adds ": " and the URL. It is built
    // before `reason` is moved away below.
    state->error = reason.empty() ? std::string() : reason + ": " + state->url;
    state->reason = std::move(reason);
    // Progress reaches 1 on failure too, so it means finished and not successful.
    state->progress.store(1.0f, std::memory_order_relaxed);
    // The callback leaves the shared state before `done` is published, so whatever it holds is
    // released where it runs, on the main thread.
    Completion onDone = std::move(state->onDone);
    // A moved-from callback need not be empty, so it is cleared explicitly.
    state->onDone = nullptr;
    // The release store comes after all the plain fields, so a reader that sees `done` with
    // acquire order also sees them complete. Nothing in the state may be written after this.
    state->done.store(true, std::memory_order_release);
    if (!onDone) return;
    if (deliver && poster) {
        // The posted function holds its own reference to the state, so the result outlives the
        // Transfer and the caller's handle.
        poster([state, onDone = std::move(onDone)] { onDone(HttpRequest(state)); });
    } else if (!deliver) {
        dropped.push_back(std::move(onDone));
    }
}

}  // namespace velmora
