/*
 * Runs an HTTP server on its own thread, so a test can point client code at Url() and later read
 * what arrived. The handler runs on the server's threads while the test calls SetAnswer, Seen and
 * Clear from its own, so one mutex guards both the request list and the answer table. Set an
 * answer before the request that should get it; a path without one gets status 200 and the default
 * body.
 */
#pragma once
// A loopback stand-in of the maker's services on 127.0.0.1 and a port the system picked: it
// records every request and answers each path with the status and body a case sets.

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services_test {

struct SeenRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> params;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class MakerServer {
 public:
  struct Answer {
    int status = 200;
    std::string body = "{\"code\":\"200\",\"msg\":\"ok\"}";
  };

  MakerServer() {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
      SeenRequest seen{req.method, req.path, {}, {}, req.body};
      // A name sent twice keeps only its last value, as the map holds one entry per key.
      for (const auto& [k, v] : req.params) seen.params[k] = v;
      for (const auto& [k, v] : req.headers) {
        std::string lower;
        for (char c : k) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        seen.headers[lower] = v;
      }
      Answer answer;
      {
        // The answer is copied out under the lock, so the response is written without holding it.
        std::lock_guard lock(mutex_);
        seen_.push_back(seen);
        if (auto it = answers_.find(req.path); it != answers_.end()) answer = it->second;
      }
      res.status = answer.status;
      res.set_content(answer.body, "application/json");
    };
    // One request per connection, so that stopping never waits on an idle kept-alive one.
    server_.set_keep_alive_max_count(1);
    server_.set_keep_alive_timeout(1);
    server_.Get(".*", handler);
    server_.Post(".*", handler);
    // Binding here, before the thread starts, means Url() already has the real port when the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~MakerServer() {
    // Stopping makes listen_after_bind return; the join must follow, because destroying a joinable
    // std::thread ends the program.
    server_.stop();
    thread_.join();
  }
  MakerServer(const MakerServer&) = delete;
  MakerServer& operator=(const MakerServer&) = delete;

  std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void SetAnswer(const std::string& path, int status, std::string body) {
    std::lock_guard lock(mutex_);
    answers_[path] = Answer{status, std::move(body)};
  }
  std::vector<SeenRequest> Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  std::vector<SeenRequest> Seen(const std::string& path) const {
    std::vector<SeenRequest> out;
    // Seen() takes the lock and returns a copy. Locking here as well would deadlock, since the
    // mutex is not recursive.
    for (const SeenRequest& r : Seen()) {
      if (r.path == path) out.push_back(r);
    }
    return out;
  }
  // Forgets the requests but keeps the answers.
  void Clear() {
    std::lock_guard lock(mutex_);
    seen_.clear();
  }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<SeenRequest> seen_;
  std::map<std::string, Answer> answers_;
};

}  // namespace services_test
