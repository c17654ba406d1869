// A fresh league cache hit: the user check, the entry's age check and the
// copy of the stored value, taken the way a caller's co_await takes it
// (await_ready, await_resume). A hit must not allocate and must not touch
// the network: every allocation in the program is counted through a
// replaced operator new, and every request through the transport. The
// counters allocs_per_hit and requests must read 0; a benchmark that sees
// either fails with an error.
#include "app/core/league/league_cache.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/cached_value.h"
#include "lib/base/prefs.h"
#include "lib/base/secret_store.h"
#include "lib/net/http_types.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using namespace qor;

// Answers the sign-in and the few procedures the cache is primed with; counts every request.
class CountingTransport : public net::HttpClient {
 public:
  QCoro::Task<net::HttpResponse> send(net::HttpRequest request) override {
    ++requests;
    const QString path = request.url.path();
    QJsonObject body;
    int status = 200;
    if (path.endsWith(QStringLiteral("/auth/v1/token"))) {
      body = QJsonObject{{"access_token", "bench-access"},
                         {"token_type", "bearer"},
                         {"expires_in", 3600},
                         {"refresh_token", "bench-refresh"},
                         {"user", QJsonObject{{"id", "rider-1"}, {"aud", "authenticated"}}}};
    } else if (path.endsWith(QStringLiteral("/rpc/fn_league_season"))) {
      body = QJsonObject{{"season_id", "s1"}, {"name", "Spring"}, {"status", "active"}, {"phase", "in_play"}};
    } else if (path.endsWith(QStringLiteral("/rpc/fn_standings_latest"))) {
      body = QJsonObject{{"division_id", "d1"}, {"team_count", 0}, {"rider_count", 0}};
    } else if (path.endsWith(QStringLiteral("/rpc/fn_transfer_hub"))) {
      body = QJsonObject{{"offers", QJsonArray{}}};
    } else {
      status = 404;
    }
    net::HttpResponse response;
    response.status = status;
    response.headers.set("Content-Type", "application/json; charset=utf-8");
    response.finalUrl = request.url;
    response.body = net::BodyStream::fromBytes(QJsonDocument(body).toJson(QJsonDocument::Compact));
    co_return response;
  }
  void close(bool, std::function<void()> onClosed) override {
    if (onClosed) onClosed();
  }
  long long requests = 0;
};

template <class T>
QCoro::Task<> finish(QCoro::Task<T> task, bool* done) {
  try {
    co_await std::move(task);
  } catch (...) {
  }
  *done = true;
}

template <class T>
void runToEnd(QCoro::Task<T> task) {
  bool done = false;
  auto wrapper = finish<T>(std::move(task), &done);
  for (int i = 0; i < 100000 && !done; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// One signed-in backend and a primed cache for the whole program.
struct Primed {
  Primed() {
    setPrefsForTesting(&prefs);
    auto owned = std::make_unique<CountingTransport>();
    transport = owned.get();
    SupabaseService::Options options;
    options.projectUrl = QUrl(QStringLiteral("https://bench.example.co"));
    options.publishableKey = QStringLiteral("sb_publishable_bench");
    options.http = std::move(owned);
    options.secrets = &secrets;
    runToEnd(SupabaseService::initializeWith(std::move(options)));
    runToEnd(
        SupabaseService::client().auth().signInWithPassword(QStringLiteral("rider@example.com"), QStringLiteral("pw")));
    LeagueCache::StandingsRead d1;
    d1.divisionId = QStringLiteral("d1");
    runToEnd(cache.leagueSeason().task());
    runToEnd(cache.standingsLatest(d1).task());
    runToEnd(cache.transferHub().task());
  }
  ~Primed() {
    // The backend client points at the stores below; it goes first.
    SupabaseService::resetForTesting();
    setPrefsForTesting(nullptr);
  }
  MemoryPrefs prefs;
  MemorySecretStore secrets;
  CountingTransport* transport = nullptr;
  LeagueCache cache;
};

Primed& primed() {
  static Primed p;
  return p;
}

// Runs `hit` once per iteration and reports what the loop allocated and sent.
template <class Hit>
void measure(benchmark::State& state, Hit hit) {
  Primed& p = primed();
  if (!p.transport || p.transport->requests == 0) {
    state.SkipWithError("the cache was not primed");
    return;
  }
  hit();  // warm: any first-use allocation is not a hit's cost
  const long long requestsBefore = p.transport->requests;
  const long long allocationsBefore = g_allocations.load();
  for (auto _ : state) hit();
  const long long allocations = g_allocations.load() - allocationsBefore;
  const long long requests = p.transport->requests - requestsBefore;
  state.counters["allocs_per_hit"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["requests"] = benchmark::Counter(static_cast<double>(requests));
  if (allocations != 0) state.SkipWithError("a fresh hit allocated");
  if (requests != 0) state.SkipWithError("a fresh hit touched the network");
}

// What `co_await read` does when the value is at hand.
template <class T>
T take(CacheRead<T> read) {
  auto awaiter = std::move(read).operator co_await();
  if (!awaiter.await_ready()) std::abort();  // a fresh hit never waits
  return awaiter.await_resume();
}

void BM_FreshHit_LeagueSeason(benchmark::State& state) {
  measure(state, [] {
    auto season = take(primed().cache.leagueSeason());
    benchmark::DoNotOptimize(season);
  });
}
BENCHMARK(BM_FreshHit_LeagueSeason);

void BM_FreshHit_StandingsOfADivision(benchmark::State& state) {
  LeagueCache::StandingsRead d1;
  d1.divisionId = QStringLiteral("d1");
  measure(state, [&d1] {
    auto standings = take(primed().cache.standingsLatest(d1));
    benchmark::DoNotOptimize(standings);
  });
}
BENCHMARK(BM_FreshHit_StandingsOfADivision);

void BM_FreshHit_TransferHub(benchmark::State& state) {
  measure(state, [] {
    auto hub = take(primed().cache.transferHub());
    benchmark::DoNotOptimize(hub);
  });
}
BENCHMARK(BM_FreshHit_TransferHub);

// The cached value alone, without the user check.
void BM_FreshHit_CachedValue(benchmark::State& state) {
  static CachedValue<QString> value([]() -> QCoro::Task<QString> { co_return QStringLiteral("stored"); },
                                    std::chrono::seconds(60));
  runToEnd(value.get().task());
  measure(state, [] {
    auto v = take(value.get());
    benchmark::DoNotOptimize(v);
  });
}
BENCHMARK(BM_FreshHit_CachedValue);

}  // namespace
