#include "engine/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <mutex>
#include <optional>

#include "engine/core/log.h"

namespace engine {

std::atomic<bool> Http::offline_{false};

namespace {

void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) Log::Error("HTTP: transport start failed: ", curl_easy_strerror(code));
  });
}

HttpError Classify(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return HttpError::None;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpError::NoConnection;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpError::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
      return HttpError::Tls;
    default:
      return HttpError::Other;
  }
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

std::string_view HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None: return "None";
    case HttpError::NoConnection: return "NoConnection";
    case HttpError::Timeout: return "Timeout";
    case HttpError::Tls: return "Tls";
    case HttpError::TooLarge: return "TooLarge";
    case HttpError::Other: return "Other";
  }
  return "Other";
}

struct Http::Transfer {
  RequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  HttpRequest request;
  Callback callback;
  HttpResponse response;
  // Set when the request finishes without going on the wire (offline, bad setup): it completes
  // on the next frame with this error.
  std::optional<HttpError> settled;
  bool offline = false;
  bool tooLarge = false;  // the body passed the cap; the transfer was stopped
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Http::Transfer*>(user);
  const size_t n = size * count;
  std::string& body = t->response.body;
  if (n > t->request.maxBodyBytes - std::min(body.size(), t->request.maxBodyBytes)) {
    t->tooLarge = true;
    return 0;  // short: the transfer stops here
  }
  body.append(data, n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* response = static_cast<HttpResponse*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // A new response starts (after a 100 Continue, for one): forget the earlier headers.
    response->headers.clear();
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    std::string name = Lower(Trim(line.substr(0, colon)));
    std::string value = Trim(line.substr(colon + 1));
    auto [it, fresh] = response->headers.emplace(name, value);
    if (!fresh) it->second += ", " + value;
  }
  return size * count;
}

}  // namespace

Http::Http(Engine& engine) : engine_(engine) {
  GlobalInitOnce();
  multi_ = curl_multi_init();
  if (!multi_) Log::Error("HTTP: could not make a transfer set; requests will fail");
  systemId_ = engine_.AddSystem(Phase::Input, [this] { Pump(); });
}

Http::~Http() {
  engine_.RemoveSystem(systemId_);
  for (auto& [id, transfer] : transfers_) Release(*transfer);
  transfers_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void Http::Release(Transfer& transfer) {
  if (transfer.easy) {
    if (multi_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }
  if (transfer.headerList) {
    curl_slist_free_all(transfer.headerList);
    transfer.headerList = nullptr;
  }
}

RequestId Http::Send(HttpRequest request, Callback callback) {
  auto transfer = std::make_unique<Transfer>();
  Transfer& t = *transfer;
  t.id = nextId_++;
  t.request = std::move(request);
  t.callback = std::move(callback);
  transfers_.emplace(t.id, std::move(transfer));

  if (offline()) {
    t.settled = HttpError::NoConnection;
    t.offline = true;
    t.response.errorText = "offline";
    return t.id;
  }

  auto fail = [&](const char* why) {
    Release(t);
    t.settled = HttpError::Other;
    t.response.errorText = why;
    Log::Warning("HTTP ", t.request.method, " ", SafeUrl(t.request.url), ": ", why);
    return t.id;
  };
  if (!multi_) return fail("no transfer set");
  t.easy = curl_easy_init();
  if (!t.easy) return fail("could not make a transfer");

  CURL* e = t.easy;
  const HttpRequest& r = t.request;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  // Refused before the body starts when the server gives a longer length.
  const auto cap = std::min<std::uint64_t>(r.maxBodyBytes, std::numeric_limits<curl_off_t>::max());
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t.response);
  if (r.timeoutSeconds > 0) {
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(r.timeoutSeconds * 1000)));
  }

  if (r.method == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else {
    if (r.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    if (r.method == "POST" || !r.body.empty()) {
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    }
  }

  // No "Expect: 100-continue" round trip on larger bodies.
  t.headerList = curl_slist_append(t.headerList, "Expect:");
  if (!r.contentType.empty()) {
    t.headerList = curl_slist_append(t.headerList, ("Content-Type: " + r.contentType).c_str());
  }
  for (const auto& [name, value] : r.headers) {
    // "Name;" is curl's way to send a header with an empty value.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    t.headerList = curl_slist_append(t.headerList, line.c_str());
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
    return fail("could not start the transfer");
  }
  return t.id;
}

RequestId Http::Get(std::string url, HttpHeaders headers, Callback callback, float timeoutSeconds) {
  HttpRequest r;
  r.url = std::move(url);
  r.headers = std::move(headers);
  r.timeoutSeconds = timeoutSeconds;
  return Send(std::move(r), std::move(callback));
}

RequestId Http::Post(std::string url, std::string body, std::string contentType,
                     HttpHeaders headers, Callback callback, float timeoutSeconds) {
  HttpRequest r;
  r.method = "POST";
  r.url = std::move(url);
  r.body = std::move(body);
  r.contentType = std::move(contentType);
  r.headers = std::move(headers);
  r.timeoutSeconds = timeoutSeconds;
  return Send(std::move(r), std::move(callback));
}

bool Http::Cancel(RequestId id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return false;
  Release(*it->second);
  transfers_.erase(it);
  return true;
}

void Http::Pump() {
  // Everything finished before this frame; requests made by the callbacks below wait for the
  // next one.
  std::vector<RequestId> done;
  for (auto& [id, transfer] : transfers_) {
    if (transfer->settled) done.push_back(id);
  }

  if (multi_ && transfers_.size() > done.size()) {
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      if (!t) continue;
      CURLcode code = msg->data.result;
      long status = 0;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
      t->response.status = status;
      t->settled = Classify(code);
      if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        t->settled = HttpError::TooLarge;
        t->response.body.clear();
        t->response.errorText = "reply too large (over " + std::to_string(t->request.maxBodyBytes) + " bytes)";
      } else if (code != CURLE_OK) {
        t->response.errorText = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
      }
      Release(*t);  // msg points into the handle; not used after this
      done.push_back(t->id);
    }
  }

  for (RequestId id : done) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) continue;  // cancelled by an earlier callback
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    t->response.error = *t->settled;
    if (t->response.networkError() && !t->offline) {
      Log::Warning("HTTP ", t->request.method, " ", SafeUrl(t->request.url), " failed: ",
                   HttpErrorName(t->response.error),
                   t->response.error == HttpError::TooLarge ? ", " + t->response.errorText : std::string());
    }
    if (t->callback) t->callback(t->response);
  }
}

}  // namespace engine
