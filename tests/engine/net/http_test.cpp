// HTTP against a loopback server started by each test. Every case checks that no frame waits
// on a request: a single Tick stays far below the server's delays.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/http.h"

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
#include <openssl/evp.h>
#include <openssl/x509.h>
#endif

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using engine::HttpError;

// Below the 60 ms pause between parts of /slow and far below the 2 s of /sleep, so a frame that
// waited for either would exceed it.
constexpr double kFrameBudgetMs = 50.0;

// Handlers that sleep wait on this so that stopping the server never waits for them.
struct Gate {
  std::mutex mutex;
  std::condition_variable cv;
  bool open = false;

  // Returns when the gate opens or after the given time, whichever is first. The predicate covers
  // spurious wake-ups and a gate that was opened before the wait began.
  void Wait(std::chrono::milliseconds most) {
    std::unique_lock lock(mutex);
    cv.wait_for(lock, most, [this] { return open; });
  }
  void Open() {
    {
      // The flag changes under the lock, so a waiter cannot check it, miss the notification and
      // then sleep for its full time.
      std::lock_guard lock(mutex);
      open = true;
    }
    cv.notify_all();
  }
};

// This is 104857600 bytes, 400 times the default cap of 262144, so a transfer that is cut off
// early is easy to tell from a complete one.
constexpr std::size_t kHugeBytes = 100u << 20;  // 100 MB

// A body of `total` bytes made as it is sent, counting what went out.
httplib::ContentProviderWithoutLength Stream(std::size_t total, std::atomic<std::size_t>& sent) {
  // The returned function outlives this call: total is copied into it, but sent is a reference and
  // must live as long as the server.
  return [total, &sent](size_t offset, httplib::DataSink& sink) {
    // Initialised once, even with several server threads, and only read afterwards.
    static const std::string block(64 * 1024, 'z');
    if (offset >= total) {
      sink.done();
      return true;
    }
    // Keeps the last block from running past the total.
    const std::size_t n = std::min(block.size(), total - offset);
    // A failed write means the client has gone, and returning false ends the transfer. Bytes are
    // counted only after a successful write.
    if (!sink.write(block.data(), n)) return false;
    sent += n;
    return true;
  };
}

// The handlers keep references to gate, hits and sent and run on the server's worker threads. That
// is why the counters are atomic and why all three must outlive the server's running time.
void AddRoutes(httplib::Server& server, Gate& gate, std::atomic<int>& hits,
               std::atomic<std::size_t>& sent) {
  // An idle kept-alive connection holds a worker for up to this many seconds, so a short value
  // keeps shutdown short.
  server.set_keep_alive_timeout(1);
  // The logger runs once a request has been handled, so hits counts handled requests and not mere
  // connections.
  server.set_logger([&hits](const httplib::Request&, const httplib::Response&) { ++hits; });
  server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Greeting", "hello");
    res.set_content("fine", "text/plain");
  });
  server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("broken", "text/plain");
  });
  server.Get("/sleep", [&gate](const httplib::Request&, httplib::Response& res) {
    // Longer than the timeouts of the requests that are meant to time out here. Opening the gate
    // ends the wait at once when the server shuts down.
    gate.Wait(2000ms);
    res.set_content("late", "text/plain");
  });
  server.Get("/slow", [&gate](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [&gate](size_t, httplib::DataSink& sink) {
      // Five pauses of 60 ms make about 300 ms in all: well inside a 2 s timeout and well past one
      // of 0.15 s.
      for (int i = 0; i < 5; ++i) {
        gate.Wait(60ms);
        std::string part = "part" + std::to_string(i) + ";";
        if (!sink.write(part.data(), part.size())) return false;
      }
      // Marks the end of the chunked body; without it the client could not tell that the reply was
      // complete.
      sink.done();
      return true;
    });
  });
  // Without a length (chunked) and with one.
  server.Get("/huge", [&sent](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", Stream(kHugeBytes, sent));
  });
  server.Get("/huge-sized", [&sent](const httplib::Request&, httplib::Response& res) {
    auto stream = Stream(kHugeBytes, sent);
    // Giving the length up front sends a Content-Length header. The provider is called again with
    // a growing offset until that length is reached, and it holds its own copy of stream.
    res.set_content_provider(kHugeBytes, "text/plain",
                             [stream](size_t offset, size_t, httplib::DataSink& sink) { return stream(offset, sink); });
  });
  server.Get("/bytes", [](const httplib::Request& req, httplib::Response& res) {
    res.status = req.has_param("status") ? std::stoi(req.get_param_value("status")) : 200;
    res.set_content(std::string(std::stoul(req.get_param_value("n")), 'q'), "text/plain");
  });
  // Returns the method, content type and token as reply headers, so a test can see what really
  // arrived at the server.
  server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_header("X-Echo-Method", req.method);
    res.set_header("X-Echo-Type", req.get_header_value("Content-Type"));
    res.set_header("X-Echo-Token", req.get_header_value("X-Token"));
    res.status = 201;
    res.set_content(req.body, "text/plain");
  });
}

