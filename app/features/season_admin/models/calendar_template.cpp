/*
 * Holds the stage calendar in memory and converts it from and to JSON. initialCalendarTemplate
 * picks a starting template, copyWith gives edited copies, validate reports the first problem, and
 * toJson writes the form that fromJson reads back. A template has two modes: with a plan set, its
 * entries decide the stages and stageCount, validate and toJson ignore the mix; without one, the
 * mix counts decide. Stored templates are read leniently with defaults, while generation answers
 * throw RecordFormatError when their shape is wrong. CalendarPreview::asPlan joins the two sides
 * by turning the rows of an answer into plan entries.
 */
#include "app/features/season_admin/models/calendar_template.h"

#include "app/core/utils/league_time.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "app/features/season_admin/models/season_readiness.h"
#include "lib/base/checked_number.h"

#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

bool present(const QJsonValue& v) {
  return !v.isUndefined() && !v.isNull();
}

// Asks for refusal instead of saturation because the callers read ids, days and laps: a number
// forced into range would name a different route or day, whereas no value simply leaves the field
// unset.
std::optional<int> wholeOf(const QJsonValue& v) {
  return jsonInteger<int>(v, OutOfRange::refuse);
}

double finiteNumber(const QJsonValue& v, double fallback) {
  return v.isDouble() && std::isfinite(v.toDouble()) ? v.toDouble() : fallback;
}

// Despite the name, a missing or null list reads as empty; only a value of another kind throws.
QJsonArray requiredList(const QJsonObject& map, const char* key) {
  const QJsonValue v = map.value(QLatin1String(key));
  if (!present(v)) return {};
  if (!v.isArray()) throw RecordFormatError(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
  return v.toArray();
}

QJsonObject requiredObject(const QJsonValue& v, const char* what) {
  if (!v.isObject()) throw RecordFormatError(QStringLiteral("%1 is not an object").arg(QLatin1String(what)));
  return v.toObject();
}

// Gives every JSON kind a readable form, so a warning that is no plain text is still shown instead
// of failing the preview. A number takes its shortest form (2.5 as "2.5"), and a list or object
// becomes compact JSON.
QString textForm(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isDouble()) return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (v.isArray()) return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
  if (v.isObject()) return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
  return QStringLiteral("null");
}

}  // namespace

// These strings are also the keys of the stored "mix" object. fromJson drops a mix key that is not
// listed here and toJson writes only listed ones, so a new type must be added here to survive a
// save, and in calendarTypeLabel to get a proper label.
const QStringList& calendarTypeKeys() {
  static const QStringList keys{QStringLiteral("flat"), QStringLiteral("hilly"), QStringLiteral("mountainous"),
                                QStringLiteral("time_trial"), QStringLiteral("team_time_trial")};
  return keys;
}

QString calendarTypeLabel(const QString& key) {
  if (key == u"flat") return QStringLiteral("Flat");
  if (key == u"hilly") return QStringLiteral("Hilly");
  if (key == u"mountainous") return QStringLiteral("Mountain");
  if (key == u"time_trial") return QStringLiteral("Time trial");
  if (key == u"team_time_trial") return QStringLiteral("Team time trial");
  return key;
}

// An unset route or lap count is left out instead of written as null.
QJsonObject PlanEntry::toJson() const {
  QJsonObject json{{QStringLiteral("type"), type}};
  if (routeId) json.insert(QStringLiteral("route_id"), *routeId);
  if (laps) json.insert(QStringLiteral("laps"), *laps);
  return json;
}

// A missing or non-text type keeps the default "flat". A text is taken as it stands, without a
// check against calendarTypeKeys.
PlanEntry PlanEntry::fromJson(const QJsonObject& json) {
  PlanEntry e;
  const QJsonValue type = json.value(QStringLiteral("type"));
  if (type.isString()) e.type = type.toString();
  e.routeId = wholeOf(json.value(QStringLiteral("route_id")));
  e.laps = wholeOf(json.value(QStringLiteral("laps")));
  return e;
}

