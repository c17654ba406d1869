// The socket HTTP client's cost over bare libcurl: the same small JSON POST
// to a loopback keep-alive server, through CurlHttpClient (multi interface on
// the Qt event loop, coroutines, body stream) and through one reused libcurl
// easy handle (blocking curl_easy_perform). Goal: the client within 15 %.
//
// Loopback round trips are short and swing with the machine's load; compare
// the two with --benchmark_repetitions=10
// --benchmark_enable_random_interleaving=true, and pin the process to one
// CPU (taskset -c N) to see the client's own cost rather than the scheduler's.
//
// BM_ClientOverBare gives the comparison in one run: rounds of requests
// through each in turn, and the client's time and allocations per request
// over bare libcurl's as the median ratio with the middle half of the rounds
// (ratio_p25, ratio_p75).
//
// Each benchmark also reports "allocs/req": heap allocations (malloc, calloc,
// realloc, and so operator new) per request made on the benchmark's own
// thread, counted by the allocator entry points this program defines; the
// loopback server's threads are not counted.
#include "lib/net/curl_http_client.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// glibc's own allocator, under the names it exports for wrappers like these.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);
}

namespace {
// Plain data in the executable's TLS block: reading it never allocates.
thread_local unsigned long t_allocations = 0;
}  // namespace

extern "C" {
void* malloc(size_t size) {
  ++t_allocations;
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  ++t_allocations;
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  ++t_allocations;
  return __libc_realloc(p, size);
}
void free(void* p) {
  __libc_free(p);
}
}

namespace {

// Reports the allocations per iteration made on this thread since construction.
class AllocationCount {
 public:
  explicit AllocationCount(benchmark::State& state) : state_(state), start_(t_allocations) {}
  ~AllocationCount() {
    const auto n = static_cast<double>(t_allocations - start_);
    state_.counters["allocs/req"] = benchmark::Counter(n, benchmark::Counter::kAvgIterations);
  }
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

