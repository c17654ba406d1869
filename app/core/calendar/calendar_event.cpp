/*
 * Turns the backend's stage cards and team calendar rows into calendar events, and supplies the
 * labels, icons and colours that show them. Parsing has two kinds of failure: a wrongly typed
 * field throws and fails the whole answer, while an entry without a usable id or start time is
 * just skipped. Stage cards become events through fromStageCard() and deadline(); team rows become
 * events directly. Cards hold UTC times, events hold local ones.
 */
#include "app/core/calendar/calendar_event.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/league_time.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "app/core/utils/stage_title.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace qor {

namespace {

// Needs a valid date: QDate numbers Monday 1 to Sunday 7, so Wednesday (3) reads names[2]. The
// names are English whatever the system's locale.
QString shortWeekday(const QDate& date) {
  static const char* const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  return QString::fromLatin1(names[date.dayOfWeek() - 1]);
}

QString shortMonth(const QDate& date) {
  static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return QString::fromLatin1(names[date.month() - 1]);
}

}  // namespace

// A missing state and an unknown one both give upcoming, so a state added on the server later does
// not fail the answer. The match is exact, case included.
StageCardState stageCardStateFrom(const std::optional<QString>& text) {
  if (!text) return StageCardState::upcoming;
  static const QHash<QString, StageCardState> states{
      {QStringLiteral("lineup_open"), StageCardState::lineupOpen},
      {QStringLiteral("live"), StageCardState::live},
      {QStringLiteral("results_pending"), StageCardState::resultsPending},
      {QStringLiteral("results"), StageCardState::results},
      {QStringLiteral("no_results"), StageCardState::noResults},
      {QStringLiteral("cancelled"), StageCardState::cancelled},
  };
  return states.value(*text, StageCardState::upcoming);
}

StageCardDivision StageCardDivision::fromMap(const QJsonObject& map) {
  StageCardDivision d;
  d.divisionId = strict::optText(map, u"division_id");
  d.name = strict::text(map, u"name", QStringLiteral("Division"));
  d.tier = strict::optInteger(map, u"tier");
  d.zpCategory = strict::optText(map, u"zp_category");
  d.zwiftEventUrl = strict::optText(map, u"zwift_event_url");
  return d;
}

std::optional<StageCard> StageCard::tryFromMap(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  // Every typed key is checked before the card can be skipped: a wrong type
  // anywhere fails the answer, whether or not this card is kept.
  StageCard card;
  card.kind = strict::text(o, u"kind", QStringLiteral("stage"));
  // A name of only spaces counts as missing, and the card then keeps its default name.
  const QString name = strict::text(o, u"name", QString()).trimmed();
  if (!name.isEmpty()) card.name = name;
  card.stageNumber = strict::optInteger(o, u"stage_number");
  card.world = strict::optText(o, u"world");
  card.routeName = strict::optText(o, u"route_name");
  card.distanceKm = readDouble(o.value(QStringLiteral("distance_km")));
  card.state = stageCardStateFrom(strict::optText(o, u"state"));
  card.cancelReason = strict::optText(o, u"cancel_reason");
  card.mine = strict::boolean(o, u"mine", false);
  // The card does not keep these keys; they are read only so that a wrong type in them is noticed.
  for (const char16_t* key : {u"season_id", u"season_name", u"stage_type"}) strict::expectText(o, key);
  for (const char16_t* key : {u"elevation_m", u"laps"}) strict::expectNumber(o, key);
  const QJsonValue divisions = o.value(QStringLiteral("divisions"));
  if (!divisions.isUndefined() && !divisions.isNull() && !divisions.isArray())
    throw RecordFormatError(QStringLiteral("divisions: expected a list"));
  // The result is dropped: the divisions are parsed just for their type checks. Entries that are
  // not objects are passed over.
  for (const QJsonValue& d : divisions.toArray())
    if (d.isObject()) (void)StageCardDivision::fromMap(d.toObject());
  if (!o.value("id").isString()) return std::nullopt;
  card.id = o.value("id").toString();
  const QJsonValue start = o.value("starts_at");
  const std::optional<QDateTime> startsAt = start.isString() ? readDateTime(start) : std::nullopt;
  if (!startsAt) return std::nullopt;
  card.startsAt = startsAt->toUTC();
  const QJsonValue deadline = o.value("lineup_deadline");
  // Unlike the start time, an unreadable deadline does not cost the card; the field stays unset
  // and deadline() falls back to the start.
  if (deadline.isString())
    if (auto at = readDateTime(deadline)) card.lineupDeadline = at->toUTC();
  return card;
}

