/*
 * Runs a Python HTTPS server as a child process for the length of a test. Start makes a temporary
 * folder, has openssl write two certificates into it, spawns the server with a pipe on its stdin
 * and another on its stdout, and waits for the line that names its two ports. The object owns the
 * folder, the process and the stdin pipe from the moment each exists, so a Start that fails
 * halfway is cleaned up by the same destructor as a finished test.
 */
#include "tests/net/test_https_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// Starts `argv` with the given descriptors as its stdin and stdout (-1: /dev/null). The child
// dies with the thread that started it, so a crashed test leaves no server behind.
pid_t Spawn(const std::vector<std::string>& argv, int stdinFd, int stdoutFd) {
    // The argument array is built before the fork, since allocating memory in the child isn't
    // async-signal-safe. Its pointers borrow from `argv`, which outlives the exec.
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // Child: only async-signal-safe calls from here to exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would come. The changed parent
    // id reveals that case.
    if (getppid() != parent) _exit(127);
    const int devNull = open("/dev/null", O_RDWR);
    // dup2 clears close-on-exec on the copy, so these ends survive the exec as descriptors 0 and 1
    // while the O_CLOEXEC originals close.
    dup2(stdinFd >= 0 ? stdinFd : devNull, STDIN_FILENO);
    dup2(stdoutFd >= 0 ? stdoutFd : devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    execv(args[0], args.data());
    _exit(127);
}

bool Run(const std::vector<std::string>& argv) {
    const pid_t pid = Spawn(argv, -1, -1);
    if (pid < 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Both certificates name the same IP address, so a client that trusts the wrong one fails over
// trust and not over a host mismatch. With -nodes the key is stored unencrypted and no passphrase
// is asked for.
bool MakeCertificate(const fs::path& dir, const std::string& name) {
    const std::string key = (dir / (name + ".key")).string();
    const std::string cert = (dir / (name + ".pem")).string();
    return Run({VELMORA_TEST_OPENSSL, "req", "-x509", "-newkey", "ec", "-pkeyopt",
                "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj",
                "/CN=" + name, "-addext", "subjectAltName=IP:127.0.0.1"});
}

// Reads one line from `fd`, waiting at most `timeoutMs` in all (a hang guard, not a timing test).
std::string ReadLine(int fd, int timeoutMs) {
    std::string line;
    char c = 0;
    while (line.size() < 256) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0) break;
        if (read(fd, &c, 1) != 1 || c == '\n') break;
        line += c;
    }
    return line;
}

}  // namespace

bool TestHttpsServer::ToolsAvailable() {
    // CMake marks a failed program search with a value ending in NOTFOUND, so an empty path and
    // that marker both count as missing.
    return std::string(VELMORA_TEST_PYTHON).size() > 0 && std::string(VELMORA_TEST_OPENSSL).size() > 0 &&
           std::string(VELMORA_TEST_PYTHON).find("NOTFOUND") == std::string::npos &&
           std::string(VELMORA_TEST_OPENSSL).find("NOTFOUND") == std::string::npos;
}

std::unique_ptr<TestHttpsServer> TestHttpsServer::Start(std::string& error) {
    if (!ToolsAvailable()) {
        error = "python3 or openssl was not found when the build was configured";
        return nullptr;
    }
    std::unique_ptr<TestHttpsServer> server(new TestHttpsServer());
    std::string pattern = (fs::temp_directory_path() / "velmora-https-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder";
        return nullptr;
    }
    // mkdtemp has replaced the X's in `pattern` with the real name. Setting dir_ only now means
    // the destructor never removes a folder that wasn't made.
    server->dir_ = pattern;
    server->certificate_ = server->dir_ / "server.pem";
    server->otherCertificate_ = server->dir_ / "stranger.pem";
    server->log_ = server->dir_ / "requests.log";
    if (!MakeCertificate(server->dir_, "server") || !MakeCertificate(server->dir_, "stranger")) {
        error = "openssl could not make the test certificates";
        return nullptr;
    }

    int toServer[2];
    int fromServer[2];
    if (pipe2(toServer, O_CLOEXEC) != 0) return nullptr;
    if (pipe2(fromServer, O_CLOEXEC) != 0) {
        close(toServer[0]);
        close(toServer[1]);
        return nullptr;
    }
    server->pid_ =
        Spawn({VELMORA_TEST_PYTHON, VELMORA_TEST_SERVER_SCRIPT, "--cert", server->certificate_.string(),
               "--key", (server->dir_ / "server.key").string(), "--log", server->log_.string()},
              toServer[0], fromServer[1]);
    // The parent must drop its copies of the child's ends. Otherwise ReadLine would see no end of
    // file when the child exits early, and would wait out its timeout.
    close(toServer[0]);
    close(fromServer[1]);
    server->stdinFd_ = toServer[1];
    const std::string line = ReadLine(fromServer[0], 30'000);
    close(fromServer[0]);
    // A line such as "PORTS 4001 4002" sets tlsPort_ to 4001 and plainPort_ to 4002; fewer than
    // two numbers counts as a failed start.
    if (server->pid_ < 0 ||
        std::sscanf(line.c_str(), "PORTS %d %d", &server->tlsPort_, &server->plainPort_) != 2) {
        error = "the test server did not start (said: '" + line + "')";
        return nullptr;
    }
    return server;
}

TestHttpsServer::~TestHttpsServer() {
    if (stdinFd_ >= 0) close(stdinFd_);
    // The test for a positive pid matters, as kill with -1 would signal every process it may
    // reach. The child is reaped before its folder is removed.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

std::string TestHttpsServer::HttpsUrl(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(tlsPort_) + std::string(path);
}

std::string TestHttpsServer::HttpUrl(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(plainPort_) + std::string(path);
}

std::vector<std::string> TestHttpsServer::RequestLog() const {
    std::vector<std::string> lines;
    // The file is read afresh on each call; if it doesn't exist yet, the result is empty.
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace velmora::testing
