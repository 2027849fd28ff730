#pragma once
// A real HTTPS server on the loopback for tests that talk HTTP: it serves the pages of
// https_test_server.py with a self-signed certificate made for the test, and is killed when this
// object goes (or, should the test process die first, when its stdin closes).
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::testing {

class TestHttpsServer {
  public:
    // Null (with the reason in `error`) when the tools are missing or the server will not start.
    [[nodiscard]] static std::unique_ptr<TestHttpsServer> Start(std::string& error);
    // True when python3 and openssl were found when the build was configured.
    [[nodiscard]] static bool ToolsAvailable();
    ~TestHttpsServer();
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    // https://127.0.0.1:<port><path>, served with the certificate below.
    [[nodiscard]] std::string HttpsUrl(std::string_view path) const;
    // http://127.0.0.1:<plain port><path>, the same pages without TLS.
    [[nodiscard]] std::string HttpUrl(std::string_view path) const;
    [[nodiscard]] int TlsPort() const { return tlsPort_; }
    // The server's certificate (valid for IP 127.0.0.1 only).
    [[nodiscard]] const std::filesystem::path& CertificatePath() const { return certificate_; }
    // A certificate the server does not use, to trust instead of it.
    [[nodiscard]] const std::filesystem::path& OtherCertificatePath() const { return otherCertificate_; }
    // Every request received so far, one "<tls|plain> <METHOD> <path>" line each.
    [[nodiscard]] std::vector<std::string> RequestLog() const;

  private:
    TestHttpsServer() = default;

    std::filesystem::path dir_;
    std::filesystem::path certificate_;
    std::filesystem::path otherCertificate_;
    std::filesystem::path log_;
    pid_t pid_ = -1;
    int stdinFd_ = -1;
    int tlsPort_ = 0;
    int plainPort_ = 0;
};

}  // namespace velmora::testing
