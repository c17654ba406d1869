// Building the manager home at "/" with a full board (every desk item, the
// rider's own items, the rider profile radars and contract panel, the team
// report with its table) and laying it out at a phone, a tablet and a
// desktop width. The summary and the board come from the league cache, so a
// figure is the page's own cost: building, loading from the cache and laying
// out the column with the "Team report" and "Rider profile" sections open.
// It must stay well inside one 16 ms frame.
#include "app/core/league/league_cache.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/home/screens/home_screen.h"
#include "app/features/home/views/contract_panel.h"
#include "app/features/home/views/radar_card.h"
#include "app/features/home/views/rl_section.h"
#include "app/features/home/views/team_report_card.h"
#include "app/features/home/views/team_report_view.h"
#include "lib/base/prefs.h"
#include "lib/base/secret_store.h"
#include "lib/net/http_types.h"
#include "lib/ui/reduce_motion.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>

#include <functional>

namespace {

using namespace qor;

QJsonObject fullBoard() {
  const QJsonObject stage{{"stage_id", "stage-4"},
                          {"stage_number", 4},
                          {"lineup_deadline", "2026-12-28T18:00:00Z"},
                          {"unanswered", 2}};
  return QJsonObject{
      {"team_id", "team-1"},
      {"team_name", "Harbour Flyers"},
      {"staff", true},
      {"lineup", stage},
      {"next_stage", stage},
      {"offers_waiting", 2},
      {"expiring", 3},
      {"treasury", -1250},
      {"sponsors_ending", 1},
      {"division", QJsonObject{{"division_id", "d1"},
                               {"promotion_spots", 2},
                               {"relegation_spots", 2},
                               {"teams", 8},
                               {"up_name", "World Tour"},
                               {"down_name", "Continental"}}},
      {"mine", QJsonObject{{"availability", QJsonObject{{"stage_id", "stage-5"}, {"stage_number", 5}}},
                           {"offers", 1},
                           {"renewals", 1}}},
  };
}

QJsonObject fullSummary() {
  QJsonArray table;
  for (int i = 1; i <= 8; ++i) {
    table.append(QJsonObject{{"team_id", i == 2 ? QStringLiteral("team-1") : QStringLiteral("team-%1").arg(i + 10)},
                             {"team_name", i == 2 ? QStringLiteral("Harbour Flyers") : QStringLiteral("Team %1").arg(i)},
                             {"total_points", 300 - 20 * i},
                             {"position", i}});
  }
  return QJsonObject{
      {"rider", QJsonObject{{"is_free_agent", false}, {"zrs", 388.4}, {"market_value", 9750}}},
      {"attributes", QJsonObject{{"climbing", 66}, {"acceleration", 58}, {"sprint", 71}, {"time_trial", 69},
                                 {"endurance", 78}, {"recovery", 62}}},
      {"condition", QJsonObject{{"fitness", 82}, {"morale", 76}, {"fatigue", 24}}},
      {"roster_row", QJsonObject{{"team_id", "team-1"}, {"role", "manager"}, {"team_name", "Harbour Flyers"},
                                 {"division_name", "Pro Tour"}}},
      {"team_roles", QJsonArray{"manager"}},
      {"team", QJsonObject{{"id", "team-1"}, {"name", "Harbour Flyers"}, {"division_name", "Pro Tour"},
                           {"position", 2}, {"total_points", 260}, {"roster_size", 7}}},
      {"treasury", 48250},
      {"contract", QJsonObject{{"seasons_remaining", 2}}},
      {"races", 12},
      {"wins", 3},
      {"division_id", "d1"},
      {"table", table},
  };
}

// Answers the sign-in, the summary and the board; every other read is absent.
class HomeTransport : public net::HttpClient {
 public:
  QCoro::Task<net::HttpResponse> send(net::HttpRequest request) override {
    const QString path = request.url.path();
    QByteArray body = "[]";
    int status = 200;
    if (path.endsWith(QStringLiteral("/auth/v1/token"))) {
      body = QJsonDocument(QJsonObject{{"access_token", "bench-access"},
                                       {"token_type", "bearer"},
                                       {"expires_in", 3600},
                                       {"refresh_token", "bench-refresh"},
                                       {"user", QJsonObject{{"id", "rider-1"}, {"aud", "authenticated"}}}})
                 .toJson(QJsonDocument::Compact);
    } else if (path.endsWith(QStringLiteral("/rpc/fn_my_home_summary"))) {
      body = QJsonDocument(fullSummary()).toJson(QJsonDocument::Compact);
    } else if (path.endsWith(QStringLiteral("/rpc/fn_my_home_board"))) {
      body = QJsonDocument(fullBoard()).toJson(QJsonDocument::Compact);
    } else if (path.contains(QStringLiteral("/rpc/"))) {
      status = 404;
      body = "{}";
    }
    net::HttpResponse response;
    response.status = status;
    response.headers.set("Content-Type", "application/json; charset=utf-8");
    response.finalUrl = request.url;
    response.body = net::BodyStream::fromBytes(body);
    co_return response;
  }
  void close(bool, std::function<void()> onClosed) override {
    if (onClosed) onClosed();
  }
};

bool pumpUntil(const std::function<bool()>& done, int maxTurns = 20000) {
  for (int i = 0; i < maxTurns && !done(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  return done();
}

template <class T>
void runToEnd(QCoro::Task<T> task) {
  bool finished = false;
  auto wrapper = [](QCoro::Task<T> t, bool* out) -> QCoro::Task<> {
    try {
      co_await std::move(t);
    } catch (...) {
    }
    *out = true;
  }(std::move(task), &finished);
  pumpUntil([&] { return finished; });
}

// One signed-in backend with the summary and the board in the league cache.
struct Primed {
  Primed() {
    setPrefsForTesting(&prefs);
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    SupabaseService::Options options;
    options.projectUrl = QUrl(QStringLiteral("https://bench.example.co"));
    options.publishableKey = QStringLiteral("sb_publishable_bench");
    options.http = std::make_unique<HomeTransport>();
    options.secrets = &secrets;
    runToEnd(SupabaseService::initializeWith(std::move(options)));
    runToEnd(
        SupabaseService::client().auth().signInWithPassword(QStringLiteral("rider@example.com"), QStringLiteral("pw")));
    runToEnd(LeagueCache::instance().homeSummary().task());
    runToEnd(LeagueCache::instance().homeBoard().task());
  }
  ~Primed() {
    SupabaseService::resetForTesting();
    setPlatformReduceMotionForTesting(std::nullopt);
    setPrefsForTesting(nullptr);
  }
  MemoryPrefs prefs;
  MemorySecretStore secrets;
};

Primed& primed() {
  static Primed p;
  return p;
}

// The home built, loaded from the cache, its two sections opened (or left
// closed, for the figure without these cards) and laid out.
bool buildHome(int width, bool open) {
  HomeScreen home;
  home.resize(width, 900);
  home.show();
  if (!pumpUntil([&] { return home.state() == QorScreen::State::content && !home.isLoading(); })) return false;
  QCoreApplication::sendPostedEvents();
  if (!open) return true;
  for (RlSection* section : home.findChildren<RlSection*>()) {
    const QString name = section->objectName();
    if (name == QLatin1String("home-section-team-report") || name == QLatin1String("home-section-profile"))
      if (!section->section()->isOpen()) section->section()->toggle();
  }
  QCoreApplication::sendPostedEvents();
  auto* report = home.findChild<TeamReportCard*>();
  auto* radar = home.findChild<CombinedRadarCard*>();
  if (!report || !radar) return false;
  if (!pumpUntil([&] { return !report->isLoading() && report->divisionRules() && radar->careerPanel()->isLoaded(); }))
    return false;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  benchmark::DoNotOptimize(home.sizeHint());
  return true;
}

void measureHome(benchmark::State& state, bool open) {
  primed();
  const int width = int(state.range(0));
  if (!buildHome(width, open)) {  // warm: fonts, styles, first-use tables
    state.SkipWithError("the home did not load from the cache");
    return;
  }
  for (auto _ : state) {
    if (!buildHome(width, open)) {
      state.SkipWithError("the home did not load from the cache");
      return;
    }
  }
}

void BM_BuildManagerHomeWithFullBoard(benchmark::State& state) {
  measureHome(state, true);
}
BENCHMARK(BM_BuildManagerHomeWithFullBoard)->Arg(400)->Arg(800)->Arg(1280)->Unit(benchmark::kMillisecond);

// The same page with the two sections closed: what the rider profile and the
// team report add is the difference.
void BM_BuildManagerHomeSectionsClosed(benchmark::State& state) {
  measureHome(state, false);
}
BENCHMARK(BM_BuildManagerHomeSectionsClosed)->Arg(400)->Arg(800)->Arg(1280)->Unit(benchmark::kMillisecond);

// The two cards alone, built with their values and laid out at a width.
void BM_BuildRiderProfileAndTeamReport(benchmark::State& state) {
  primed();
  const int width = int(state.range(0));
  RadarCardInputs inputs;
  inputs.loaded = true;
  inputs.hasPower = true;
  inputs.powerValues = {66, 58, 71, 69, 78, 62};
  inputs.conditionValues = {0.82, 0.76, 0.78, 0.24, 0.2};
  TeamReportState report;
  report.loading = false;
  const HomeSummary summary = HomeSummary::fromJson(fullSummary());
  report.team = summary.team;
  report.treasury = summary.treasury;
  report.table = summary.table;
  report.rules = HomeBoardModel::fromJson(fullBoard()).division;
  for (auto _ : state) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(new CombinedRadarCard(inputs));
    layout->addWidget(teamReportView(report, width < 600, [] {}));
    page.resize(width, 1600);
    page.show();
    QCoreApplication::sendPostedEvents();
    benchmark::DoNotOptimize(page.sizeHint());
  }
}
BENCHMARK(BM_BuildRiderProfileAndTeamReport)->Arg(400)->Arg(800)->Arg(1280)->Unit(benchmark::kMillisecond);

}  // namespace