// stop() before the accept loop has started would be lost and leave the loop running.
void WaitUntilRunning(const httplib::Server& server) {
  // The wait has a limit, so a server that never starts makes a test fail instead of hang.
  auto until = Clock::now() + 1s;
  while (!server.is_running() && Clock::now() < until) std::this_thread::sleep_for(1ms);
}

// A plain HTTP server on 127.0.0.1 and a port the system picked.
class LoopbackServer {
 public:
  LoopbackServer() {
    AddRoutes(server_, gate_, hits_, sent_);
    // Binding happens before the thread starts, so the port is known to Url as soon as the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    WaitUntilRunning(server_);
  }
  // The order matters: opening the gate frees sleeping handlers, stop ends the accept loop, and
  // join waits for the thread that still uses server_. Destroying a thread that has not been
  // joined would end the program.
  ~LoopbackServer() {
    gate_.Open();
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // bind_to_any_port returns a negative number when it fails, which is also the initial value of
  // port_.
  bool bound() const { return port_ > 0; }
  int hits() const { return hits_.load(); }
  std::size_t sent() const { return sent_.load(); }

 private:
  httplib::Server server_;
  Gate gate_;
  std::atomic<int> hits_{0};
  std::atomic<std::size_t> sent_{0};
  int port_ = -1;
  std::thread thread_;
};

// A loopback port nothing listens on: bound once, then closed.
int RefusedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the system for a free port; getsockname then reads which one it chose, in network
  // byte order.
  addr.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// The slowest tick is kept and not an average, because one stalled frame among many quick ones
// would vanish in a mean.
struct RunStats {
  double slowestTickMs = 0;
  int frames = 0;
};

// Runs frames until done() or the wall-clock cap, like the game loop would.
template <typename Done>
RunStats RunFrames(engine::Engine& e, Done done, std::chrono::milliseconds cap = 2500ms) {
  RunStats stats;
  auto until = Clock::now() + cap;
  // The condition is checked before each tick, so nothing runs if it already holds. Reaching the
  // cap is not reported, so callers must check their own result afterwards.
  while (!done() && Clock::now() < until) {
    auto start = Clock::now();
    e.Tick(1.0f / 60);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    stats.slowestTickMs = std::max(stats.slowestTickMs, ms);
    ++stats.frames;
    // Sleeps outside the measured span, giving the server threads time to work without adding to
    // the tick time.
    std::this_thread::sleep_for(1ms);
  }
  return stats;
}

// GoogleTest builds a new fixture for each test, so every test has its own server and its hit and
// byte counts start at zero.
class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.bound()); }
  // The offline switch is static and would otherwise carry over into the next test, even when an
  // assertion ends a test early.
  void TearDown() override { engine::Http::SetOffline(false); }

  LoopbackServer server;
};

// The expected outcome of one GET. error describes the transport alone: a 500 reply has
// HttpError::None and its status, but ok is false.
struct GetCase {
  const char* name;
  std::string path;  // empty: the refused port
  float timeout;
  HttpError error;
  long status;
  bool ok;
  std::string body;
};

void PrintTo(const GetCase& c, std::ostream* os) { *os << c.name; }

class HttpGetCase : public HttpTest, public ::testing::WithParamInterface<GetCase> {};

