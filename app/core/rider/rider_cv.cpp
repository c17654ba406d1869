/*
 * Parses a rider's CV, one large JSON answer, into typed records and supplies the labels and
 * figures shown from them. RiderCv::fromJson drives the work and hands each section to its own
 * reader, built on the small helpers at the top. A record without its identifying value is dropped
 * and an unreadable optional value is left unset, so damage in one place does not lose the whole
 * CV. Only an answer without a rider id gives no CV at all. The load call at the end fetches the
 * answer and passes it through this reader.
 */
#include "app/core/rider/rider_cv.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/json_readers.h"

#include <QHash>
#include <QJsonArray>

#include <cmath>
#include <limits>

namespace qor {

namespace {

// A whole number from outside (a number truncated toward zero, or a plain
// integer text) of at least `least`; none outside that or the int range. The
// CV's counts, places and amounts are summed and printed, so a value such as
// -2 races or 1e15 wins never reaches them.
std::optional<qint64> wholeFrom(const QJsonValue& value, qint64 least) {
  // Reading as int with refusal, rather than clamping, makes an oversized number count as
  // unreadable. The result is widened to qint64, which leaves room for adding many such values.
  const std::optional<int> n = jsonIntegerOrText<int>(value, OutOfRange::refuse);
  if (!n || *n < least) return std::nullopt;
  return *n;
}

// A count: 0 for anything that is not a count.
qint64 count(const QJsonValue& value) {
  return wholeFrom(value, 0).value_or(0);
}

// A place in a field (1st, 2nd, ...) or a stage number.
std::optional<qint64> rank(const QJsonValue& value) {
  // Places start at 1, so a 0 sent for "not placed" becomes none instead of a rank.
  return wholeFrom(value, 1);
}

// The highest vELO rating read: far above any rider's, below what the chart
// and the rounded labels can hold.
constexpr double kMaxVelo = 10000;

// A vELO rating: a finite number from 0 up to kMaxVelo; none otherwise.
std::optional<double> veloFrom(const QJsonValue& value) {
  const std::optional<double> velo = readDouble(value);
  // The range test is written as a negated "inside" check so that NaN is refused too: each
  // comparison with NaN is false, and the negation turns that into a rejection.
  if (!velo || !(*velo >= 0 && *velo <= kMaxVelo)) return std::nullopt;
  return velo;
}

// An average place: a finite number from 1 up to the int range; none otherwise.
std::optional<double> averagePlace(const QJsonValue& value) {
  const std::optional<double> avg = readDouble(value);
  // NaN is refused by the same negated form as in veloFrom. Fractions are kept, so an average of
  // 2.5 stays 2.5.
  if (!avg || !(*avg >= 1 && *avg <= double(std::numeric_limits<int>::max()))) return std::nullopt;
  return avg;
}

// The objects of an array in order; anything else is no list.
QList<QJsonObject> objectsOf(const QJsonValue& value) {
  QList<QJsonObject> out;
  if (!value.isArray()) return out;
  for (const QJsonValue& v : value.toArray())
    if (v.isObject()) out.append(v.toObject());
  return out;
}

// The entries that are texts, untrimmed.
QStringList textsOf(const QJsonValue& value) {
  QStringList out;
  if (!value.isArray()) return out;
  for (const QJsonValue& v : value.toArray())
    if (v.isString()) out << v.toString();
  return out;
}

// Entries whose reader returns none are left out and the others keep their order: three entries of
// which one lacks its key give two records.
template <class Record>
QList<Record> recordsOf(const QJsonValue& value) {
  QList<Record> out;
  for (const QJsonObject& o : objectsOf(value))
    if (std::optional<Record> r = Record::fromJson(o)) out.append(std::move(*r));
  return out;
}

// "first_team" → "First team": spaces for underscores, trimmed, a capital
// first letter; empty for a key of underscores alone.
QString spacedWords(const QString& key) {
  QString text = key;
  text.replace(QLatin1Char('_'), QLatin1Char(' '));
  text = text.trimmed();
  // Only the first letter changes, so capitals later in the key survive. The check for emptiness
  // guards the access to text[0].
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

}  // namespace

// Anything but an object leaves the flags as a new CvViewer has them.
CvViewer CvViewer::fromJson(const QJsonValue& value) {
  CvViewer v;
  if (!value.isObject()) return v;
  const QJsonObject o = value.toObject();
  v.self = readStrictBool(o.value("self"));
  v.staff = readStrictBool(o.value("staff"));
  v.admin = readStrictBool(o.value("admin"));
  return v;
}

// The keys are parameters because stints and contracts hold their team's fields flat among their
// own, under names such as "team_name" and "club_name". A name is required; id, tag, logo and card
// design may be missing.
std::optional<CvTeam> CvTeam::fromJson(const QJsonValue& value, const QString& idKey, const QString& nameKey,
                                       const QString& tagKey) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  std::optional<QString> name = readTrimmedString(o.value(nameKey));
  if (!name) return std::nullopt;
  CvTeam t;
  t.id = readTrimmedString(o.value(idKey));
  t.name = *name;
  t.tag = readTrimmedString(o.value(tagKey));
  if (o.value("card_design").isObject()) t.cardDesign = o.value("card_design").toObject();
  t.logoUrl = readTrimmedString(o.value("logo_url"));
  return t;
}

CvProfile CvProfile::fromJson(const QJsonValue& value) {
  CvProfile p;
  if (!value.isObject()) return p;
  const QJsonObject o = value.toObject();
  if (std::optional<QString> name = readTrimmedString(o.value("display_name"))) p.displayName = *name;
  p.avatarUrl = readTrimmedString(o.value("avatar_url"));
  p.location = readTrimmedString(o.value("location"));
  p.specialty = readTrimmedString(o.value("specialty"));
  p.riderSince = readLocalDateTime(o.value("rider_since"));
  // The default key names apply here, since the profile's team is an object of its own. An unnamed
  // team becomes none, but the profile stays.
  p.team = CvTeam::fromJson(o.value("team"));
  return p;
}

// The role is the one required value. Either date may be none, so a reader of the record has to
// allow for open periods.
std::optional<CvRole> CvRole::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  std::optional<QString> role = readTrimmedString(o.value("role"));
  if (!role) return std::nullopt;
  return CvRole{*role, readLocalDateTime(o.value("from_at")), readLocalDateTime(o.value("to_at"))};
}

