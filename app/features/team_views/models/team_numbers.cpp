/*
 * Reads a team's season numbers from JSON and words them for display. TeamNumbers::fromJson passes
 * each part to that part's own reader; an unusable list entry is skipped without failing the rest.
 * Counts fall back to 0, while places and averages stay empty, so the label functions can show a
 * dash instead of a false zero.
 */
#include "app/features/team_views/models/team_numbers.h"

#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace qor {

namespace {

// These four keep the readers below to one short call per field. The typed ones return an
// optional, which leaves it to each caller to pick a default or to keep "none".
QJsonValue at(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)); }
std::optional<qint64> whole(const QJsonObject& o, const char* key) { return readIntTruncating(at(o, key)); }
std::optional<QString> text(const QJsonObject& o, const char* key) { return readNonBlankString(at(o, key)); }
std::optional<double> real(const QJsonObject& o, const char* key) { return readDouble(at(o, key)); }

}  // namespace

std::optional<SeasonRef> SeasonRef::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  const std::optional<QString> id = text(*o, "season_id");
  // A season without an id is dropped, but one without a name is kept under a stock name.
  if (!id) return std::nullopt;
  return SeasonRef{*id, text(*o, "name").value_or(QStringLiteral("Season"))};
}

NumbersSummary NumbersSummary::fromJson(const QJsonValue& value) {
  const QJsonObject o = readStringMap(value).value_or(QJsonObject());
  NumbersSummary s;
  s.stagesRaced = whole(o, "stages_raced").value_or(0);
  s.points = whole(o, "points");
  s.position = whole(o, "position");
  s.divisionName = text(o, "division_name");
  s.avgPoints = real(o, "avg_points");
  s.avgRank = real(o, "avg_rank");
  s.bestRank = whole(o, "best_rank");
  s.wins = whole(o, "wins").value_or(0);
  s.podiums = whole(o, "podiums").value_or(0);
  s.ridersUsed = whole(o, "riders_used").value_or(0);
  return s;
}

std::optional<NumbersStage> NumbersStage::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  const std::optional<QString> id = text(*o, "stage_id");
  // The id is required here; the stage's other fields may all be missing.
  if (!id) return std::nullopt;
  NumbersStage s;
  s.stageId = *id;
  s.stageNumber = whole(*o, "stage_number").value_or(0);
  s.name = text(*o, "name");
  s.teamScore = whole(*o, "team_score").value_or(0);
  s.stageRank = whole(*o, "stage_rank");
  s.teamsRanked = whole(*o, "teams_ranked");
  s.position = whole(*o, "position");
  s.positionChange = whole(*o, "position_change");
  return s;
}

QString NumbersStage::label() const {
  QString out = QStringLiteral("Stage ") + QString::number(stageNumber);
  if (name) out += QStringLiteral(" · ") + *name;
  return out;
}

// Unlike a stage, a rider without an id is kept, with riderId empty, so code that needs the id
// must test it.
std::optional<NumbersRider> NumbersRider::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  NumbersRider r;
  r.riderId = text(*o, "rider_id");
  r.name = text(*o, "name").value_or(QStringLiteral("Rider"));
  r.races = whole(*o, "races").value_or(0);
  r.points = whole(*o, "points").value_or(0);
  r.avgPosition = real(*o, "avg_position");
  r.bestPosition = whole(*o, "best_position");
  return r;
}

std::optional<TeamNumbers> TeamNumbers::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  TeamNumbers n;
  n.teamId = text(*o, "team_id").value_or(QString());
  n.teamName = text(*o, "team_name");
  n.season = SeasonRef::fromJson(at(*o, "season"));
  // toArray gives an empty array for a missing or wrongly typed value, so the loop then simply
  // does not run. Entries that can be read keep their order.
  for (const QJsonValue& v : at(*o, "seasons").toArray())
    if (std::optional<SeasonRef> s = SeasonRef::fromJson(v)) n.seasons.append(*s);
  n.summary = NumbersSummary::fromJson(at(*o, "summary"));
  for (const QJsonValue& v : at(*o, "stages").toArray())
    if (std::optional<NumbersStage> s = NumbersStage::fromJson(v)) n.stages.append(*s);
  for (const QJsonValue& v : at(*o, "riders").toArray())
    if (std::optional<NumbersRider> r = NumbersRider::fromJson(v)) n.riders.append(*r);
  return n;
}

QString placeLabel(std::optional<qint64> place) {
  if (!place) return QStringLiteral("—");
  const qint64 n = *place;
  // In C++ the remainder takes the sign of the number, so it is shifted into 0 to 99: -1 gives -1,
  // then 99. The last digit below is treated the same way.
  const qint64 hundred = ((n % 100) + 100) % 100;
  const qint64 ten = ((n % 10) + 10) % 10;
  const char* suffix = "th";
  // 11, 12 and 13 keep "th" in every hundred: 112 leaves 12 and gives "112th", while 22 leaves 22,
  // ends in 2 and gives "22nd".
  if (hundred < 11 || hundred > 13) suffix = ten == 1 ? "st" : ten == 2 ? "nd" : ten == 3 ? "rd" : "th";
  return QString::number(n) + QLatin1String(suffix);
}

QString numbersStageLine(const NumbersStage& stage) {
  QString line = placeLabel(stage.stageRank);
  if (stage.teamsRanked) line += QStringLiteral(" of ") + QString::number(*stage.teamsRanked);
  line += QStringLiteral(" on the stage · standings ") + placeLabel(stage.position);
  // No bracket for a missing or zero change. The arrow carries the sign, so -3 is written as
  // "(↓3)".
  if (stage.positionChange && *stage.positionChange != 0) {
    const qint64 change = *stage.positionChange;
    line += change > 0 ? QStringLiteral(" (↑") + QString::number(change) + QLatin1Char(')')
                       : QStringLiteral(" (↓") + QString::number(-change) + QLatin1Char(')');
  }
  return line;
}

QString oneDecimal(std::optional<double> value) {
  // NaN and infinity get the dash as well.
  if (!value || !std::isfinite(*value)) return QStringLiteral("—");
  QString out = QString::number(*value, 'f', 1);
  // A small negative value such as -0.04 rounds to "-0.0"; the sign is removed.
  if (out == u"-0.0") out = QStringLiteral("0.0");
  return out;
}

}  // namespace qor