TEST_P(HttpGetCase, ClassifiesTheOutcomeWithoutHoldingAFrame) {
  const GetCase& c = GetParam();
  engine::Engine e;
  auto& http = engine::Http::Get(e);
  std::string url = c.path.empty() ? "http://127.0.0.1:" + std::to_string(RefusedPort()) + "/"
                                   : server.Url(c.path);
  std::optional<engine::HttpResponse> got;
  int calls = 0;
  std::thread::id callbackThread;
  http.Get(url, {}, [&](const engine::HttpResponse& r) {
    got = r;
    ++calls;
    callbackThread = std::this_thread::get_id();
  }, c.timeout);
  // Get must only start the request. A callback run from inside it would reach code that has not
  // finished setting up its state.
  EXPECT_EQ(calls, 0) << "the callback must wait for a frame";
  EXPECT_EQ(http.inFlight(), 1);

  RunStats stats = RunFrames(e, [&] { return got.has_value(); });
  ASSERT_TRUE(got) << "no completion within the cap";
  EXPECT_EQ(calls, 1);
  // The callback runs on the thread that calls Tick, so the locals it captures need no lock.
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  EXPECT_EQ(got->error, c.error) << engine::HttpErrorName(got->error) << ": " << got->errorText;
  EXPECT_EQ(got->status, c.status);
  EXPECT_EQ(got->ok(), c.ok);
  // A complete reply with an error status is not a network error, and an error text must be
  // present exactly when the transport failed.
  EXPECT_EQ(got->networkError(), c.error != HttpError::None);
  EXPECT_EQ(got->errorText.empty(), c.error == HttpError::None);
  if (c.error == HttpError::None) {
    EXPECT_EQ(got->body, c.body);
  }
  EXPECT_EQ(http.inFlight(), 0);
  EXPECT_LT(stats.slowestTickMs, kFrameBudgetMs);

  // Nothing fires twice.
  RunFrames(e, [] { return false; }, 50ms);
  EXPECT_EQ(calls, 1);
}

// With a timeout of 0.15 s, /slow has sent its headers and about two of its five parts when time
// runs out. The status is therefore already 200 while the error is Timeout.
INSTANTIATE_TEST_SUITE_P(
    Loopback, HttpGetCase,
    ::testing::Values(
        GetCase{"Ok", "/ok", 2, HttpError::None, 200, true, "fine"},
        GetCase{"ServerError", "/fail", 2, HttpError::None, 500, false, "broken"},
        GetCase{"Timeout", "/sleep", 0.2f, HttpError::Timeout, 0, false, ""},
        GetCase{"Refused", "", 2, HttpError::NoConnection, 0, false, ""},
        GetCase{"SlowBody", "/slow", 2, HttpError::None, 200, true,
                "part0;part1;part2;part3;part4;"},
        // The status line came, the body did not finish in time.
        GetCase{"SlowBodyPastTimeout", "/slow", 0.15f, HttpError::Timeout, 200, false, ""}),
    [](const ::testing::TestParamInfo<GetCase>& info) { return std::string(info.param.name); });

TEST_F(HttpTest, PostSendsBodyContentTypeAndHeadersAndReadsHeadersInLowerCase) {
  engine::Engine e;
  std::optional<engine::HttpResponse> got;
  engine::Http::Get(e).Post(server.Url("/echo"), "{\"score\":3}", "application/json",
                            {{"X-Token", "abc"}},
                            [&](const engine::HttpResponse& r) { got = r; }, 2);
  RunFrames(e, [&] { return got.has_value(); });
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->ok());
  EXPECT_EQ(got->status, 201);
  EXPECT_EQ(got->body, "{\"score\":3}");
  EXPECT_EQ(got->headers["x-echo-method"], "POST");
  EXPECT_EQ(got->headers["x-echo-type"], "application/json");
  EXPECT_EQ(got->headers["x-echo-token"], "abc");
  // The names are stored in lower case and looked up exactly, so the spelling the server used
  // finds nothing.
  EXPECT_EQ(got->headers.count("X-Echo-Method"), 0u);
}

TEST_F(HttpTest, ManyRequestsRunTogether) {
  // Four sleeping requests at once finish in about one timeout, not four.
  engine::Engine e;
  auto& http = engine::Http::Get(e);
  int timeouts = 0;
  for (int i = 0; i < 4; ++i) {
    http.Get(server.Url("/sleep"), {}, [&](const engine::HttpResponse& r) {
      if (r.error == HttpError::Timeout) ++timeouts;
    }, 0.3f);
  }
  auto start = Clock::now();
  RunStats stats = RunFrames(e, [&] { return http.inFlight() == 0; });
  EXPECT_EQ(timeouts, 4);
  EXPECT_LT(Clock::now() - start, 900ms);
  EXPECT_LT(stats.slowestTickMs, kFrameBudgetMs);
}

// The second request is started from inside the first one's callback, so adding a request while
// completions are being delivered has to work.
TEST_F(HttpTest, CallbackMaySendTheNextRequest) {
  engine::Engine e;
  auto& http = engine::Http::Get(e);
  std::vector<long> statuses;
  http.Get(server.Url("/ok"), {}, [&](const engine::HttpResponse& first) {
    statuses.push_back(first.status);
    http.Get(server.Url("/fail"), {}, [&](const engine::HttpResponse& second) {
      statuses.push_back(second.status);
    }, 2);
  }, 2);
  RunFrames(e, [&] { return statuses.size() == 2; });
  EXPECT_EQ(statuses, (std::vector<long>{200, 500}));
}