QString CvRole::label() const {
  static const QHash<QString, QString> labels{{QStringLiteral("manager"), QStringLiteral("Manager")},
                                              {QStringLiteral("deputy_manager"), QStringLiteral("Deputy manager")},
                                              {QStringLiteral("directeur_sportif"), QStringLiteral("Directeur sportif")},
                                              {QStringLiteral("coach"), QStringLiteral("Coach")},
                                              {QStringLiteral("captain"), QStringLiteral("Captain")},
                                              {QStringLiteral("vice_captain"), QStringLiteral("Vice-captain")}};
  // The lookup needs the exact key. Roles outside the table still get a readable text:
  // "team_doctor" becomes "Team doctor".
  if (const auto it = labels.constFind(role); it != labels.constEnd()) return *it;
  return spacedWords(role);
}

// The same object is read twice, first for the team's fields and then for the stint's own; a stint
// without a team name is dropped.
std::optional<CvStint> CvStint::fromJson(const QJsonValue& value) {
  std::optional<CvTeam> team =
      CvTeam::fromJson(value, QStringLiteral("team_id"), QStringLiteral("team_name"), QStringLiteral("team_tag"));
  if (!team) return std::nullopt;
  // The value is known to be an object by now, because CvTeam::fromJson gives none for anything
  // else.
  const QJsonObject o = value.toObject();
  CvStint s;
  s.team = std::move(*team);
  s.joinedAt = readLocalDateTime(o.value("joined_at"));
  s.leftAt = readLocalDateTime(o.value("left_at"));
  if (std::optional<QString> reason = readTrimmedString(o.value("reason"))) s.reason = *reason;
  s.current = readStrictBool(o.value("current"));
  s.seasons = textsOf(o.value("seasons"));
  s.roles = recordsOf<CvRole>(o.value("roles"));
  s.raceRole = readTrimmedString(o.value("race_role"));
  return s;
}

// `current` decides before the reason does, so a running stint has no end label even when a reason
// came with it. For an ended one, an empty reason or "active" gives "Left", and "contract_ended"
// gives "Contract ended".
std::optional<QString> CvStint::endLabel() const {
  if (current) return std::nullopt;
  if (reason.isEmpty() || reason == u"active") return QStringLiteral("Left");
  return spacedWords(reason);
}

// A milestone needs its key, since the label is made from it; the date may be missing.
std::optional<CvMilestone> CvMilestone::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  std::optional<QString> key = readTrimmedString(o.value("key"));
  if (!key) return std::nullopt;
  return CvMilestone{*key, readLocalDateTime(o.value("achieved_at"))};
}

