// A procedure call through the app's whole stack (backend client, header
// layer, connection reporting, retrying pool, socket client) next to the same
// request through the bare socket client, against the same loopback fake
// backend in the same run. Goal: the stack's overhead under 10 %.
#include "app/core/backend/connection_status.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/prefs.h"
#include "lib/base/secret_store.h"
#include "lib/net/curl_http_client.h"
#include "tests/support/fake_backend/fake_backend.h"

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using namespace qor;

struct Fixture {
  Fixture() {
    setPrefsForTesting(&prefs);
    backend.listen();
    QJsonArray rows;
    for (int i = 0; i < 20; ++i) rows.append(QJsonObject{{"team_id", QString::number(i)}, {"points", 100 - i}});
    backend.setRpcResult(QStringLiteral("fn_standings_latest"), QJsonObject{{"rows", rows}});
    SupabaseService::Options options;
    options.projectUrl = backend.url();
    options.publishableKey = QStringLiteral("sb_publishable_bench");
    options.secrets = &secrets;
    QCoro::waitFor(SupabaseService::initializeWith(std::move(options)));
  }
  ~Fixture() {
    SupabaseService::resetForTesting();
    setPrefsForTesting(nullptr);
  }
  MemoryPrefs prefs;
  MemorySecretStore secrets;
  test::FakeBackend backend;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_ProcedureThroughTheStack(benchmark::State& state) {
  auto& client = SupabaseService::client();
  int n = 0;
  for (auto _ : state) {
    // The fake backend records every request; keep its log small so it costs every run the same.
    if ((++n & 255) == 0) fixture().backend.clearRequests();
    QJsonValue v = QCoro::waitFor(client.rpc(QStringLiteral("fn_standings_latest"), {{"p_division", "d1"}}));
    benchmark::DoNotOptimize(v);
  }
}

// The stack's own request, built by hand, through any client.
void sendByHand(benchmark::State& state, net::HttpClient& http) {
  const QUrl url = fixture().backend.url().resolved(QUrl(QStringLiteral("/rest/v1/rpc/fn_standings_latest")));
  const QByteArray body = QJsonDocument(QJsonObject{{"p_division", "d1"}}).toJson(QJsonDocument::Compact);
  int n = 0;
  for (auto _ : state) {
    // The fake backend records every request; keep its log small so it costs every run the same.
    if ((++n & 255) == 0) fixture().backend.clearRequests();
    net::HttpRequest r = net::HttpRequest::plain("POST", url, body);
    r.headers.set("apikey", "sb_publishable_bench");
    r.headers.set("Authorization", "Bearer sb_publishable_bench");
    r.headers.set("Content-Type", "application/json");
    r.headers.set("Content-Profile", "public");
    auto response = QCoro::waitFor(http.send(r));
    QJsonValue v = QJsonDocument::fromJson(QCoro::waitFor(response.readAll())).object();
    benchmark::DoNotOptimize(v);
  }
}

void BM_SameRequestThroughBareNet(benchmark::State& state) {
  net::CurlHttpClient http;
  sendByHand(state, http);
}

void BM_SameRequestThroughHttpStackOnly(benchmark::State& state) {
  sendByHand(state, SupabaseService::http());
}

void setUp(const benchmark::State&) {
  fixture();
}

}  // namespace

BENCHMARK(BM_ProcedureThroughTheStack)->Setup(setUp)->MinTime(2.0);
BENCHMARK(BM_SameRequestThroughHttpStackOnly)->Setup(setUp)->MinTime(2.0);
BENCHMARK(BM_SameRequestThroughBareNet)->Setup(setUp)->MinTime(2.0);
