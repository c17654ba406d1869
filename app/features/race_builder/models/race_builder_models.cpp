/*
 * Turns backend JSON into the race builder's records, checks a stage draft before it is saved, and
 * words the messages for Zwift event input and result uploads. The fromMap functions read their
 * fields through the strict helpers and the racebuilder functions at the top, and a stage reads
 * its division mappings through StageMapping. validateDraft and parseZwiftEventInput share the
 * same digit and link checks, so both accept the same ids and links.
 */
#include "app/features/race_builder/models/race_builder_models.h"

#include "app/core/utils/graphemes.h"
#include "app/core/utils/league_time.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/base/checked_number.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace qor {

namespace racebuilder {

// A missing key and a null both count as an empty list; another type throws an error that names
// the key.
QJsonArray list(const QJsonObject& map, QStringView key) {
  const QJsonValue v = map.value(key);
  if (v.isUndefined() || v.isNull()) return {};
  if (!v.isArray()) throw RecordFormatError(key.toString() + QStringLiteral(": expected a list"));
  return v.toArray();
}

QList<QJsonObject> objects(const QJsonObject& map, QStringView key) {
  QList<QJsonObject> out;
  for (const QJsonValue& v : list(map, key)) {
    // One entry that isn't an object rejects the whole list, so no entry is dropped silently.
    if (!v.isObject()) throw RecordFormatError(key.toString() + QStringLiteral(": expected a list of objects"));
    out.append(v.toObject());
  }
  return out;
}

// Gives a value that may arrive as text or as a number one text form. Null and missing give none,
// and lists and objects become compact JSON.
std::optional<QString> textForm(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
      return std::nullopt;
    case QJsonValue::String:
      return value.toString();
    case QJsonValue::Bool:
      return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
      const double d = value.toDouble();
      // Whole numbers are written as integers where they fit 64 bits, because the general format
      // would turn 100000000000000000 into 1e+17. Values that don't fit fall through to that
      // format.
      if (std::isfinite(d) && d == std::trunc(d)) {
        if (const auto whole = jsonInteger<qint64>(value, OutOfRange::refuse)) return QString::number(*whole);
      }
      // 17 significant digits are enough to read back the same double, though 0.1 then prints as
      // 0.10000000000000001.
      return QString::number(d, 'g', 17);
    }
    case QJsonValue::Array:
      return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
      return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
  }
  return std::nullopt;
}

// Accepts text only, so a number gives none here, while stageInstant passes a value of another
// type on to the parser.
std::optional<QDateTime> consoleTime(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return parseStageInstant(QVariant(value.toString()));
}

std::optional<QDateTime> stageInstant(const QJsonValue& value) {
  return parseStageInstant(value.toVariant());
}

}  // namespace racebuilder

namespace {

using racebuilder::stageInstant;

const QString kSep = QStringLiteral(" · ");

// Adds a plain s for every count but 1, so 0 gives "0 results" and 1 gives "1 result". It suits
// only words with a regular plural.
QString plural(qint64 n, const char* word) {
  return QString::number(n) + QLatin1Char(' ') + QLatin1StringView(word) + (n == 1 ? QString() : QStringLiteral("s"));
}

std::optional<QString> trimmedOrNone(const std::optional<QString>& text) {
  return StageMapping::_blankToNull(text);
}

// The whole text must be 1 to 18 ASCII digits. The largest such number, 999999999999999999, is
// below the 64-bit limit of about 9.22e18, so a later conversion can't overflow.
bool isIdDigits(const QString& text) {
  static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,18}")));
  return digits.match(text).hasMatch();
}

// Allows an optional www, an optional language part such as de or en-gb, and a tail after the id
// that starts with a slash, a question mark or a hash. "events/view/123?x=1" captures 123, while
// "events/view/123abc" doesn't match. The pattern knows lower case only, so the text must be
// lowered first.
const QRegularExpression& zwiftEventLink() {
  static const QRegularExpression pattern(
      QRegularExpression::anchoredPattern(QStringLiteral("https://(?:www\\.)?") +
                                          QRegularExpression::escape(QLatin1StringView(kZwiftSiteDomain)) +
                                          QStringLiteral("/(?:[a-z]{2}(?:-[a-z]{2})?/)?events/view/"
                                                         "([0-9]{1,18})(?:[/?#].*)?")),
      QRegularExpression::DotMatchesEverythingOption);
  return pattern;
}