QString CvMilestone::label() const {
  static const QHash<QString, QString> labels{
      {QStringLiteral("first_team_join"), QStringLiteral("First team")},
      {QStringLiteral("first_race_completed"), QStringLiteral("First race")},
      {QStringLiteral("ten_races_completed"), QStringLiteral("10 races")},
      {QStringLiteral("first_contract_signed"), QStringLiteral("First contract")},
      {QStringLiteral("first_podium"), QStringLiteral("First podium")},
      {QStringLiteral("first_stage_win"), QStringLiteral("First stage win")},
      {QStringLiteral("first_jersey_lead"), QStringLiteral("First jersey lead")},
      {QStringLiteral("first_renewal"), QStringLiteral("First renewal")},
      {QStringLiteral("first_promotion"), QStringLiteral("Moved up a division")}};
  // Known keys take their fixed wording, so "ten_races_completed" reads "10 races" instead of "Ten
  // races completed".
  if (const auto it = labels.constFind(key); it != labels.constEnd()) return *it;
  const QString text = spacedWords(key);
  // A key of underscores alone would be a blank chip.
  return text.isEmpty() ? QStringLiteral("Milestone") : text;
}

// Each total falls back to 0 on its own, so one unreadable count does not spoil the others.
CvTotals CvTotals::fromJson(const QJsonValue& value) {
  CvTotals t;
  if (!value.isObject()) return t;
  const QJsonObject o = value.toObject();
  t.stages = count(o.value("stages"));
  t.wins = count(o.value("wins"));
  t.podiums = count(o.value("podiums"));
  t.jerseyDays = count(o.value("jersey_days"));
  t.zrlRaces = count(o.value("zrl_races"));
  return t;
}

// A result without a stage id is dropped. All other values are optional, and a result with no
// place or date is still listed.
std::optional<CvStageResult> CvStageResult::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  std::optional<QString> id = readTrimmedString(o.value("stage_id"));
  if (!id) return std::nullopt;
  CvStageResult r;
  r.stageId = *id;
  r.stageNumber = rank(o.value("stage_number"));
  r.name = readTrimmedString(o.value("name"));
  r.raceDate = readLocalDateTime(o.value("race_date"));
  r.division = readTrimmedString(o.value("division"));
  r.divisionPosition = rank(o.value("division_position"));
  r.finishPosition = rank(o.value("finish_position"));
  // Zero points are a valid score and differ from none, which means that the answer held no usable
  // number.
  r.points = wholeFrom(o.value("points"), 0);
  r.jerseys = textsOf(o.value("jerseys"));
  r.teamTag = readTrimmedString(o.value("team_tag"));
  return r;
}

// Unlike the list records, a season has no required value: an unreadable one comes back as a new
// CvSeason. Its totals are read from the answer and not added up from `results`, so the two need
// not agree.
CvSeason CvSeason::fromJson(const QJsonValue& value) {
  CvSeason s;
  if (!value.isObject()) return s;
  const QJsonObject o = value.toObject();
  if (std::optional<QString> name = readTrimmedString(o.value("name"))) s.name = *name;
  s.stagesRaced = count(o.value("stages_raced"));
  s.avgDivisionPosition = averagePlace(o.value("avg_division_position"));
  s.points = count(o.value("points"));
  s.wins = count(o.value("wins"));
  s.podiums = count(o.value("podiums"));
  s.results = recordsOf<CvStageResult>(o.value("results"));
  return s;
}

// A point without a time is dropped. An unusable vELO only leaves that rating unset, so the point
// still carries its categories.
std::optional<CvRatingPoint> CvRatingPoint::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  std::optional<QDateTime> at = readLocalDateTime(o.value("at"));
  if (!at) return std::nullopt;
  return CvRatingPoint{*at, readTrimmedString(o.value("zp_category")), veloFrom(o.value("velo")),
                       readTrimmedString(o.value("velo_category"))};
}

// The day is required, while either load figure may be none; code that subtracts one from the
// other has to check both.
std::optional<CvTrainingDay> CvTrainingDay::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  std::optional<QDateTime> day = readLocalDateTime(o.value("day"));
  if (!day) return std::nullopt;
  return CvTrainingDay{*day, readDouble(o.value("ctl")), readDouble(o.value("atl"))};
}

// None means that the answer had no training object, whereas an object without usable days gives a
// record with an empty list.
std::optional<CvTraining> CvTraining::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  CvTraining t;
  t.days = recordsOf<CvTrainingDay>(o.value("days"));
  t.sessions28d = count(o.value("sessions_28d"));
  return t;
}