QDateTime StageCard::endsAtLocal() const {
  return startsAtLocal().addSecs(estimatedRaceSeconds(distanceKm));
}

// An answer that is not an object gives a page with its defaults, and a missing or null list gives
// no cards. Any other type for the list throws, as does a wrong type inside one card, so no
// partial page is returned.
StageCardsPage StageCardsPage::fromResponse(const QJsonValue& answer) {
  StageCardsPage page;
  if (!answer.isObject()) return page;
  const QJsonObject o = answer.toObject();
  page.timezone = strict::text(o, u"timezone", page.timezone);
  page.onHold = strict::boolean(o, u"on_hold", false);
  const QJsonValue cards = o.value(QStringLiteral("cards"));
  if (!cards.isUndefined() && !cards.isNull() && !cards.isArray())
    throw RecordFormatError(QStringLiteral("cards: expected a list"));
  for (const QJsonValue& v : cards.toArray())
    if (auto card = StageCard::tryFromMap(v)) page.cards.append(*card);
  return page;
}

QString StageCard::title() const {
  if (!isStage()) return QStringLiteral("Weekday race · ") + name;
  return stageTitle(stageNumber, name, QStringLiteral(" · "));
}

QString StageCard::where() const {
  QStringList parts;
  for (const auto& part : {world, routeName})
    if (part && !part->trimmed().isEmpty()) parts << *part;
  return parts.join(QStringLiteral(" · "));
}

// Assumes 40 km/h, rounds up to whole quarter hours and never goes below 45 minutes. For example,
// 42 km takes 63 minutes, which is 4.2 quarters, rounded up to 5, so 4500 seconds. 20 km takes 30
// minutes and is raised to 2700 seconds. A missing, non-finite or non-positive distance gives the
// minimum.
qint64 estimatedRaceSeconds(std::optional<double> distanceKm) {
  constexpr qint64 least = 45 * 60;
  if (!distanceKm || !std::isfinite(*distanceKm) || *distanceKm <= 0) return least;
  const double minutes = *distanceKm / 40.0 * 60.0;
  const double quarters = std::ceil(minutes / 15.0);
  // This check has to come before the cast below, since converting a double too large for qint64
  // is undefined behaviour.
  if (quarters > 1e6) return least;  // no race lasts years: a wild distance is not a duration
  return std::max(least, qint64(quarters) * 15 * 60);
}

std::chrono::seconds estimatedRaceDuration(std::optional<double> distanceKm) {
  return std::chrono::seconds(estimatedRaceSeconds(distanceKm));
}

CalendarEvent CalendarEvent::fromStageCard(const StageCard& card, int teamEventCount) {
  CalendarEvent e;
  // The prefix keeps ids apart when a stage and a weekday race share a raw id, and keeps both
  // apart from the "deadline_" event made from the same card.
  e.id = (card.isStage() ? QStringLiteral("stage_") : QStringLiteral("race_")) + card.id;
  e.title = card.cancelled() ? QStringLiteral("Cancelled: ") + card.title() : card.title();
  e.kind = QStringLiteral("race");
  e.source = EventSource::stage;
  e.startsAt = card.startsAt.toLocalTime();
  // The card has no end time, so the end is the estimate from the distance; an event without a
  // distance lasts 45 minutes.
  e.endsAt = e.startsAt.addSecs(estimatedRaceSeconds(card.distanceKm));
  e.location = card.where();
  // The reason is shown only on a cancelled card, and a blank one leaves the description unset.
  if (card.cancelled() && card.cancelReason && !card.cancelReason->trimmed().isEmpty())
    e.description = card.cancelReason->trimmed();
  if (card.isStage()) {
    e.stageId = card.id;
  } else {
    e.raceId = card.id;
  }
  e.teamEventCount = teamEventCount;
  return e;
}

CalendarEvent CalendarEvent::deadline(const StageCard& card) {
  CalendarEvent e;
  e.id = QStringLiteral("deadline_") + card.id;
  e.title = QStringLiteral("Line-ups close · ") +
            (card.stageNumber ? QStringLiteral("Stage ") + QString::number(*card.stageNumber) : card.name);
  e.kind = QStringLiteral("deadline");
  e.source = EventSource::stage;
  // Without a deadline of its own the card's start is used, so the event always has a time.
  e.startsAt = card.lineupDeadline.value_or(card.startsAt).toLocalTime();
  // A deadline is a moment; 900 seconds give it a 15-minute block.
  e.endsAt = e.startsAt.addSecs(900);
  e.stageId = card.id;
  e.location = std::nullopt;
  e.isDeadline = true;
  return e;
}