QString linkMessage() {
  return QStringLiteral("The Zwift event link must look like https://www.") + QLatin1StringView(kZwiftSiteDomain) +
         QStringLiteral("/events/view/<id>");
}

}  // namespace

BuilderSeason BuilderSeason::fromMap(const QJsonObject& map) {
  BuilderSeason s;
  s.id = strict::requiredText(map, u"id");
  s.name = strict::text(map, u"name", s.name);
  s.status = strict::text(map, u"status", s.status);
  // The start date is checked here but not kept in the record.
  strict::expectText(map, u"start_date");
  return s;
}

// Status outranks list order: with a transfer_window season first and an active one second, the
// active one is chosen. Without either status the first season is used, and an empty list gives
// none.
std::optional<QString> defaultBuilderSeasonId(const QList<BuilderSeason>& seasons) {
  for (const char* status : {"active", "transfer_window"})
    for (const BuilderSeason& s : seasons)
      if (s.status == QLatin1StringView(status)) return s.id;
  if (seasons.isEmpty()) return std::nullopt;
  return seasons.first().id;
}

BuilderDivision BuilderDivision::fromMap(const QJsonObject& map) {
  BuilderDivision d;
  d.id = strict::requiredText(map, u"id");
  d.name = strict::text(map, u"name", d.name);
  d.tier = strict::int32(map, u"tier", 1);
  return d;
}

StageMapping StageMapping::fromMap(const QJsonObject& map) {
  StageMapping m;
  m.divisionId = strict::requiredText(map, u"division_id");
  m.zpCategory = strict::text(map, u"zp_category", QString());
  m.zpEventId = strict::optText(map, u"zp_event_id");
  // This id may come as a number or as text, so it is read through textForm instead of a strict
  // text field.
  m.zwiftEventId = racebuilder::textForm(map.value(u"zwift_event_id"));
  m.zwiftEventUrl = strict::optText(map, u"zwift_event_url");
  return m;
}