// Flat, hilly, flat gives flat 2, hilly 1. The linear search keeps the order of first appearance,
// which a sorted map would lose.
StageMix mixOf(const QStringList& types) {
  StageMix mix;
  for (const QString& t : types) {
    auto it = std::find_if(mix.begin(), mix.end(), [&](const auto& p) { return p.first == t; });
    if (it == mix.end())
      mix.append({t, 1});
    else
      ++it->second;
  }
  return mix;
}

StageMix CalendarTemplate::defaultMix() {
  return {{QStringLiteral("flat"), 3}, {QStringLiteral("hilly"), 2}, {QStringLiteral("mountainous"), 2},
          {QStringLiteral("time_trial"), 1}};
}

// Stops at the first match, which is the full count only while the mix names each type once, as
// mixOf and fromJson build it.
int CalendarTemplate::mixCount(const QString& type) const {
  for (const auto& [key, count] : mix)
    if (key == type) return count;
  return 0;
}

// The default mix gives 3 + 2 + 2 + 1 = 8. A plan that is set but empty gives 0 and does not fall
// back to the mix.
int CalendarTemplate::stageCount() const {
  if (plan) return int(std::min<qsizetype>(plan->size(), INT_MAX));
  // Summed in 64 bits with saturation and narrowed at the end, so huge counts stop at the int
  // limit instead of wrapping round to a number that validate might accept.
  qint64 sum = 0;
  for (const auto& [key, count] : mix) sum = saturatingAdd(sum, count);
  return narrowChecked<int>(sum, OutOfRange::saturate).value_or(0);
}

QJsonObject CalendarTemplate::toJson() const {
  QJsonObject json;
  json.insert(QStringLiteral("first_race"), firstRace ? QJsonValue(leagueDateParam(*firstRace)) : QJsonValue());
  // Days and skip dates are sorted in copies, so the output does not depend on the order in which
  // they were picked ({6, 3} is written as [3, 6]) and the template itself stays unchanged.
  QList<int> days = weekdays;
  std::sort(days.begin(), days.end());
  QJsonArray dayList;
  for (int d : days) dayList.append(d);
  json.insert(QStringLiteral("weekdays"), dayList);
  json.insert(QStringLiteral("local_time"), localTime);
  // A derived value for the reader of the JSON: fromJson does not read it back but counts again
  // from the plan or mix.
  json.insert(QStringLiteral("stages"), stageCount());
  QList<QDate> skips = skipDates;
  std::sort(skips.begin(), skips.end());
  QJsonArray skipList;
  for (const QDate& d : skips) skipList.append(leagueDateParam(d));
  json.insert(QStringLiteral("skip_dates"), skipList);
  json.insert(QStringLiteral("deadline_hours"), deadlineHours);
  if (plan) {
    QJsonArray entries;
    for (const PlanEntry& e : *plan) entries.append(e.toJson());
    json.insert(QStringLiteral("plan"), entries);
  } else {
    // The text "auto" stands where a plan's list would be. fromJson accepts only a list as a plan,
    // so this reads back as no plan. The mix is written in this mode only.
    json.insert(QStringLiteral("plan"), QStringLiteral("auto"));
    QJsonObject counts;
    // Types with a count of 0 are left out, which mixCount reports as 0 again after reading.
    for (const QString& key : calendarTypeKeys())
      if (mixCount(key) > 0) counts.insert(key, mixCount(key));
    json.insert(QStringLiteral("mix"), counts);
  }
  json.insert(QStringLiteral("distance_km"), QJsonArray{distanceMin, distanceMax});
  json.insert(QStringLiteral("event_only_routes"), eventOnlyRoutes);
  return json;
}