 private:
  benchmark::State& state_;
  unsigned long start_;
};

constexpr char kBody[] = R"({"p_league_id":"5d0c7c8e-3f8a-4d1e-9a51-0b8f6c2d9e11","p_limit":20})";
constexpr char kAnswer[] = R"([{"id":1,"name":"Team A","points":42},{"id":2,"name":"Team B","points":40}])";

// A keep-alive HTTP/1.1 server on its own threads (blocking sockets), so the
// blocking libcurl loop and the event-loop client can both talk to it.
class LoopbackServer {
 public:
  LoopbackServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 64);
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    response_ =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Range: 0-1/*\r\n"
        "Content-Length: " +
        std::to_string(std::strlen(kAnswer)) + "\r\n\r\n" + kAnswer;
    acceptor_ = std::thread([this] { acceptLoop(); });
  }

  ~LoopbackServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    acceptor_.join();
    std::lock_guard lock(mutex_);
    for (int fd : clients_) ::shutdown(fd, SHUT_RDWR);
    for (auto& t : workers_) t.join();
    for (int fd : clients_) ::close(fd);
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/rest/v1/rpc/fn_standings_latest"; }

 private:
  void acceptLoop() {
    while (!stopping_) {
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      std::lock_guard lock(mutex_);
      clients_.push_back(fd);
      workers_.emplace_back([this, fd] { serve(fd); });
    }
  }

  void serve(int fd) {
    std::string in;
    char buf[16384];
    for (;;) {
      // One request: the head, then Content-Length bytes of body.
      size_t headEnd;
      while ((headEnd = in.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        in.append(buf, static_cast<size_t>(n));
      }
      size_t length = 0;
      const size_t cl = in.find("Content-Length: ");
      if (cl != std::string::npos && cl < headEnd) length = std::stoul(in.substr(cl + 16));
      const size_t total = headEnd + 4 + length;
      while (in.size() < total) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        in.append(buf, static_cast<size_t>(n));
      }
      in.erase(0, total);
      if (::send(fd, response_.data(), response_.size(), MSG_NOSIGNAL) < 0) return;
    }
  }

  int listener_ = -1;
  quint16 port_ = 0;
  std::string response_;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<int> clients_;
  std::vector<std::thread> workers_;
};

LoopbackServer& server() {
  static LoopbackServer s;
  return s;
}

qor::net::HttpRequest benchRequest() {
  return qor::net::HttpRequest::plain("POST", QUrl(QString::fromStdString(server().url())), kBody,
                                      {{"apikey", "sb_publishable_bench"},
                                       {"Authorization", "Bearer sb_publishable_bench"},
                                       {"X-Client-Info", "qor-bench/1.0"},
                                       {"Content-Profile", "public"},
                                       {"Content-Type", "application/json"}});
}

// Sets `received` to the answer's size, or to 0 when the request failed.
QCoro::Task<> postOnce(qor::net::HttpClient* client, qor::net::HttpRequest request, qsizetype* received) {
  try {
    auto response = co_await client->send(std::move(request));
    *received = (co_await response.readAll()).size();
  } catch (...) {
    *received = 0;
  }
}

void BM_CurlHttpClientPost(benchmark::State& state) {
  qor::net::CurlHttpClient client;
  // Like the easy handle below, the request is made once; each send takes a
  // (shallow) copy.
  const qor::net::HttpRequest request = benchRequest();
  qsizetype bytes = 0;
  AllocationCount allocations(state);
  for (auto _ : state) {
    qsizetype received = -1;
    auto task = postOnce(&client, request, &received);
    while (received < 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (received == 0) {
      state.SkipWithError("request failed");
      break;
    }
    bytes += received;
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_CurlHttpClientPost)->UseRealTime()->MinTime(2.0);

size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

void BM_BareCurlEasyPost(benchmark::State& state) {
  CURL* easy = curl_easy_init();
  curl_slist* headers = nullptr;
  for (const char* h :
       {"apikey: sb_publishable_bench", "Authorization: Bearer sb_publishable_bench", "X-Client-Info: qor-bench/1.0",
        "Content-Profile: public", "Content-Type: application/json", "Expect:", "Accept:"})
    headers = curl_slist_append(headers, h);
  const std::string url = server().url();
  std::string answer;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(std::strlen(kBody)));
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, kBody);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  qsizetype bytes = 0;
  AllocationCount allocations(state);
  for (auto _ : state) {
    answer.clear();
    if (curl_easy_perform(easy) != CURLE_OK) {
      state.SkipWithError("request failed");
      break;
    }
    bytes += static_cast<qsizetype>(answer.size());
  }
  state.SetBytesProcessed(bytes);
  curl_slist_free_all(headers);
  curl_easy_cleanup(easy);
}
BENCHMARK(BM_BareCurlEasyPost)->UseRealTime()->MinTime(2.0);

// Rounds of kPerRound requests through the client, then through bare
// libcurl, alternating, so that the machine's load hits both alike.
void BM_ClientOverBare(benchmark::State& state) {
  constexpr int kPerRound = 200;
  constexpr int kRounds = 25;
  qor::net::CurlHttpClient client;
  const qor::net::HttpRequest request = benchRequest();
  CURL* easy = curl_easy_init();
  curl_slist* headers = nullptr;
  for (const char* h :
       {"apikey: sb_publishable_bench", "Authorization: Bearer sb_publishable_bench", "X-Client-Info: qor-bench/1.0",
        "Content-Profile: public", "Content-Type: application/json", "Expect:", "Accept:"})
    headers = curl_slist_append(headers, h);
  const std::string url = server().url();
  std::string answer;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(std::strlen(kBody)));
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, kBody);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);

  auto clientRound = [&]() -> bool {
    for (int i = 0; i < kPerRound; ++i) {
      qsizetype received = -1;
      auto task = postOnce(&client, request, &received);
      while (received < 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      if (received == 0) return false;
    }
    return true;
  };
  auto bareRound = [&]() -> bool {
    for (int i = 0; i < kPerRound; ++i) {
      answer.clear();
      if (curl_easy_perform(easy) != CURLE_OK) return false;
    }
    return true;
  };
  // Warm both: connections open, handles and buffers in place.
  if (!clientRound() || !bareRound()) {
    state.SkipWithError("request failed");
    return;
  }
  std::vector<double> times;
  double clientAllocs = 0;
  double bareAllocs = 0;
  for (auto _ : state) {
    times.clear();
    for (int r = 0; r < kRounds; ++r) {
      const unsigned long a0 = t_allocations;
      const auto t0 = std::chrono::steady_clock::now();
      const bool clientOk = clientRound();
      const auto t1 = std::chrono::steady_clock::now();
      const unsigned long a1 = t_allocations;
      const bool bareOk = bareRound();
      const auto t2 = std::chrono::steady_clock::now();
      const unsigned long a2 = t_allocations;
      if (!clientOk || !bareOk) {
        state.SkipWithError("request failed");
        break;
      }
      times.push_back(std::chrono::duration<double>(t1 - t0).count() / std::chrono::duration<double>(t2 - t1).count());
      clientAllocs = static_cast<double>(a1 - a0) / kPerRound;
      bareAllocs = static_cast<double>(a2 - a1) / kPerRound;
    }
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(easy);
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  auto at = [&times](double q) { return times[static_cast<size_t>(q * static_cast<double>(times.size() - 1) + 0.5)]; };
  state.counters["ratio"] = at(0.5);
  state.counters["ratio_p25"] = at(0.25);
  state.counters["ratio_p75"] = at(0.75);
  state.counters["allocs_client"] = clientAllocs;
  state.counters["allocs_bare"] = bareAllocs;
}
BENCHMARK(BM_ClientOverBare)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