TEST_F(HttpTest, CancelledRequestNeverCallsBack) {
  engine::Engine e;
  auto& http = engine::Http::Get(e);
  bool called = false;
  engine::RequestId id = http.Get(server.Url("/sleep"), {}, [&](const engine::HttpResponse&) {
    called = true;
  }, 0.2f);
  // Gives the request a few frames to get under way, so that the cancel hits a transfer in
  // progress.
  RunFrames(e, [] { return false; }, 30ms);
  EXPECT_TRUE(http.Cancel(id));
  EXPECT_EQ(http.inFlight(), 0);
  // The id is no longer in flight, so a second cancel finds nothing and returns false.
  EXPECT_FALSE(http.Cancel(id));
  RunFrames(e, [] { return false; }, 400ms);  // past the timeout it would have hit
  EXPECT_FALSE(called);
}

TEST_F(HttpTest, ShutdownWithRequestsInFlightDropsThemQuickly) {
  bool called = false;
  auto start = Clock::now();
  {
    // The inner scope destroys the engine while requests are open, and the clock covers that
    // destruction. Waiting for the replies or for the 5 s timeouts would break the 500 ms limit.
    engine::Engine e;
    auto& http = engine::Http::Get(e);
    auto mark = [&](const engine::HttpResponse&) { called = true; };
    http.Get(server.Url("/sleep"), {}, mark, 5);
    http.Get(server.Url("/slow"), {}, mark, 5);
    RunFrames(e, [] { return false; }, 20ms);
    // Makes sure that something really is in flight, as the checks after the scope would otherwise
    // prove nothing.
    EXPECT_GT(http.inFlight(), 0);
  }
  EXPECT_FALSE(called);
  EXPECT_LT(Clock::now() - start, 500ms);
}

TEST_F(HttpTest, OfflineCompletesNextFrameWithoutSending) {
  engine::Http::SetOffline(true);
  engine::Engine e;
  auto& http = engine::Http::Get(e);
  std::optional<engine::HttpResponse> got;
  http.Get(server.Url("/ok"), {}, [&](const engine::HttpResponse& r) { got = r; }, 2);
  EXPECT_FALSE(got);
  // One tick must be enough: offline completion comes on the next frame, never inside Get itself,
  // as the check before it shows.
  e.Tick(1.0f / 60);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->error, HttpError::NoConnection);
  EXPECT_EQ(got->status, 0);
  EXPECT_FALSE(got->ok());
  // The server handled nothing, so the failure came from the switch and not from a failed
  // connection.
  EXPECT_EQ(server.hits(), 0);

  engine::Http::SetOffline(false);
  got.reset();
  http.Get(server.Url("/ok"), {}, [&](const engine::HttpResponse& r) { got = r; }, 2);
  RunFrames(e, [&] { return got.has_value(); });
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->ok());
  EXPECT_EQ(server.hits(), 1);
}

TEST_F(HttpTest, FailureLogNamesTheEndpointButNoSecrets) {
  engine::LogCapture log;
  engine::Engine e;
  bool done = false;
  std::string port = std::to_string(RefusedPort());
  // The request carries a secret in the query and another in a header. The log must keep the
  // method, host, path and the parameter's name, with its value replaced by ***.
  engine::Http::Get(e).Get("http://127.0.0.1:" + port + "/scores/submit?key=hunter2",
                           {{"Authorization", "Bearer sesame"}},
                           [&](const engine::HttpResponse&) { done = true; }, 2);
  RunFrames(e, [&] { return done; });
  ASSERT_TRUE(done);
  EXPECT_TRUE(log.Contains("GET http://127.0.0.1:" + port + "/scores/submit?key=***"));
  EXPECT_FALSE(log.Contains("hunter2"));
  EXPECT_FALSE(log.Contains("sesame"));
}

