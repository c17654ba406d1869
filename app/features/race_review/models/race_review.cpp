/*
 * Turns the server's JSON answer about one team's stage into value records and words those records
 * as short display lines. RaceReview::fromResponse is the way in: it checks the two identifiers,
 * then hands nested values to the fromJson of their own types. Text that is missing or of the
 * wrong type leaves an empty optional or the member's default instead of failing the review. The
 * wording methods read only the parsed members, so they can be called in any order once parsing is
 * done.
 */
#include "app/features/race_review/models/race_review.h"

#include "app/core/utils/formatters.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/stage_title.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace qor {

namespace {

// A missing key reads as an undefined value, so missing, null and non-text all give none. An empty
// string is still a value, which is why callers that need words test for it separately.
std::optional<QString> text(const QJsonObject& o, const char* key) {
  const QJsonValue v = o.value(QLatin1String(key));
  return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

std::optional<qint64> integer(const QJsonObject& o, const char* key) {
  return readIntOrNull(o.value(QLatin1String(key)));
}

QJsonObject object(const QJsonObject& o, const char* key) {
  return o.value(QLatin1String(key)).toObject();  // anything but an object: empty
}

// Entries that are not objects are skipped, so the list can be shorter than the array. An
// exception from a rider's result is not caught here and ends the whole parse.
QList<ReviewRider> riders(const QJsonValue& list) {
  QList<ReviewRider> out;
  if (!list.isArray()) return out;
  for (const QJsonValue& v : list.toArray())
    if (v.isObject()) out.append(ReviewRider::fromJson(v));
  return out;
}

std::optional<QDateTime> instant(const QJsonObject& o, const char* key) {
  const QJsonValue v = o.value(QLatin1String(key));
  return v.isString() ? readDateTime(v) : std::nullopt;
}

// Only adds an "s", so the word must form its plural that way: 1 gives "1 phase", 0 and 3 give "0
// phases" and "3 phases".
QString plural(qint64 n, const QString& word) {
  return QString::number(n) + QStringLiteral(" ") + word + (n == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

std::optional<ReviewResult> ReviewResult::fromJson(const QJsonValue& value) {
  // A null or missing result stays none, which ReviewRider::resultLabel shows as "No result"; an
  // empty object is a result and reads "Finished".
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  ReviewResult r;
  r.finishPosition = integer(o, "finish_position");
  r.divisionPosition = integer(o, "division_position");
  r.stagePoints = integer(o, "stage_points");
  const QJsonValue counted = o.value(QLatin1String("counted"));
  // Null is how the server says "not known": it must not fail the review.
  if (counted.isBool())
    r.counted = counted.toBool();
  else if (!counted.isUndefined() && !counted.isNull())
    throw RecordFormatError(QStringLiteral("\"counted\" is not a boolean"));
  return r;
}

QString ReviewResult::label() const {
  QStringList parts;
  // The place in the division wins over the overall one: finish 12, division 2 and 45 points give
  // "2nd · 45 pts". Zero points are still shown, since the test is whether a value exists.
  if (divisionPosition)
    parts << ordinal(*divisionPosition);
  else if (finishPosition)
    parts << ordinal(*finishPosition);
  else
    parts << QStringLiteral("Finished");
  if (stagePoints) parts << QString::number(*stagePoints) + QStringLiteral(" pts");
  return parts.join(QStringLiteral(" · "));
}

ReviewRider ReviewRider::fromJson(const QJsonValue& value) {
  const QJsonObject o = value.toObject();
  ReviewRider r;
  r.riderId = text(o, "rider_id");
  // Without a text name the default "Rider" stays; an empty text replaces it.
  if (const auto name = text(o, "name")) r.name = *name;
  r.slot = integer(o, "slot");
  r.rank = integer(o, "rank");
  r.autoPicked = readStrictBool(o.value(QLatin1String("auto")));
  r.raceRole = text(o, "race_role");
  r.result = ReviewResult::fromJson(o.value(QLatin1String("result")));
  return r;
}

std::optional<QString> ReviewRider::roleLabel() const {
  // The check for empty text must come first, because the first character is written to below.
  if (!raceRole || raceRole->isEmpty()) return std::nullopt;
  QString label = *raceRole;
  label.replace(QLatin1Char('_'), QLatin1Char(' '));
  label[0] = label[0].toUpper();
  return label;
}

QString ReviewRider::resultLabel() const {
  return result ? result->label() : QStringLiteral("No result");
}

QString ReviewStage::title() const {
  return stageTitle(stageNumber, name.value_or(QString()), QStringLiteral(" · "));
}

std::optional<ReviewObjective> ReviewObjective::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  const auto objective = text(o, "objective");
  // The objective's own text is the one required field. Without it the whole objective is none,
  // and objectiveVerdict can then rest only on the debrief.
  if (!objective) return std::nullopt;
  ReviewObjective r;
  r.objective = *objective;
  r.target = text(o, "target");
  r.wantedPosition = integer(o, "wanted_position");
  r.bestPosition = integer(o, "best_position");
  r.hint = text(o, "hint");
  return r;
}

ReviewPlan ReviewPlan::fromJson(const QJsonValue& value) {
  const QJsonObject o = value.toObject();
  // The default status is "none", so an answer without a plan reads "No plan".
  ReviewPlan p;
  if (const auto status = text(o, "status")) p.status = *status;
  p.source = text(o, "source");
  p.strategy = text(o, "strategy");
  p.phases = integer(o, "phases");
  p.keyMoments = integer(o, "key_moments");
  return p;
}

QString ReviewPlan::line() const {
  // The status is tested before the source, so "none" hides even a published source.
  if (status == u"none") return QStringLiteral("No plan");
  if (source == QStringLiteral("published")) {
    QStringList parts{QStringLiteral("Published")};
    // Counts that are missing or zero are left out: 3 phases and 0 key moments give "Published · 3
    // phases".
    if (phases && *phases > 0) parts << plural(*phases, QStringLiteral("phase"));
    if (keyMoments && *keyMoments > 0) parts << plural(*keyMoments, QStringLiteral("key moment"));
    return parts.join(QStringLiteral(" · "));
  }
  if (source == QStringLiteral("draft")) return QStringLiteral("Draft only — never published");
  return QStringLiteral("Never published");
}

std::optional<Debrief> Debrief::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  // Any object gives a Debrief, even one without a known field, so having one does not mean that
  // something was written; isWritten tells the two apart.
  Debrief d;
  d.note = text(o, "note");
  d.objectiveMet = text(o, "objective_met");
  d.writtenByName = text(o, "written_by_name");
  d.updatedAt = instant(o, "updated_at");
  return d;
}

bool Debrief::isWritten() const {
  return (note && !note->isEmpty()) || objectiveMet;
}

std::optional<RaceReview> RaceReview::fromResponse(const QJsonValue& answer) {
  if (!answer.isObject()) return std::nullopt;
  const QJsonObject o = answer.toObject();
  const auto teamId = text(o, "team_id");
  const QJsonValue stageValue = o.value(QLatin1String("stage"));
  // Both identifiers are checked before a record is filled, so a review that is returned has a
  // team id and a stage id taken from the answer.
  if (!teamId || !stageValue.isObject()) return std::nullopt;
  const QJsonObject s = stageValue.toObject();
  const auto stageId = text(s, "stage_id");
  if (!stageId) return std::nullopt;
  RaceReview r;
  r.teamId = *teamId;
  if (const auto name = text(o, "team_name")) r.teamName = *name;
  r.stage.stageId = *stageId;
  r.stage.stageNumber = integer(s, "stage_number");
  r.stage.name = text(s, "name");
  r.stage.stageType = text(s, "stage_type");
  r.stage.raceDate = instant(s, "race_date");
  r.stage.divisionName = text(s, "division_name");
  r.stage.resultsIn = readStrictBool(s.value(QLatin1String("results_in")));
  // A missing line-up becomes an empty object, whose lists then read as empty, so summaryLine says
  // that no line-up was set.
  const QJsonObject lineup = object(o, "lineup");
  r.starters = riders(lineup.value(QLatin1String("starters")));
  r.reserves = riders(lineup.value(QLatin1String("reserves")));
  r.extra = riders(o.value(QLatin1String("extra")));
  const QJsonObject summary = object(o, "summary");
  r.startersFinished = integer(summary, "starters_finished").value_or(0);
  r.bestPosition = integer(summary, "best_position");
  const QJsonObject standings = object(o, "standings");
  r.standingsPosition = integer(standings, "position");
  r.standingsChange = integer(standings, "change");
  r.objective = ReviewObjective::fromJson(o.value(QLatin1String("objective")));
  r.plan = ReviewPlan::fromJson(o.value(QLatin1String("plan")));
  r.debrief = Debrief::fromJson(o.value(QLatin1String("debrief")));
  r.canEditDebrief = readStrictBool(object(o, "caps").value(QLatin1String("debrief_edit")));
  return r;
}

QString RaceReview::objectiveVerdict() const {
  // The staff's verdict outranks the server's hint. An empty optional equals none of the three
  // words, so a missing or unknown verdict falls through to the hint.
  const std::optional<QString> met = debrief ? debrief->objectiveMet : std::nullopt;
  if (met == QStringLiteral("yes")) return QStringLiteral("Met");
  if (met == QStringLiteral("partly")) return QStringLiteral("Partly met");
  if (met == QStringLiteral("no")) return QStringLiteral("Missed");
  if (!objective || !objective->hint) return QStringLiteral("Not judged yet");
  // Any hint other than "met" reads as missed. Hint "met", best position 2 and wanted position 3
  // give "Looks met · best 2nd, target top 3".
  QString out = *objective->hint == u"met" ? QStringLiteral("Looks met") : QStringLiteral("Looks missed");
  out += QStringLiteral(" · ");
  out += objective->bestPosition ? QStringLiteral("best ") + ordinal(*objective->bestPosition)
                                 : QStringLiteral("no finisher");
  if (objective->wantedPosition)
    out += *objective->wantedPosition == 1 ? QStringLiteral(", target a win")
                                           : QStringLiteral(", target top ") + QString::number(*objective->wantedPosition);
  return out;
}

QString RaceReview::summaryLine() const {
  QStringList parts;
  // The number of finishers comes from the server's summary, the total from the parsed list. 5
  // finishers among 7 starters, best position 2 and one extra rider give "5 of 7 starters finished
  // · best 2nd · 1 finisher not in the line-up".
  if (starters.isEmpty())
    parts << QStringLiteral("No line-up was set");
  else
    parts << QString::number(startersFinished) + QStringLiteral(" of ") + QString::number(starters.size()) +
                 QStringLiteral(" starters finished");
  parts << (bestPosition ? QStringLiteral("best ") + ordinal(*bestPosition) : QStringLiteral("no finisher"));
  if (!extra.isEmpty()) parts << plural(extra.size(), QStringLiteral("finisher")) + QStringLiteral(" not in the line-up");
  return parts.join(QStringLiteral(" · "));
}

std::optional<QString> RaceReview::standingsLine() const {
  if (!standingsPosition) return std::nullopt;
  QString out = QStringLiteral("Team ") + ordinal(*standingsPosition) + QStringLiteral(" in the standings");
  // A missing change adds nothing, while zero says "no change". The sign becomes a word, so -2
  // reads "down 2".
  if (standingsChange) {
    out += QStringLiteral(" · ");
    if (*standingsChange > 0)
      out += QStringLiteral("up ") + QString::number(*standingsChange);
    else if (*standingsChange < 0)
      out += QStringLiteral("down ") + QString::number(-*standingsChange);
    else
      out += QStringLiteral("no change");
  }
  return out;
}

// Works on a copy, so the review it is called on keeps its old debrief. The objective verdict of
// the copy follows the new one.
RaceReview RaceReview::withDebrief(const Debrief& saved) const {
  RaceReview copy = *this;
  copy.debrief = saved;
  return copy;
}

}  // namespace qor
