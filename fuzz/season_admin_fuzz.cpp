// Season management's records as a broken backend or a hand-edited stored
// calendar would give them. A reader may refuse (RecordFormatError); nothing
// may crash, an integer never leaves its range, a stored calendar keeps only
// real weekdays and bounded counts, and a calendar written back and read
// again writes the same from then on.

#include "app/features/season_admin/models/admin_division.h"
#include "app/features/season_admin/models/calendar_template.h"
#include "app/features/season_admin/models/season_basics.h"
#include "app/features/season_admin/models/season_movement.h"
#include "app/features/season_admin/models/season_readiness.h"
#include "app/features/season_admin/models/season_status_lines.h"
#include "app/features/season_admin/models/stage_tick_result.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/guarded_read.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace {

using namespace qor;

using fuzz::guarded;

void checkCalendar(const CalendarTemplate& t) {
  QSet<int> seen;
  // Days run from 1 to 7 without repeats: for 1, 3, 3 the second 3 is already in `seen` and the
  // check fails.
  for (int day : t.weekdays) {
    QOR_FUZZ_CHECK(day >= 1 && day <= 7);
    QOR_FUZZ_CHECK(!seen.contains(day));
    seen.insert(day);
  }
  // Both bounds are allowed, and each count is checked on its own, not their sum.
  for (const auto& entry : t.mix) QOR_FUZZ_CHECK(entry.second >= 0 && entry.second <= 20);
  (void)t.validate();
  // The comparison starts from the first written form, not from the input, because reading may
  // already have dropped or bounded values. Only the second round has to change nothing.
  const QJsonObject once = t.toJson();
  const QJsonObject twice = CalendarTemplate::fromJson(once).toJson();
  QOR_FUZZ_CHECK(twice == once);
}

// Each guarded reader has its own lambda, so a refusal by one does not keep the object from the
// next. The calls outside guarded have to accept any object, even an empty one, since an exception
// from them would leave the fuzz entry point.
void readObject(const QJsonObject& o) {
  checkCalendar(CalendarTemplate::fromJson(o));
  const LeagueClock clock = LeagueClock::fromRow(o);
  QOR_FUZZ_CHECK(clock.defaultWeekday >= 1 && clock.defaultWeekday <= 7);
  // \A and \z tie the pattern to the whole text, where $ would let a trailing newline pass.
  // "23:59" matches; "24:00" and "9:30" do not.
  static const QRegularExpression time(QStringLiteral("\\A([01][0-9]|2[0-3]):[0-5][0-9]\\z"));
  QOR_FUZZ_CHECK(time.match(clock.defaultLocalTime).hasMatch());
  (void)SeasonSetupCounts::fromAnswer(o).text();
  (void)readIntOrDefault(o.value(QStringLiteral("v")), 0);
  guarded([&] {
    const SeasonReadiness r = SeasonReadiness::fromMap(o);
    (void)readinessSummary(r);
    (void)SeasonReadinessLineText::of(r);
    for (const SeasonReadinessCheck& c : r.checks) (void)c.label();
    // The numbers are cast straight to BuilderStep, so the loop's bounds are kept by hand and do
    // not follow the enum.
    for (int step = 1; step <= 6; ++step) (void)r.stepDone(static_cast<BuilderStep>(step));
  });
  guarded([&] {
    const SeasonMovement m = SeasonMovement::fromMap(o);
    (void)m.summary();
    (void)movementFirstText(m, QStringLiteral("Season"));
  });
  guarded([&] {
    // The one season read here serves both as the season being set up and as the whole list of
    // seasons, with the clock read from the same object.
    const SeasonBasics s = SeasonBasics::fromRow(o);
    (void)s.validate();
    (void)s.toParams();
    (void)initialCalendarTemplate(s, {s}, clock);
  });
  guarded([&] { (void)AdminDivision::fromRow(o).summary(); });
  guarded([&] { (void)StageTickResult::fromJson(o).message(); });
  guarded([&] { (void)SeasonHoldResult::fromMap(o); });
  guarded([&] { (void)CalendarPreview::fromMap(o).asPlan(); });
  guarded([&] { (void)RouteOption::fromMap(o); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputScope scope;
  const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
  if (doc.isArray()) {
    // An element that is not an object becomes an empty one, so [1, "x"] runs the readers twice on
    // {}.
    for (const QJsonValue& value : doc.array()) readObject(value.toObject());
    // This reader takes the whole list at once, so one guard covers all rows and a refusal skips
    // the labels that were still to come.
    guarded([&] {
      for (const UnfinishedStage& s : UnfinishedStage::fromRows(doc.array())) (void)s.label();
    });
  } else {
    // Input that does not parse ends up here too, as an empty object.
    readObject(doc.object());
  }
  return 0;
}
