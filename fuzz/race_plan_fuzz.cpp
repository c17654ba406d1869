// Race plans, stage plan views, the briefing's facts and the race desk as a
// hostile teammate or a broken backend would send them. A reader may refuse
// (RecordFormatError); nothing may crash or hang, the plan's texts go through
// the light mark-up parser, a plan written back and read again reads the
// same from then on, and an event link the briefing offers is Zwift's own.

#include "app/core/utils/record_format_error.h"
#include "app/features/race_plan/models/briefing_facts.h"
#include "app/features/race_plan/models/coach_view.h"
#include "app/features/race_plan/models/race_desk.h"
#include "app/features/race_plan/models/race_plan.h"
#include "app/features/race_plan/models/stage_plan_view.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/guarded_read.h"
#include "fuzz/markup_check.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

using namespace qor;

using fuzz::guarded;

void checkPlan(const RacePlan& plan) {
  if (plan.strategy) fuzz::checkMarkup(*plan.strategy);
  if (plan.notes) fuzz::checkMarkup(*plan.notes);
  for (const PlanPhase& phase : plan.phases)
    if (phase.note) fuzz::checkMarkup(*phase.note);
  for (const KeyMoment& moment : plan.keyMoments) fuzz::checkMarkup(moment.description);
  // What the editor saves reads back as itself after one round.
  const std::optional<RacePlan> once = RacePlan::fromJson(plan.toJson());
  QOR_FUZZ_CHECK(once.has_value());
  const std::optional<RacePlan> twice = RacePlan::fromJson(once->toJson());
  QOR_FUZZ_CHECK(twice.has_value());
  QOR_FUZZ_CHECK(twice->fingerprint() == once->fingerprint());
}

void checkDivision(const FactsDivision& division) {
  if (const std::optional<QUrl> url = division.zwiftEventUri()) {
    QOR_FUZZ_CHECK(url->scheme() == u"https");
    QOR_FUZZ_CHECK(url->userInfo().isEmpty());
    const QString host = url->host().toLower();
    QOR_FUZZ_CHECK(host == u"zwift.com" || host.endsWith(u".zwift.com"));
  }
  if (const std::optional<QUrl> url = division.zwiftPowerUri()) {
    static const QRegularExpression digits(QStringLiteral("\\A[0-9]+\\z"));
    QOR_FUZZ_CHECK(digits.match(QUrlQuery(*url).queryItemValue(QStringLiteral("zid"))).hasMatch());
  }
}

void readValue(const QJsonValue& value) {
  guarded([&] {
    if (const std::optional<RacePlan> plan = RacePlan::fromJson(value)) checkPlan(*plan);
  });
  guarded([&] {
    if (const std::optional<StagePlanView> view = StagePlanView::fromJson(value)) {
      if (view->draft) checkPlan(*view->draft);
      if (view->published) checkPlan(*view->published);
    }
  });
  guarded([&] {
    if (const std::optional<BriefingFacts> facts = BriefingFacts::fromJson(value))
      for (const FactsDivision& division : facts->divisions) checkDivision(division);
  });
  guarded([&] { (void)RaceDesk::fromJson(value); });
  guarded([&] { (void)DeskAvailability::fromJson(value); });
  guarded([&] { (void)TeamCoachView::fromJson(value); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputScope scope;
  const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
  if (doc.isArray()) {
    readValue(doc.array());
    for (const QJsonValue& value : doc.array()) readValue(value);
  } else {
    readValue(doc.object());
  }
  return 0;
}