// Does not throw for a wrong type in the fields it checks here: such a field keeps its default or
// is skipped. The result may still break the rules of validate, for example with no first race or
// an inverted distance range.
CalendarTemplate CalendarTemplate::fromJson(const QJsonObject& json) {
  CalendarTemplate t;
  t.firstRace = parseLeagueDate(json.value(QStringLiteral("first_race")).toVariant());
  const QJsonValue days = json.value(QStringLiteral("weekdays"));
  // Without a list the default Wednesday stays. With one, the default is cleared first, so [3, 9,
  // 3, 6] gives {3, 6}, and a list with no usable day leaves the weekdays empty, which validate
  // refuses.
  if (days.isArray()) {
    // A stored day outside Monday to Sunday, or one named twice, is no race day.
    t.weekdays.clear();
    for (const QJsonValue& v : days.toArray()) {
      const std::optional<int> d = wholeOf(v);
      if (d && *d >= 1 && *d <= 7 && !t.weekdays.contains(*d)) t.weekdays.append(*d);
    }
  }
  const QJsonValue time = json.value(QStringLiteral("local_time"));
  if (time.isString()) t.localTime = time.toString();
  for (const QJsonValue& v : json.value(QStringLiteral("skip_dates")).toArray())
    if (const auto d = parseLeagueDate(v.toVariant())) t.skipDates.append(*d);
  t.deadlineHours = readIntOrDefault(json.value(QStringLiteral("deadline_hours")), 24);
  const QJsonValue plan = json.value(QStringLiteral("plan"));
  if (plan.isArray()) {
    // An element that is no object is skipped, which shortens the plan and moves later stages up.
    // An empty list still gives a plan that is set, with no entries.
    QList<PlanEntry> entries;
    for (const QJsonValue& v : plan.toArray())
      if (v.isObject()) entries.append(PlanEntry::fromJson(v.toObject()));
    t.plan = entries;
  }
  const QJsonValue mix = json.value(QStringLiteral("mix"));
  if (mix.isObject()) {
    const QJsonObject counts = mix.toObject();
    // A stored count outside 0 to 20 per type is held to that range; a type
    // the generator does not know is no stage at all (it would count in the
    // total and then vanish when the calendar is written back).
    for (auto it = counts.begin(); it != counts.end(); ++it) {
      if (!calendarTypeKeys().contains(it.key())) continue;
      // A stored 35 becomes 20 and a -2 becomes 0. The entries follow the sorted keys of the JSON
      // object, not the order in which the mix was built; this matters to operator==, which
      // compares the mix as a list.
      if (const auto n = jsonInteger<int>(it.value(), OutOfRange::saturate)) t.mix.append({it.key(), std::clamp(*n, 0, 20)});
    }
  } else if (t.plan) {
    // toJson writes no mix beside a plan, so the counts are rebuilt from the plan's types. That
    // gives the mix matching values if the plan is cleared later.
    QStringList types;
    for (const PlanEntry& e : *t.plan) types.append(e.type);
    t.mix = mixOf(types);
  } else {
    t.mix = defaultMix();
  }
  const QJsonValue distance = json.value(QStringLiteral("distance_km"));
  // Both bounds are taken or neither, so a half-readable pair cannot mix a stored bound with a
  // default one. Their order is left to validate.
  if (distance.isArray() && distance.toArray().size() == 2 && distance.toArray()[0].isDouble() &&
      distance.toArray()[1].isDouble() && std::isfinite(distance.toArray()[0].toDouble()) &&
      std::isfinite(distance.toArray()[1].toDouble())) {
    t.distanceMin = distance.toArray()[0].toDouble();
    t.distanceMax = distance.toArray()[1].toDouble();
  }
  const QJsonValue eventOnly = json.value(QStringLiteral("event_only_routes"));
  t.eventOnlyRoutes = eventOnly.isBool() && eventOnly.toBool();
  return t;
}

