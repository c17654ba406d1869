// The season builder over a canned operation table: the page on one season
// that is half built, and its readiness panel (an answer, a failed read,
// none yet) beside the number steppers of its steps.
#include "tools/gallery/gallery_registry.h"

#include "app/features/season_admin/season_admin_api.h"
#include "app/features/season_admin/views/readiness_panel.h"
#include "app/features/season_admin/views/season_builder_screen.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonDocument>
#include <QWidget>

namespace qor::gallery {
namespace {

// Feeds the season builder with fixed answers, so its page and panels can be drawn without a
// league behind them. The readiness below serves both pictures: the screen gets it through a
// coroutine in its api, the panels take it directly. The season, its readiness and the clock are
// each answered by a small coroutine that awaits nothing.
SeasonReadiness halfBuilt() {
  // Goes through JSON and fromMap, so the keys must be the ones fromMap reads. Text that fails to
  // parse gives an empty object without any error, so a typo here shows up only in the picture.
  return SeasonReadiness::fromMap(QJsonDocument::fromJson(R"({"ready":false,"can_open":false,"status":"registration",
    "checks":[{"key":"basics","ok":true,"level":"error","detail":"Name, dates and league time set","step":1},
              {"key":"divisions","ok":true,"level":"error","detail":"2 divisions","step":2},
              {"key":"setup","ok":false,"level":"error","detail":"Set up season has not run","step":3},
              {"key":"stages","ok":false,"level":"error","detail":"No stages yet","step":4},
              {"key":"stage_warnings","ok":false,"level":"warning","detail":"2 stages without a Zwift event","step":5},
              {"key":"published","ok":false,"level":"error","detail":"Nothing published yet","step":6}]})")
                                      .object());
}

// The id has to stay the same as the one screen() opens, "s6". The dates are fixed, so they do not
// move with the clock.
SeasonBasics demoSeason() {
  SeasonBasics s;
  s.id = QStringLiteral("s6");
  s.name = QStringLiteral("Season 6");
  s.startDate = QDate(2027, 3, 1);
  s.endDate = QDate(2027, 6, 30);
  s.timezone = QStringLiteral("Europe/London");
  return s;
}

QCoro::Task<QList<SeasonBasics>> cannedSeasons() {
  co_return QList<SeasonBasics>{demoSeason()};
}
// Ignores the id and returns the one demo season, as cannedReadiness does with its checks.
QCoro::Task<SeasonBasics> cannedSeason(QString) {
  co_return demoSeason();
}
QCoro::Task<SeasonReadiness> cannedReadiness(QString) {
  co_return halfBuilt();
}
QCoro::Task<LeagueClock> cannedClock() {
  co_return LeagueClock{};
}

// Fills in four operations and leaves the rest of the api at its defaults. The screen opens at the
// basics step.
QWidget* screen() {
  SeasonBuilderApi api;
  api.seasonsWithConfig = [] { return cannedSeasons(); };
  // The lambda only forwards to a named coroutine that takes the id by value, so no coroutine
  // frame depends on the lambda object.
  api.seasonBasics = [](QString id) { return cannedSeason(std::move(id)); };
  api.seasonReadiness = [](QString id) { return cannedReadiness(std::move(id)); };
  api.leagueClock = [] { return cannedClock(); };
  SeasonBuilderOptions options;
  options.api = api;
  return new SeasonBuilderScreen(QStringLiteral("s6"), BuilderStep::basics, options);
}

QWidget* panels() {
  using namespace ui;
  auto* page = new QWidget;
  // Jumping to a step has no meaning without the screen, so the panels get a callback that does
  // nothing.
  const auto nowhere = [](BuilderStep) {};
  // The panels show an answer, an error text, and neither. Of the steppers, the deadline one
  // starts at its upper limit: 336 hours, which is 14 days.
  Column{padding(16),
         gap(16),
         new ReadinessPanel(halfBuilt(), std::nullopt, nowhere),
         new ReadinessPanel(std::nullopt, QStringLiteral("Could not reach the league. Try again."), nowhere),
         new ReadinessPanel(std::nullopt, std::nullopt, nowhere),
         new BuilderStepper(QStringLiteral("Line-up size"), 8, 1, 20, [](int) {}),
         new BuilderStepper(QStringLiteral("Line-up deadline"), 336, 1, 336, [](int) {}, 1, QStringLiteral(" h")),
         new BuilderStepper(QStringLiteral("Reserves"), 2, 0, 10, {}),
         Stretch{}}
      .into(page);
  return page;
}

const GalleryRegistration builderScreen{QStringLiteral("season-builder"), screen, 900};
const GalleryRegistration builderPanels{QStringLiteral("season-builder-readiness"), panels};

}  // namespace
}  // namespace qor::gallery