// The 28 days count as four weeks, and the scaling by 10 around llround keeps one decimal. 11
// sessions give 2.75, then 27.5, which rounds away from zero to 28 and so to 2.8.
double CvTraining::perWeek() const {
  return double(std::llround(double(sessions28d) / 4.0 * 10.0)) / 10.0;
}

// A contract needs both a club name and a status; lacking either, it is dropped from the list.
std::optional<CvContract> CvContract::fromJson(const QJsonValue& value) {
  std::optional<CvTeam> club =
      CvTeam::fromJson(value, QStringLiteral("club_id"), QStringLiteral("club_name"), QStringLiteral("club_tag"));
  if (!club) return std::nullopt;
  const QJsonObject o = value.toObject();
  std::optional<QString> status = readTrimmedString(o.value("status"));
  if (!status) return std::nullopt;
  CvContract c;
  c.club = std::move(*club);
  c.status = *status;
  c.signedAt = readLocalDateTime(o.value("signed_at"));
  c.endedAt = readLocalDateTime(o.value("ended_at"));
  // These stay unset when unreadable instead of becoming 0, so an unknown salary is not shown as a
  // salary of nothing.
  c.seasonsTotal = wholeFrom(o.value("seasons_total"), 0);
  c.salary = wholeFrom(o.value("salary"), 0);
  return c;
}

// The rider id is checked before any section is read, because nothing else in the answer ties the
// CV to a rider. Missing sections do not fail the CV.
std::optional<RiderCv> RiderCv::fromJson(const QJsonValue& answer) {
  if (!answer.isObject()) return std::nullopt;
  const QJsonObject o = answer.toObject();
  std::optional<QString> riderId = readTrimmedString(o.value("rider_id"));
  if (!riderId) return std::nullopt;
  RiderCv cv;
  cv.riderId = *riderId;
  cv.viewer = CvViewer::fromJson(o.value("viewer"));
  cv.profile = CvProfile::fromJson(o.value("profile"));
  if (o.value("zwift").isObject()) cv.zwift = o.value("zwift").toObject();
  cv.timeline = recordsOf<CvStint>(o.value("timeline"));
  for (const QJsonObject& t : objectsOf(o.value("trophies"))) {
    // A trophy needs a text id, as the won ones are looked up by it. Entries with a role other
    // than "winner" stay in `trophies` but add nothing to `wonTrophyIds`.
    if (!t.value("id").isString()) continue;
    if (t.value("role") == QJsonValue(QStringLiteral("winner"))) cv.wonTrophyIds.insert(t.value("id").toString());
    cv.trophies.append(t);
  }
  cv.milestones = recordsOf<CvMilestone>(o.value("milestones"));
  cv.totals = CvTotals::fromJson(o.value("totals"));
  cv.totalStages = cv.totals.stages;
  // toArray gives an empty array for any other type, so a missing league adds no seasons. Each
  // element adds one, even an element that is not an object.
  for (const QJsonValue& s : o.value("league").toArray()) cv.league.append(CvSeason::fromJson(s));
  // The check on the type keeps two cases apart: an empty array assigns an empty list, while a
  // missing or wrong value leaves the member untouched. The rating below follows the same rule.
  if (o.value("zrl").isArray()) cv.zrl = objectsOf(o.value("zrl"));
  if (o.value("rating").isArray()) cv.rating = recordsOf<CvRatingPoint>(o.value("rating"));
  cv.training = CvTraining::fromJson(o.value("training"));
  // fromMap fills gaps with 50 and marks them as estimated, so even an empty object yields a full
  // set of ratings. Only a value that is not an object leaves the capacities untouched.
  if (o.value("capacities").isObject()) cv.capacities = RiderAttributes::fromMap(o.value("capacities").toObject());
  cv.contracts = recordsOf<CvContract>(o.value("contracts"));
  return cv;
}

// The id is copied into the coroutine, so the caller's text need not outlive the wait. Nothing is
// caught here: an exception from the call reaches whoever awaits the task, and none is returned
// only for an answer that cannot be read as a CV.
QCoro::Task<std::optional<RiderCv>> SupabaseRiderCvApi::load(QString riderId) {
  QJsonObject args;
  args.insert(QStringLiteral("p_rider"), riderId);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_rider_cv"), args);
  // An answer that names no rider is no CV: it is never taken for the asked one's.
  co_return RiderCv::fromJson(answer);
}

}  // namespace qor
