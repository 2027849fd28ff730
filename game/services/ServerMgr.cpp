#include "game/services/ServerMgr.h"

#include <utility>

#include "game/shell/GameMgr.h"

namespace velmora {

namespace {

// Only a whole 2xx answer counts: a body the client refused (over the cap, badly encoded) is not
// the document that was asked for, so it must not be handed on as one.
[[nodiscard]] HttpRequestCallback ResultOf(const HttpRequest& request) {
    return request.Outcome() == HttpOutcome::Success ? HttpRequestCallback::Success
                                                     : HttpRequestCallback::Error;
}

}  // namespace

ServerMgr::ServerMgr(GameMgr* _gameMgr) : gameMgr(_gameMgr) {}

HttpClient* ServerMgr::client() const {
    World* world = gameMgr ? gameMgr->world() : nullptr;
    return world ? world->Service<HttpClient>() : nullptr;
}

void ServerMgr::DownloadFromURL(std::string url, DownloadCallback callback, FailureCallback onFailure) {
    gameMgr->StartCoroutine(IeDownload(std::move(url), std::move(callback), std::move(onFailure)));
}

Routine ServerMgr::IeDownload(std::string url, DownloadCallback callback, FailureCallback onFailure) {
    HttpClient* http = client();
    if (!http) {
        if (onFailure) onFailure("no HTTP client");
        if (callback) callback(HttpRequestCallback::Error, "");
        co_return;
    }
    const HttpRequest request = http->Get(std::move(url));
    while (!request.IsDone()) co_await NextFrame{};
    if (Result<HttpResponse> response = request.Response(); response.Ok()) {
        if (callback) callback(HttpRequestCallback::Success, response.Value().body);
    } else {
        if (onFailure) onFailure(request.Reason());
        if (callback) callback(HttpRequestCallback::Error, "");
    }
}

Routine ServerMgr::IeUpload(std::string url, WWWForm data, UploadCallback callback) {
    HttpClient* http = client();
    if (!http) {
        if (callback) callback(HttpRequestCallback::Error);
        co_return;
    }
    const HttpRequest request = http->PostForm(std::move(url), std::move(data));
    while (!request.IsDone()) co_await NextFrame{};
    // The form reached the server and was accepted even when the answer's body was refused, so
    // only a missing answer or an error status is a failed upload.
    const HttpOutcome outcome = request.Outcome();
    const bool failed = outcome == HttpOutcome::ConnectionError || outcome == HttpOutcome::ProtocolError;
    if (callback) callback(failed ? HttpRequestCallback::Error : HttpRequestCallback::Success);
}

RoutineHandle ServerMgr::DownloadAssetbundle(std::string url, RequestCallback callback,
                                             ProgressCallback progressCallbackDownload) {
    return gameMgr->StartCoroutine(
        ieDownLoadAssetbunble(std::move(url), std::move(callback), std::move(progressCallbackDownload)));
}

Routine ServerMgr::ieDownLoadAssetbunble(std::string url, RequestCallback callback,
                                         ProgressCallback progressCallbackDownload) {
    HttpClient* http = client();
    // Without a client the caller still hears back once, with a handle on no request.
    const HttpRequest request = http ? http->Get(std::move(url)) : HttpRequest{};
    if (http) {
        while (!request.IsDone()) {
            if (progressCallbackDownload) progressCallbackDownload(request.Progress());
            co_await NextFrame{};
        }
    }
    if (callback) callback(request);
}

void ServerMgr::DownloadImageServer(std::string url, ImageCallback callback) {
    gameMgr->StartCoroutine(ieDownloadImage(std::move(url), std::move(callback)));
}

Routine ServerMgr::ieDownloadImage(std::string url, ImageCallback callback) {
    HttpClient* http = client();
    if (!http) {
        if (callback) callback(HttpRequest{}, HttpRequestCallback::Error);
        co_return;
    }
    const HttpRequest request = http->Get(std::move(url));
    while (!request.IsDone()) co_await NextFrame{};
    // Being done says only that the transfer ended; the image is there only after a whole answer.
    if (callback) callback(request, ResultOf(request));
}

}  // namespace velmora