// Trims the text and treats a blank one as missing: "  " gives none and " 12 " gives "12".
std::optional<QString> StageMapping::_blankToNull(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  const QString t = text->trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

QJsonObject StageMapping::toJson() const {
  QJsonObject o;
  o.insert(QStringLiteral("division_id"), divisionId);
  o.insert(QStringLiteral("zp_category"), zpCategory.trimmed());
  // A blank ZwiftPower id leaves its key out, while the two Zwift keys below are written even when
  // blank, as null. The receiver can tell a missing key from a null, so keep the difference.
  if (const auto zp = _blankToNull(zpEventId)) o.insert(QStringLiteral("zp_event_id"), *zp);
  const auto id = _blankToNull(zwiftEventId);
  const auto url = _blankToNull(zwiftEventUrl);
  o.insert(QStringLiteral("zwift_event_id"), id ? QJsonValue(*id) : QJsonValue(QJsonValue::Null));
  o.insert(QStringLiteral("zwift_event_url"), url ? QJsonValue(*url) : QJsonValue(QJsonValue::Null));
  return o;
}

BuilderStage BuilderStage::fromMap(const QJsonObject& map) {
  BuilderStage s;
  s.id = strict::requiredText(map, u"id");
  s.seasonId = strict::requiredText(map, u"season_id");
  s.stageNumber = strict::int32(map, u"stage_number", 0);
  s.name = strict::text(map, u"name", s.name);
  s.stageType = strict::text(map, u"stage_type", s.stageType);
  s.status = strict::text(map, u"status", s.status);
  s.raceDate = stageInstant(map.value(u"race_date"));
  s.lineupDeadline = stageInstant(map.value(u"lineup_deadline"));
  s.world = strict::optText(map, u"world");
  s.routeName = strict::optText(map, u"route_name");
  s.distanceKm = strict::optNumber(map, u"distance_km");
  s.elevationM = strict::optInt(map, u"elevation_m");
  s.laps = strict::int32(map, u"laps", 1);
  s.routeUrl = strict::optText(map, u"route_url");
  s.description = strict::optText(map, u"description");
  s.zwiftpowerEventId = strict::optInteger(map, u"zwiftpower_event_id");
  s.noResults = strict::boolean(map, u"no_results", false);
  // Only the presence of a non-null value counts; the time itself is not parsed.
  s.scored = map.contains(u"scored_at") && !map.value(u"scored_at").isNull();
  // The count comes wrapped in a list, so [{"count": 12}] gives 12. Another shape leaves
  // resultCount at its default instead of failing the stage.
  const QJsonValue results = map.value(u"stage_results");
  if (results.isArray() && !results.toArray().isEmpty() && results.toArray().first().isObject())
    s.resultCount = readIntOrZero(results.toArray().first().toObject().value(u"count"));
  // A missing list means no mappings, but one malformed mapping throws and the whole stage fails
  // to load.
  for (const QJsonObject& m : racebuilder::objects(map, u"stage_divisions")) s.mappings.append(StageMapping::fromMap(m));
  s.cancelledAt = stageInstant(map.value(u"cancelled_at"));
  s.cancelReason = strict::optText(map, u"cancel_reason");
  s.routeId = strict::optInteger(map, u"route_id");
  s.publishedAt = stageInstant(map.value(u"published_at"));
  return s;
}

std::optional<QString> stageDescriptionExcerpt(const BuilderStage& stage, int maxChars) {
  const auto text = trimmedOrNone(stage.description);
  if (!text) return std::nullopt;
  // Length is counted in graphemes, so an emoji or an accented letter made of several code units
  // is never cut in half.
  if (graphemeCount(*text) <= maxChars) return *text;
  // One place is kept for the ellipsis: with a limit of 10, a text of 12 graphemes becomes its
  // first 9 plus the ellipsis. The lower bound keeps the count from going negative.
  return firstGraphemes(*text, std::max(0, maxChars - 1)).trimmed() + QStringLiteral("…");
}

QJsonArray StageDraft::mappingsJson() const {
  QJsonArray out;
  for (const StageMapping& m : mappings) out.append(m.toJson());
  return out;
}

// Returns the first problem found, in the order of the checks, or none when the draft can be
// saved.
std::optional<QString> validateDraft(const StageDraft& draft) {
  if (draft.name.trimmed().isEmpty()) return QStringLiteral("Stage name is required");
  if (!draft.raceStart) return QStringLiteral("Race date is required");
  // A deadline equal to the race start is refused too; a draft without a deadline passes.
  if (draft.lineupDeadline && !(*draft.lineupDeadline < *draft.raceStart))
    return QStringLiteral("Lineup deadline must be before the race start");
  if (draft.laps < 1) return QStringLiteral("Laps must be at least 1");
  QStringList seen;
  for (const StageMapping& m : draft.mappings) {
    const QString category = m.zpCategory.trimmed();
    if (category.isEmpty()) return QStringLiteral("Every mapped division needs a ZwiftPower category");
    // Categories are compared after trimming but with case, so "A" and " A" clash while "A" and
    // "a" don't.
    if (seen.contains(category)) return QStringLiteral("Category ") + category + QStringLiteral(" is used by two divisions");
    seen.append(category);
    const QString id = m.zwiftEventId.value_or(QString()).trimmed();
    const QString link = m.zwiftEventUrl.value_or(QString()).trimmed();
    if (!id.isEmpty() && !isIdDigits(id)) return QStringLiteral("The Zwift event id must be a number");
    // An id without a link is complete, and there is nothing to compare it with.
    if (link.isEmpty()) continue;
    const auto linkId = zwiftEventLinkId(link);
    if (!linkId) return linkMessage();
    // Up to 18 digits always fit a 64-bit integer: 007 and 7 name one event.
    if (!id.isEmpty() && id.toLongLong() != linkId->toLongLong())
      return QStringLiteral("The Zwift event id and link point at different events");
  }
  return std::nullopt;
}

// Returns the digits as they were typed, so 007 stays "007"; to compare two ids, convert them to
// numbers first.
std::optional<QString> zwiftEventLinkId(const QString& text) {
  const QRegularExpressionMatch m = zwiftEventLink().match(text.trimmed().toLower());
  if (!m.hasMatch()) return std::nullopt;
  bool ok = false;
  m.captured(1).toLongLong(&ok);
  if (!ok) return std::nullopt;
  return m.captured(1);
}

// The pair is id first, link second, and at most one of them is set. Empty input gives two empty
// values, which clears the event, and input that is neither an id nor a link throws.
std::pair<std::optional<QString>, std::optional<QString>> parseZwiftEventInput(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {std::nullopt, std::nullopt};
  if (isIdDigits(t)) {
    bool ok = false;
    t.toLongLong(&ok);
    if (!ok) throw ZwiftEventFormatError(QStringLiteral("The Zwift event id must be a number"));
    return {t, std::nullopt};
  }
  // The link keeps its own upper and lower case; only the copy used for matching is lowered.
  if (zwiftEventLinkId(t)) return {std::nullopt, t};
  throw ZwiftEventFormatError(linkMessage());
}

QString routeUrl(const ZwiftRoute& route) {
  return route.zwiftInsiderUrl().value_or(QString());
}

double routeDistanceKm(const ZwiftRoute& route, int laps) {
  // The lead-in is ridden once, however many laps follow. Three laps of 9.8 km with a lead-in of
  // 0.64 km make 30.04, which the round trip through text turns into 30.0.
  const double km = double(laps) * route.distanceKm + route.leadInKm;
  return QString::number(km, 'f', 1).toDouble();
}

QStringList racebuilder::stageTypeKeys() {
  return {QStringLiteral("flat"), QStringLiteral("hilly"), QStringLiteral("mountainous"), QStringLiteral("time_trial"),
          QStringLiteral("team_time_trial")};
}

// An unknown key is returned as it is, so a stage type missing from this list still shows
// something. A key added to stageTypeKeys needs its label here.
QString racebuilder::stageTypeLabel(const QString& key) {
  if (key == u"flat") return QStringLiteral("Flat");
  if (key == u"hilly") return QStringLiteral("Hilly");
  if (key == u"mountainous") return QStringLiteral("Mountainous");
  if (key == u"time_trial") return QStringLiteral("Time trial");
  if (key == u"team_time_trial") return QStringLiteral("Team time trial");
  return key;
}

// Goes back one calendar day in local time and keeps the clock time, so a race on Saturday at
// 18:30 gives Friday at 18:30 even when the clocks change in between. Milliseconds are dropped.
QDateTime defaultLineupDeadline(const QDateTime& raceStart) {
  const QDateTime local = raceStart.toLocalTime();
  const QTime t = local.time();
  return QDateTime(local.date().addDays(-1), QTime(t.hour(), t.minute(), t.second()));
}

FetchRequest FetchRequest::fromMap(const QJsonObject& map) {
  FetchRequest r;
  r.divisionId = strict::optText(map, u"division_id");
  r.requestedAt = racebuilder::consoleTime(map.value(u"requested_at"));
  r.existing = strict::boolean(map, u"existing", false);
  // The last two fields are read only for their type check; their values are not kept.
  strict::expectText(map, u"request_id");
  strict::boolean(map, u"whole_stage", false);
  return r;
}

IngestResult IngestResult::fromMap(const QJsonObject& map) {
  IngestResult r;
  r.ok = strict::boolean(map, u"ok", false);
  r.error = strict::optText(map, u"error");
  r.category = strict::optText(map, u"category");
  r.rows = readIntOrZero(map.value(u"rows"));
  r.inserted = readIntOrZero(map.value(u"inserted"));
  r.updated = readIntOrZero(map.value(u"updated"));
  r.linked = readIntOrZero(map.value(u"linked"));
  r.unassigned = readIntOrZero(map.value(u"unassigned"));
  r.relinked = readIntOrZero(map.value(u"relinked"));
  r.skipped = readIntOrZero(map.value(u"skipped"));
  r.erased = readIntOrZero(map.value(u"erased"));
  r.scoring = strict::optText(map, u"scoring");
  readIntOrZero(map.value(u"unverified"));
  return r;
}

// Stands for an upload that went through although its answer couldn't be read. The counts stay
// unset, and message leaves them out so that it doesn't report them as real.
IngestResult IngestResult::committedUnread() {
  IngestResult r;
  r.ok = true;
  r.answerUnread = true;
  return r;
}

QString IngestResult::message() const {
  // A failure comes first, because the counts mean nothing without a successful upload.
  if (!ok) return QStringLiteral("Upload failed: ") + error.value_or(QStringLiteral("unknown error"));
  if (answerUnread) return QStringLiteral("Results uploaded");
  QString first = plural(rows, "result") + QStringLiteral(" uploaded");
  if (category) first += QStringLiteral(" (category ") + *category + QLatin1Char(')');
  QStringList parts{first,
                    QString::number(inserted) + QStringLiteral(" new, ") + QString::number(updated) +
                        QStringLiteral(" updated"),
                    QString::number(linked) + QStringLiteral(" linked, ") + QString::number(unassigned) +
                        QStringLiteral(" unassigned")};
  if (relinked > 0) parts << plural(relinked, "earlier row") + QStringLiteral(" linked");
  // The skipped count includes the erased riders' rows, so they are taken off here and named
  // separately: 5 skipped with 2 erased gives "3 skipped" and "2 of an erased rider skipped".
  if (skipped > erased)
    parts << QString::number(skipped - erased) + QStringLiteral(" skipped (no valid or a repeated Zwift id)");
  if (erased > 0) parts << QString::number(erased) + QStringLiteral(" of an erased rider skipped");
  QString text = parts.join(kSep);
  QString sentence;
  // A scoring value not listed here, or none, adds no sentence.
  if (scoring == u"next_tick") sentence = QStringLiteral("They are scored on the next stage tick.");
  else if (scoring == u"after_race_day") sentence = QStringLiteral("They are scored once the race date has passed.");
  else if (scoring == u"on_hold") sentence = QStringLiteral("Seasons are on hold: they are scored when the hold is lifted.");
  else if (scoring == u"season_not_in_play") sentence = QStringLiteral("They are scored once the season is in play.");
  if (!sentence.isEmpty()) text += QStringLiteral(". ") + sentence;
  return text;
}

UnlinkedResult UnlinkedResult::fromMap(const QJsonObject& map) {
  UnlinkedResult r;
  const QJsonValue id = map.value(u"zwift_id");
  // A missing or null id is a normal unlinked row, while an id of another type throws.
  if (!id.isUndefined() && !id.isNull()) {
    if (!id.isDouble()) throw RecordFormatError(QStringLiteral("zwift_id: expected a number"));
    // A Zwift id is a positive whole number; 0, a negative or a value past
    // the range names nobody, and a saturated value would name someone else.
    const auto whole = jsonWholeInteger<qint64>(id, OutOfRange::refuse);
    if (whole && *whole > 0) r.zwiftId = *whole;
  }
  const QString name = strict::text(map, u"rider_name", QString()).trimmed();
  // A blank name leaves riderName at its default.
  if (!name.isEmpty()) r.riderName = name;
  r.finishPosition = strict::optInt(map, u"finish_position");
  // The category sits inside the nested raw_data object; without that object it stays unset.
  if (const auto raw = strict::object(map, u"raw_data")) r.category = strict::optText(*raw, u"category");
  return r;
}

// The index keeps keys apart when an id repeats or is missing, as in "0-none" and "1-none". It
// also ties a key to the row's position, so a key changes when the list is reordered.
QString UnlinkedResult::rowKey(qsizetype index) const {
  return QString::number(index) + QLatin1Char('-') + (zwiftId ? QString::number(*zwiftId) : QStringLiteral("none"));
}

// Compares the candidate's own id with the result's: no id gives none, 55 against 55 gives same,
// and 55 against 70 gives replaces.
LinkCandidate::IdChange LinkCandidate::idChangeFor(qint64 resultZwiftId) const {
  if (!zwiftId) return IdChange::none;
  return *zwiftId == resultZwiftId ? IdChange::same : IdChange::replaces;
}

}  // namespace qor