// Makes an event from one row of a team's calendar. The row supplies its own fields, while
// canManage, teamId and timezone come from the surrounding answer and are the same for all its
// rows. Returns nothing when the row is not an object, its id is not a string, or its start cannot
// be read.
std::optional<CalendarEvent> CalendarEvent::tryFromTeamCalendarRow(const QJsonValue& row, bool canManage,
                                                                   std::optional<QString> teamId,
                                                                   std::optional<QString> timezone) {
  if (!row.isObject()) return std::nullopt;
  const QJsonObject o = row.toObject();
  // The typed keys first: a wrong type fails the answer even on a row that
  // would be skipped.
  CalendarEvent e;
  const QString title = strict::text(o, u"title", QString()).trimmed();
  e.title = title.isEmpty() ? QStringLiteral("Team event") : title;
  e.kind = strict::text(o, u"kind", QStringLiteral("other"));
  e.location = strict::optText(o, u"location");
  e.description = strict::optText(o, u"description");
  e.stageId = strict::optText(o, u"stage_id");
  e.raceId = strict::optText(o, u"race_id");
  e.myRsvp = strict::optText(o, u"my_rsvp");
  e.startsAtLeague = strict::optText(o, u"starts_at_league");
  // The event does not keep the creator; only the types of its fields are checked.
  if (const auto creator = strict::object(o, u"created_by")) {
    strict::expectText(*creator, u"id");
    strict::expectText(*creator, u"name");
  }
  e.rsvps = RsvpCounts::fromJson(o.value(QStringLiteral("rsvps")));
  e.stage = LinkedStage::fromJson(o.value(QStringLiteral("stage")));
  e.race = LinkedRace::fromJson(o.value(QStringLiteral("race")));
  if (!o.value("id").isString()) return std::nullopt;
  e.id = o.value("id").toString();
  const QJsonValue start = o.value("starts_at");
  const std::optional<QDateTime> startsAt = start.isString() ? readDateTime(start) : std::nullopt;
  if (!startsAt) return std::nullopt;
  e.startsAt = startsAt->toLocalTime();
  const QJsonValue end = o.value("ends_at");
  // A missing or unreadable end does not drop the row; endsAt keeps its default.
  if (end.isString())
    if (auto at = readDateTime(end)) e.endsAt = at->toLocalTime();
  e.source = EventSource::teamEvent;
  e.canManage = canManage;
  e.teamId = std::move(teamId);
  e.timezone = std::move(timezone);
  return e;
}

QList<StageCard> stageCardsFromResponse(const QJsonValue& answer) {
  return StageCardsPage::fromResponse(answer).cards;
}

QList<CalendarEvent> teamCalendarEventsFromResponse(const QJsonValue& answer) {
  QList<CalendarEvent> events;
  if (!answer.isObject()) return events;
  const QJsonObject o = answer.toObject();
  // Only a JSON true grants this. The text "true", the number 1 or a missing key all mean false,
  // and none of them fails the answer.
  const bool canManage = o.value(QStringLiteral("can_manage")) == QJsonValue(true);
  const std::optional<QString> teamId = strict::optText(o, u"team_id");
  // Handed to each event, where leagueTimeLine() uses it to name the zone.
  const QString zone = strict::text(o, u"timezone", QStringLiteral("Europe/Copenhagen"));
  const QJsonValue rows = o.value(QStringLiteral("events"));
  if (!rows.isUndefined() && !rows.isNull() && !rows.isArray())
    throw RecordFormatError(QStringLiteral("events: expected a list"));
  for (const QJsonValue& v : rows.toArray())
    if (auto event = CalendarEvent::tryFromTeamCalendarRow(v, canManage, teamId, zone)) events.append(*event);
  return events;
}

// Gives text such as "Wed 5 Mar". The day is taken in the zone the time already carries, so a UTC
// time has to be converted first or it may show the neighbouring day around midnight.
QString dayLabel(const QDateTime& time) {
  const QDate date = time.date();
  return shortWeekday(date) + QLatin1Char(' ') + QString::number(date.day()) + QLatin1Char(' ') + shortMonth(date);
}