// A change that is not given keeps the current value, so a first race can be replaced but not
// removed here.
CalendarTemplate CalendarTemplate::copyWith(const Changes& c) const {
  CalendarTemplate t = *this;
  if (c.firstRace) t.firstRace = c.firstRace;
  if (c.weekdays) t.weekdays = *c.weekdays;
  if (c.localTime) t.localTime = *c.localTime;
  if (c.skipDates) t.skipDates = *c.skipDates;
  if (c.deadlineHours) t.deadlineHours = *c.deadlineHours;
  if (c.mix) t.mix = *c.mix;
  if (c.plan) t.plan = c.plan;
  if (c.distanceMin) t.distanceMin = *c.distanceMin;
  if (c.distanceMax) t.distanceMax = *c.distanceMax;
  if (c.eventOnlyRoutes) t.eventOnlyRoutes = *c.eventOnlyRoutes;
  // Runs after the plan is assigned, so clearPlan wins when both are given. A separate flag is
  // needed because an empty optional in Changes already means "keep".
  if (c.clearPlan) t.plan.reset();
  return t;
}

// Checks run in a fixed order and stop at the first failure, so a later message appears only once
// the earlier rules hold.
std::optional<QString> CalendarTemplate::validate() const {
  if (!firstRace) return QStringLiteral("Pick the date of the first race");
  if (weekdays.isEmpty()) return QStringLiteral("Pick at least one race day");
  // Anchored, so extra text before or after the time fails. The hour may have one digit: 7:30 and
  // 07:30 both pass, 24:00 does not.
  static const QRegularExpression time(
      QRegularExpression::anchoredPattern(QStringLiteral("([01]?[0-9]|2[0-3]):[0-5][0-9]")));
  if (!time.match(localTime).hasMatch()) return QStringLiteral("The start time must be HH:MM");
  // Checked per type because the sum can hide it: flat 5 and hilly -2 total 3, which the stage
  // limit below would accept.
  if (!plan)
    for (const auto& [key, count] : mix)
      if (count < 0) return QStringLiteral("A stage count cannot be below 0");
  if (stageCount() < 1 || stageCount() > 40) return QStringLiteral("A calendar has 1\u201340 stages");
  // The negated comparisons also catch NaN, for which every comparison is false. An infinite
  // minimum needs no test of its own: only an infinite maximum could reach it, and that is
  // refused.
  if (!(distanceMin > 0) || !(distanceMax >= distanceMin) || !std::isfinite(distanceMax))
    return QStringLiteral("The distance range must be min \u2264 max");
  if (deadlineHours < 1 || deadlineHours > 336)
    return QStringLiteral("The line-up deadline must be 1\u2013336 hours before the race");
  return std::nullopt;
}

// A start on the 10th drops a skip date on the 9th and keeps one on the 10th. Without a start, the
// first race is unset and no skip date is kept.
CalendarTemplate CalendarTemplate::reusedFor(const std::optional<QDate>& start) const {
  CalendarTemplate t = *this;
  t.firstRace = start;
  t.skipDates.clear();
  if (start)
    for (const QDate& d : skipDates)
      if (d >= *start) t.skipDates.append(d);
  return t;
}

// The season's own template is used with its stored dates unshifted. Otherwise the order of the
// other seasons decides, as the first one with a template wins. The season's deadline and the
// league clock count only in the last case; a stored template brings its own.
CalendarTemplate initialCalendarTemplate(const SeasonBasics& season, const QList<SeasonBasics>& others,
                                         const LeagueClock& clock) {
  if (const auto own = season.calendarTemplate()) return CalendarTemplate::fromJson(*own);
  for (const SeasonBasics& other : others)
    if (const auto stored = other.calendarTemplate())
      return CalendarTemplate::fromJson(*stored).reusedFor(season.startDate);
  CalendarTemplate t;
  t.firstRace = season.startDate;
  t.weekdays = {clock.defaultWeekday};
  t.localTime = clock.defaultLocalTime;
  t.deadlineHours = season.deadlineHours;
  t.mix = CalendarTemplate::defaultMix();
  return t;
}