// A reply past the request's cap fails as too large as soon as the cap is passed, whether or not
// the server said its length up front; no frame waits for it and the log stays small.
TEST_F(HttpTest, OversizedReplyFailsAsTooLarge) {
  for (const char* path : {"/huge", "/huge-sized"}) {
    SCOPED_TRACE(path);
    engine::LogCapture log;
    engine::Engine e;
    std::optional<engine::HttpResponse> got;
    engine::Http::Get(e).Get(server.Url(path), {}, [&](const engine::HttpResponse& r) { got = r; }, 5);
    RunStats stats = RunFrames(e, [&] { return got.has_value(); }, 5000ms);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->error, HttpError::TooLarge) << engine::HttpErrorName(got->error) << ": " << got->errorText;
    EXPECT_EQ(got->status, 200);
    EXPECT_FALSE(got->ok());
    EXPECT_TRUE(got->body.empty()) << "no partial body";
    // No cap was set on this request, so the error text must name the default, 262144 bytes.
    EXPECT_NE(got->errorText.find("262144"), std::string::npos) << got->errorText;
    EXPECT_LT(stats.slowestTickMs, kFrameBudgetMs);
    // sent also counts bytes that sit in socket buffers and never reached the client, so the limit
    // is a loose 26214400 bytes and not the cap itself. The same server handles both paths, so the
    // limit covers their sum.
    EXPECT_LT(server.sent(), kHugeBytes / 4) << "the transfer went on past the cap";
    std::size_t logged = 0;
    for (const auto& line : log.lines()) logged += line.text.size();
    // The size of all logged lines together shows that the body was not written to the log.
    EXPECT_LT(logged, 1000u);
    EXPECT_TRUE(log.Contains("too large"));
  }
}

TEST_F(HttpTest, BodyCapIsPerRequest) {
  struct Case {
    std::size_t bytes;
    std::size_t cap;  // 0: the default
    HttpError error;
  };
  // The cap is inclusive: 1024 bytes under a cap of 1024 pass and 1025 fail. The last row shows
  // that a request can raise its cap above the default, with 2 MiB under a cap of 4 MiB.
  const Case cases[] = {
      {engine::kDefaultMaxBodyBytes, 0, HttpError::None},
      {engine::kDefaultMaxBodyBytes + 1, 0, HttpError::TooLarge},
      {1024, 1024, HttpError::None},
      {1025, 1024, HttpError::TooLarge},
      {2u << 20, 4u << 20, HttpError::None},
  };
  engine::Engine e;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes) + " bytes, cap " + std::to_string(c.cap));
    engine::HttpRequest request;
    request.url = server.Url("/bytes?n=" + std::to_string(c.bytes));
    // A cap of 0 in the table leaves the field untouched, so the request keeps its default.
    if (c.cap) request.maxBodyBytes = c.cap;
    std::optional<engine::HttpResponse> got;
    engine::Http::Get(e).Send(request, [&](const engine::HttpResponse& r) { got = r; });
    RunFrames(e, [&] { return got.has_value(); });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->error, c.error) << got->errorText;
    EXPECT_EQ(got->body.size(), c.error == HttpError::None ? c.bytes : 0u);
  }
}

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
// A certificate nobody vouches for must be refused.
TEST(HttpTls, SelfSignedCertificateIsATlsError) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  ASSERT_NE(key, nullptr);
  X509* cert = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Valid from a minute ago until an hour from now, so the dates give no reason to refuse the
  // certificate.
  X509_gmtime_adj(X509_getm_notBefore(cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  // This pointer belongs to the certificate, so the entry is added in place and the name is not
  // freed separately.
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same name and the key signs itself, which makes the certificate
  // self-signed.
  X509_set_issuer_name(cert, name);
  // Signing comes last because the signature covers the fields set above. The call returns the
  // signature's size, or 0 on failure.
  ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);

  // Declared outside the scopes below, so the result can be checked after the server is stopped
  // and the key and certificate are freed.
  std::optional<engine::HttpResponse> got;
  {
    httplib::SSLServer server(cert, key);
    ASSERT_TRUE(server.is_valid());
    server.set_keep_alive_timeout(1);
    server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("fine", "text/plain");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&] { server.listen_after_bind(); });
    WaitUntilRunning(server);
    {
      // The engine's scope ends before the server stops, so the client has closed its connections
      // by then.
      engine::Engine e;
      engine::Http::Get(e).Get("https://127.0.0.1:" + std::to_string(port) + "/ok", {},
                               [&](const engine::HttpResponse& r) { got = r; }, 2);
      RunStats stats = RunFrames(e, [&] { return got.has_value(); });
      // The first handshake reads the system's trusted certificates inside a frame (about
      // 20 ms here, several times that under the sanitizers, once per transfer set); no frame
      // waits for the server, which would take the whole 2 s timeout.
      EXPECT_LT(stats.slowestTickMs, 600.0);
    }
    // The thread uses the server object, so it is stopped and joined before the scope destroys the
    // server.
    server.stop();
    thread.join();
  }
  X509_free(cert);
  EVP_PKEY_free(key);

  ASSERT_TRUE(got);
  EXPECT_EQ(got->error, HttpError::Tls) << got->errorText;
  // The handshake failed before any HTTP was exchanged, so there is no status to report.
  EXPECT_EQ(got->status, 0);
  EXPECT_TRUE(got->networkError());
}
#endif

}  // namespace
