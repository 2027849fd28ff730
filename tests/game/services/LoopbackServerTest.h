#pragma once
// The fixture of the tests that talk to the loopback HTTPS server: one server per suite, a client
// that trusts the server's certificate only, and time-outs and a body cap small enough to reach.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>

#include "engine/net/net.h"
#include "game/shell/GameSettings.h"
#include "tests/net/test_https_server.h"

namespace velmora::testing {

class LoopbackServerTest : public ::testing::Test {
  protected:
    static constexpr std::size_t kBodyCap = 4096;

    static void SetUpTestSuite() {
        if (TestHttpsServer::ToolsAvailable()) server_ = TestHttpsServer::Start(startError_).release();
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        if (!TestHttpsServer::ToolsAvailable()) GTEST_SKIP() << "python3 or openssl was not found";
        ASSERT_NE(server_, nullptr) << startError_;
    }

    // The game's client as the app builds it (https only), trusting the server or another party.
    [[nodiscard]] static HttpClientSettings TestClientSettings(bool trustServer = true) {
        HttpClientSettings http;
        http.caBundlePath =
            (trustServer ? server_->CertificatePath() : server_->OtherCertificatePath()).string();
        http.connectTimeout = std::chrono::milliseconds(2000);
        http.totalTimeout = std::chrono::milliseconds(1000);
        http.maxBodyBytes = kBodyCap;
        http.httpsOnly = true;
        return http;
    }
    // Settings naming the server as the configuration host, with the two document paths given.
    [[nodiscard]] static GameSettings SettingsFor(const std::string& androidPath,
                                                  const std::string& iosPath) {
        GameSettings s;
        s.configHost = "127.0.0.1:" + std::to_string(server_->TlsPort());
        s.configPathAndroid = androidPath;
        s.configPathIOS = iosPath;
        s.adsConfig.ID_ADMOB_ANDROID_BANNER = "ca-app-pub-1111111111111111/1111111111";
        s.adsConfig.ID_ADMOB_IOS_BANNER = "ca-app-pub-2222222222222222/2222222222";
        return s;
    }
    // The server's /doc page answering `body`; `extra` adds "&status=", "&delay=" or "&cut=".
    [[nodiscard]] static std::string DocPath(const std::string& body, const std::string& extra = "") {
        static const char* kHex = "0123456789ABCDEF";
        std::string encoded;
        for (unsigned char c : body) {
            if (std::isalnum(c) || c == '_' || c == '-' || c == '.') {
                encoded += static_cast<char>(c);
            } else {
                encoded += '%';
                encoded += kHex[c >> 4];
                encoded += kHex[c & 15];
            }
        }
        return "/doc?body=" + encoded + extra;
    }

    static inline TestHttpsServer* server_ = nullptr;
    static inline std::string startError_;
};

}  // namespace velmora::testing