CalendarRow CalendarRow::fromMap(const QJsonObject& map) {
  CalendarRow r;
  const QJsonValue number = map.value(QStringLiteral("stage_number"));
  // "slot" is read only when "stage_number" is missing or null; a stage number of 0 does not
  // trigger it.
  r.stageNumber = readIntOrDefault(present(number) ? number : map.value(QStringLiteral("slot")), 0);
  r.name = strict::text(map, u"name", QString());
  r.stageType = strict::text(map, u"stage_type", QStringLiteral("flat"));
  r.routeId = readIntOrDefault(map.value(QStringLiteral("route_id")), 0);
  r.world = strict::text(map, u"world", QString());
  r.laps = readIntOrDefault(map.value(QStringLiteral("laps")), 1);
  r.distanceKm = finiteNumber(map.value(QStringLiteral("distance_km")), 0);
  r.elevationM = readIntOrDefault(map.value(QStringLiteral("elevation_m")), 0);
  r.raceLocal = strict::text(map, u"race_local", QString());
  r.deadlineLocal = strict::text(map, u"deadline_local", QString());
  r.localDate = parseLeagueDate(map.value(QStringLiteral("local_date")).toVariant());
  r.raceDate = parseStageInstant(map.value(QStringLiteral("race_date")).toVariant());
  const QJsonValue inRange = map.value(QStringLiteral("in_range"));
  // Only an explicit false marks a row out of range; a missing or non-boolean flag counts as in
  // range.
  r.inRange = !(inRange.isBool() && !inRange.toBool());
  r.source = strict::text(map, u"source", QStringLiteral("auto"));
  return r;
}

ReplaceBlocker ReplaceBlocker::fromMap(const QJsonObject& map) {
  ReplaceBlocker b;
  b.stageNumber = readIntOrDefault(map.value(QStringLiteral("stage_number")), 0);
  b.name = strict::text(map, u"name", QString());
  b.detail = strict::text(map, u"detail", QString());
  return b;
}

// All or nothing: one malformed stage or blocker throws, and no partial preview is returned.
CalendarPreview CalendarPreview::fromMap(const QJsonObject& map) {
  CalendarPreview p;
  const QJsonValue dry = map.value(QStringLiteral("dry_run"));
  // Only an explicit false makes this a real run, so an answer without the flag is not taken for a
  // calendar that was written.
  p.dryRun = !(dry.isBool() && !dry.toBool());
  for (const QJsonValue& v : requiredList(map, "stages")) p.rows.append(CalendarRow::fromMap(requiredObject(v, "a stage")));
  for (const QJsonValue& v : requiredList(map, "warnings")) p.warnings.append(textForm(v));
  p.replaced = readIntOrDefault(map.value(QStringLiteral("replaced")), 0);
  for (const QJsonValue& v : requiredList(map, "replace_blockers"))
    p.blockers.append(ReplaceBlocker::fromMap(requiredObject(v, "a replace blocker")));
  p.timezone = strict::text(map, u"timezone", QStringLiteral("Europe/Copenhagen"));
  return p;
}

// Pins each stage to the type, route and laps of its row. Names, dates and distances are not
// carried over, as a plan entry has no place for them.
QList<PlanEntry> CalendarPreview::asPlan() const {
  QList<PlanEntry> out;
  for (const CalendarRow& r : rows) out.append(PlanEntry{r.stageType, r.routeId, r.laps});
  return out;
}

RouteOption RouteOption::fromMap(const QJsonObject& map) {
  RouteOption r;
  r.routeId = readIntOrDefault(map.value(QStringLiteral("route_id")), 0);
  r.world = strict::text(map, u"world", QString());
  r.name = strict::text(map, u"name", QString());
  r.laps = readIntOrDefault(map.value(QStringLiteral("laps")), 1);
  r.totalKm = finiteNumber(map.value(QStringLiteral("total_km")), 0);
  const QJsonValue inRange = map.value(QStringLiteral("in_range"));
  r.inRange = !(inRange.isBool() && !inRange.toBool());
  // The opposite default to in_range: lap and event_only need an explicit true.
  r.lap = map.value(QStringLiteral("lap")).isBool() && map.value(QStringLiteral("lap")).toBool();
  r.eventOnly = map.value(QStringLiteral("event_only")).isBool() && map.value(QStringLiteral("event_only")).toBool();
  r.elevationM = readIntOrDefault(map.value(QStringLiteral("elevation_m")), 0);
  return r;
}

}  // namespace qor
