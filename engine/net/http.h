#pragma once
// HTTP requests on libcurl's multi interface. Nothing here blocks a frame: transfers advance in a
// system on Phase::Input and completion callbacks run there, on the main thread. Certificates
// are always verified, and reply bodies are capped per request. Log lines name an address only
// in its safe form (SafeUrl).

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

// Replies the game asks for (remote values, the hot list, the logger's answers) are a few
// kilobytes.
inline constexpr std::size_t kDefaultMaxBodyBytes = 256 * 1024;

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;
  std::string body;
  std::string contentType;  // sent as Content-Type when not empty
  float timeoutSeconds = 10;  // whole transfer; 0 or less: no limit
  // A reply body longer than this fails with TooLarge, stopped as soon as it passes the cap (or
  // before it starts, when the server gives its length).
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
};

// Why a request failed in transport. None means the server answered (any status). TooLarge: the
// body passed the request's cap (the status is the server's; the body is left empty).
enum class HttpError { None, NoConnection, Timeout, Tls, TooLarge, Other };

std::string_view HttpErrorName(HttpError error);

struct HttpResponse {
  HttpError error = HttpError::None;
  long status = 0;  // the server's status; 0 when none was received
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string errorText;  // the transport's description of a network error

  bool ok() const { return error == HttpError::None && status >= 200 && status < 300; }
  bool networkError() const { return error != HttpError::None; }
};

using RequestId = std::uint64_t;  // 0 is never a request

class Http : public Module {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  explicit Http(Engine& engine);
  ~Http() override;  // drops requests in flight without running their callbacks
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  static Http& Get(Engine& engine) { return engine.GetModule<Http>(); }

  RequestId Send(HttpRequest request, Callback callback);
  RequestId Get(std::string url, HttpHeaders headers, Callback callback, float timeoutSeconds = 10);
  RequestId Post(std::string url, std::string body, std::string contentType, HttpHeaders headers,
                 Callback callback, float timeoutSeconds = 10);
  // Drops the request; its callback will not run. False when it is not in flight.
  bool Cancel(RequestId id);
  int inFlight() const { return static_cast<int>(transfers_.size()); }

  // Process-wide: while set, every request completes on the next frame with NoConnection and
  // nothing is sent.
  static void SetOffline(bool offline) { offline_.store(offline); }
  static bool offline() { return offline_.load(); }

  // A request in flight (its transport state lives in http.cpp).
  struct Transfer;

 private:
  void Pump();
  void Release(Transfer& transfer);

  Engine& engine_;
  int systemId_ = 0;
  void* multi_ = nullptr;  // CURLM*
  RequestId nextId_ = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
  static std::atomic<bool> offline_;
};

}  // namespace engine
