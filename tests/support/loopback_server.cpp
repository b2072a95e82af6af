/*
 * Runs a small web server as a child process and talks to it through files in one folder. The
 * constructor writes the script and a default config, Start launches it and waits for the port
 * file, and Url is valid from then on. Configure may be called while it runs, because the script
 * reads config.json anew for each request. The script leaves its counts and records as files,
 * which Arrivals and Requests read back.
 */
#include "loopback_server.hpp"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {
// A request is counted under the lock on arrival, while the delay runs outside it, so a slow
// answer does not hold up others. With fail_first 2, requests one and two get 500 and the third
// gets the configured status. Binding to port 0 lets the system pick a free port, which is
// published by a rename so that Start never reads half a number.
constexpr const char* kScript = R"PY(
import json, os, sys, threading, time
from http.server import ThreadingHTTPServer, BaseHTTPRequestHandler
d = sys.argv[1]
lock = threading.Lock()
count = [0]
class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *args):
        pass
    def serve(self, method):
        n = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(n) if n else b""
        with open(os.path.join(d, "config.json")) as f:
            cfg = json.load(f)
        with lock:
            count[0] += 1
            status = 500 if count[0] <= cfg.get("fail_first", 0) else cfg.get("status", 200)
            with open(os.path.join(d, "arrived"), "a") as f:
                f.write("x")
        time.sleep(cfg.get("delay", 0))
        out = cfg.get("body", "").encode() * cfg.get("repeat", 1)
        try:
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(out)))
            self.end_headers()
            self.wfile.write(out)
            self.wfile.flush()
        except OSError:
            return
        # Recorded once answered, so an abandoned request never counts as delivered.
        with lock:
            with open(os.path.join(d, "requests.jsonl"), "a") as f:
                f.write(json.dumps({"method": method, "path": self.path, "status": status,
                                    "ctype": self.headers.get("Content-Type"),
                                    "body": body.decode("utf-8", "replace")}) + "\n")
    def do_GET(self):
        self.serve("GET")
    def do_POST(self):
        self.serve("POST")
server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
with open(os.path.join(d, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(d, "port.tmp"), os.path.join(d, "port"))
server.serve_forever()
)PY";
}  // namespace

LoopbackServer::LoopbackServer(const std::filesystem::path& dir) : dir_(dir) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "server.py") << kScript;
    Configure({{"status", 200}, {"body", "{}"}});
}

LoopbackServer::~LoopbackServer() { Stop(); }

void LoopbackServer::Configure(const nlohmann::json& config) {
    // Written whole, then renamed, so the server never reads half a file.
    std::ofstream(dir_ / "config.tmp") << config.dump();
    // The stream above is a temporary, closed at the end of its statement, so the data is out
    // before the rename.
    std::filesystem::rename(dir_ / "config.tmp", dir_ / "config.json");
}

bool LoopbackServer::Start() {
    std::string script = (dir_ / "server.py").string(), dir = dir_.string();
    pid_ = fork();
    if (pid_ == 0) {
        execlp("python3", "python3", script.c_str(), dir.c_str(), static_cast<char*>(nullptr));
        // Reached when exec fails. _exit keeps the child from running the test program's exit
        // handlers.
        _exit(127);
    }
    if (pid_ < 0) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(dir_ / "port");
        if (in >> port_ && port_ > 0) return true;
        // A child that died, for instance because python3 is not installed, ends the wait early.
        // It is reaped here, so pid_ is cleared to keep Stop from signalling that number.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // pid_ stays set, so Stop still ends a server that was too slow.
    return false;
}

void LoopbackServer::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

size_t LoopbackServer::Arrivals() const {
    std::error_code ec;
    // The script appends one byte per request, so three requests give a size of 3.
    auto n = std::filesystem::file_size(dir_ / "arrived", ec);
    return ec ? 0 : size_t(n);
}

std::vector<nlohmann::json> LoopbackServer::Requests() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir_ / "requests.jsonl");
    std::string line;
    while (std::getline(in, line)) {
        // Parsing without exceptions lets a line still being written be skipped.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}

int LoopbackServer::DeadPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);  // bound but never listening, and now closed: connections are refused
    return port;
}
