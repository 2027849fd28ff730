#pragma once
// The game's HTTP operations: fetch a text document, post a form, fetch raw content with progress,
// fetch an image. Each runs as a timed routine on the game manager, which outlives scene changes,
// so a transfer survives one; the routine polls its request once per frame and calls back on the
// main thread. Failures never throw: they come back through the callback.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/net/net.h"

namespace velmora {

class GameMgr;

enum class HttpRequestCallback { Success = 0, Error = 1 };

// Named fields sent as an HTTP form POST.
using WWWForm = std::vector<FormField>;

class ServerMgr {
  public:
    using DownloadCallback = std::function<void(HttpRequestCallback, const std::string&)>;
    using UploadCallback = std::function<void(HttpRequestCallback)>;
    using RequestCallback = std::function<void(const HttpRequest&)>;
    using ProgressCallback = std::function<void(float)>;
    using ImageCallback = std::function<void(const HttpRequest&, HttpRequestCallback)>;
    // Told why a download failed, just before its callback hears Error: the HTTP status, a
    // time-out, a refused connection, ... (HttpRequest::Reason), never the URL or the body.
    using FailureCallback = std::function<void(const std::string& reason)>;

    // The requests go through the world's HttpClient service; the routines run on `_gameMgr`.
    explicit ServerMgr(GameMgr* _gameMgr);

    GameMgr* gameMgr;

    // Starts IeDownload on the game manager.
    void DownloadFromURL(std::string url, DownloadCallback callback, FailureCallback onFailure = {});
    // GET `url`; then callback(Success, body) for a whole 2xx answer, else onFailure(reason) if given
    // and callback(Error, "").
    [[nodiscard]] Routine IeDownload(std::string url, DownloadCallback callback,
                                     FailureCallback onFailure = {});
    // POST the form to `url`; callback(Error) when no answer came or it was an error status, else
    // callback(Success). The caller starts the routine.
    [[nodiscard]] Routine IeUpload(std::string url, WWWForm data, UploadCallback callback);
    // Starts ieDownLoadAssetbunble on the game manager.
    RoutineHandle DownloadAssetbundle(std::string url, RequestCallback callback,
                                      ProgressCallback progressCallbackDownload);
    // GET `url`; every frame until it is done, progressCallbackDownload(0..1); then callback(request)
    // once, whatever the outcome, for the caller to inspect.
    [[nodiscard]] Routine ieDownLoadAssetbunble(std::string url, RequestCallback callback,
                                                ProgressCallback progressCallbackDownload);
    // Starts ieDownloadImage on the game manager.
    void DownloadImageServer(std::string url, ImageCallback callback);
    // GET `url`; once it is done, callback(request, Success) for a whole 2xx answer, else
    // callback(request, Error).
    [[nodiscard]] Routine ieDownloadImage(std::string url, ImageCallback callback);

  private:
    // The world's client; without one every operation reports an error at once.
    [[nodiscard]] HttpClient* client() const;
};

}  // namespace velmora