// Any kind not listed, including the "other" given to rows without a kind, reads "Other". A new
// kind needs an entry here and a case in typeIcon() and kindRgb(), or it gets their fallbacks.
QString kindLabel(const QString& kind) {
  static const QHash<QString, QString> labels{
      {QStringLiteral("race"), QStringLiteral("Race")},
      {QStringLiteral("zrl"), QStringLiteral("ZRL")},
      {QStringLiteral("training"), QStringLiteral("Training")},
      {QStringLiteral("recovery"), QStringLiteral("Recovery")},
      {QStringLiteral("meeting"), QStringLiteral("Meeting")},
      {QStringLiteral("briefing"), QStringLiteral("Briefing")},
      {QStringLiteral("social"), QStringLiteral("Social")},
      {QStringLiteral("deadline"), QStringLiteral("Line-ups close")},
  };
  return labels.value(kind, QStringLiteral("Other"));
}

}  // namespace qor


namespace qor {

namespace {

// A count: a number truncated toward zero (saturating), anything else 0.
qint64 count(const QJsonObject& o, const char* key) {
  const QJsonValue v = o.value(QLatin1StringView(key));
  return v.isDouble() ? strict::truncatedInteger(v) : 0;
}

}  // namespace

// More lenient than the strict readers: a value that is not an object leaves the default counts,
// and a count sent as text becomes 0 instead of failing the answer.
RsvpCounts RsvpCounts::fromJson(const QJsonValue& value) {
  RsvpCounts c;
  if (!value.isObject()) return c;
  const QJsonObject o = value.toObject();
  c.accepted = count(o, "accepted");
  c.maybe = count(o, "maybe");
  c.declined = count(o, "declined");
  return c;
}

QString RsvpCounts::line() const {
  return QStringLiteral("Going %1 · Maybe %2 · Declined %3").arg(accepted).arg(maybe).arg(declined);
}

QString RsvpCounts::shortLine() const {
  return QStringLiteral("%1 going").arg(accepted);
}

std::optional<LinkedStage> LinkedStage::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  LinkedStage s;
  const QJsonValue number = o.value(QStringLiteral("stage_number"));
  // A number such as 3.9 becomes 3. A value of another type leaves the number unset without an
  // error, and chip() then shows the name.
  if (number.isDouble()) s.stageNumber = strict::truncatedInteger(number);
  s.name = strict::text(o, u"name", s.name);
  // These two are checked for their type but not stored.
  strict::expectText(o, u"starts_at");
  strict::expectText(o, u"state");
  return s;
}

QString LinkedStage::chip() const {
  return stageNumber ? QStringLiteral("Stage %1").arg(*stageNumber) : name;
}

std::optional<LinkedRace> LinkedRace::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  LinkedRace r;
  r.name = strict::text(o, u"name", r.name);
  strict::expectText(o, u"starts_at");
  return r;
}

QString LinkedRace::chip() const {
  return QStringLiteral("Weekday · ") + name;
}

// The stage wins when a row links both a stage and a race.
std::optional<QString> CalendarEvent::linkChip() const {
  if (stage) return stage->chip();
  if (race) return race->chip();
  return std::nullopt;
}

QString CalendarEvent::typeLabel() const {
  return kindLabel(kind);
}

// Returns a code point of the icon font. All of them lie in Unicode's private use area below
// U+FFFF, so one char16_t is enough.
char16_t CalendarEvent::typeIcon() const {
  if (kind == u"race") return 0xe153;      // flag
  if (kind == u"zrl") return 0xea23;       // emoji_events (trophy)
  if (kind == u"training") return 0xe52f;  // directions_bike
  if (kind == u"recovery") return 0xea78;  // self_improvement
  if (kind == u"meeting" || kind == u"briefing") return 0xf233;  // groups
  if (kind == u"social") return 0xea65;    // celebration
  if (kind == u"deadline") return 0xe425;  // timer
  return 0xe935;                           // calendar_today
}

// The colour is 0xRRGGBB without alpha. A deadline has none, so the caller has to handle the empty
// case; unknown kinds get the last value instead.
std::optional<quint32> CalendarEvent::kindRgb() const {
  if (kind == u"race" || kind == u"zrl") return 0xF59E0B;
  if (kind == u"training") return 0x22C55E;
  if (kind == u"recovery") return 0x14B8A6;
  if (kind == u"meeting" || kind == u"briefing") return 0x3B82F6;
  if (kind == u"social") return 0xA855F7;
  if (kind == u"deadline") return std::nullopt;
  return 0x6B7280;
}

// The league time is shown exactly as the server sent it, without parsing, followed by the zone's
// label. Events built from stage cards do not set it, so they have no such line.
std::optional<QString> CalendarEvent::leagueTimeLine() const {
  if (!startsAtLeague) return std::nullopt;
  return *startsAtLeague + QLatin1Char(' ') + leagueZoneLabel(timezone.value_or(QStringLiteral("Europe/Copenhagen")));
}

}  // namespace qor
