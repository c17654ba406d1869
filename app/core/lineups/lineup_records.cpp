/*
 * Converts the JSON of the line-up functions into value records and holds the wire words and
 * labels of their states. Each fromJson() first checks the ids its record cannot do without and
 * returns none if one is missing; other fields fall back or stay unset. LineupBoard::fromJson()
 * builds on LineupSummary and LineupRider, and MyStageStatus::fromJson() on LineupSummary and
 * LineupSelection. The place limits of board and summary pass through the same clamps, so both
 * keep to the same range.
 */
#include "app/core/lineups/lineup_records.h"

#include "app/core/utils/json_readers.h"

#include <QJsonArray>

#include <algorithm>

namespace qor {

namespace {

// Indexed by the enum's integer value in both directions, so the order must match
// StageAvailability exactly: "injured" at index 3 stands for the enumerator with value 3. A word
// added or moved here needs the same change in the enum.
constexpr const char* kWire[] = {"yes", "maybe", "no", "injured", "unavailable", "unknown"};
// The position is cast to LineupState, so this order is tied to that enum in the same way.
constexpr const char* kStates[] = {"none", "draft", "submitted", "locked"};

// A flag that is true unless the value is exactly JSON false.
bool trueUnlessFalse(const QJsonValue& value) {
  // A missing value, null, 0 or the text "false" all count as true.
  return !(value.isBool() && !value.toBool());
}

// Keeps "not told" apart from false, which a plain bool could not do.
std::optional<bool> readKnownBool(const QJsonValue& value) {
  if (!value.isBool()) return std::nullopt;
  return value.toBool();
}

std::optional<RaceRole> readRole(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return raceRoleFromName(value.toString());
}

// The fallback replaces an unreadable value only; a 0 that was sent stays 0.
qint64 countOr(const QJsonValue& value, qint64 fallback) {
  return readIntTruncating(value).value_or(fallback);
}

}  // namespace

// At least one starter place remains: 0 or a negative number becomes 1, and a number above the
// maximum becomes the maximum.
qint64 starterPlacesWithin(qint64 places) {
  return std::clamp<qint64>(places, 1, kMostStarterPlaces);
}

// The lower bound is 0 here, because a line-up may do without reserves.
qint64 reservePlacesWithin(qint64 places) {
  return std::clamp<qint64>(places, 0, kMostReservePlaces);
}

// The value must be one of the enumerators, since it indexes the table unchecked.
QString stageAvailabilityWire(StageAvailability answer) {
  return QString::fromLatin1(kWire[int(answer)]);
}

// Compares exactly, including case, so "Yes" gives none. Callers choose what none means:
// parseStageAvailability() turns it into unknown, while MyStageStatus keeps it as no answer.
std::optional<StageAvailability> stageAvailabilityFromWire(const QString& wire) {
  for (int i = 0; i < int(std::size(kWire)); ++i)
    if (wire == QLatin1String(kWire[i])) return StageAvailability(i);
  return std::nullopt;
}

StageAvailability parseStageAvailability(const QJsonValue& value) {
  if (!value.isString()) return StageAvailability::unknown;
  return stageAvailabilityFromWire(value.toString()).value_or(StageAvailability::unknown);
}

QString stageAvailabilityLabel(StageAvailability answer) {
  switch (answer) {
    case StageAvailability::yes: return QStringLiteral("I'm in");
    case StageAvailability::maybe: return QStringLiteral("Maybe");
    case StageAvailability::no: return QStringLiteral("Out");
    case StageAvailability::injured: return QStringLiteral("Injured");
    case StageAvailability::unavailable: return QStringLiteral("Unavailable");
    // Leaves the switch for the shared last return, which also covers a value outside the
    // enumerators. Without a default branch, compilers can warn when a new enumerator has no
    // label.
    case StageAvailability::unknown: break;
  }
  return QStringLiteral("No answer");
}

// Maybe and unknown do not count: a rider who has not answered may still race.
bool cannotRace(StageAvailability answer) {
  return answer == StageAvailability::no || answer == StageAvailability::injured ||
         answer == StageAvailability::unavailable;
}

// Anything that is not one of the four words, a non-text value included, reads as none.
LineupState parseLineupState(const QJsonValue& value) {
  const QString text = value.toString();
  for (int i = 0; i < int(std::size(kStates)); ++i)
    if (value.isString() && text == QLatin1String(kStates[i])) return LineupState(i);
  return LineupState::none;
}

QString lineupStateLabel(LineupState state) {
  switch (state) {
    case LineupState::none: break;
    case LineupState::draft: return QStringLiteral("Draft");
    case LineupState::submitted: return QStringLiteral("Submitted");
    case LineupState::locked: return QStringLiteral("Locked");
  }
  return QStringLiteral("Not started");
}

std::optional<QString> readNonEmptyString(const QJsonValue& value) {
  if (!value.isString() || value.toString().isEmpty()) return std::nullopt;
  return value.toString();
}

// Cannot report a missing summary: a value that is no object yields one with state none, zero
// counts and autoLineup true. A caller that must tell the two apart has to test the value first,
// as MyStageStatus::fromJson() does.
LineupSummary LineupSummary::fromJson(const QJsonValue& value) {
  const QJsonObject o = value.toObject();  // anything else: the empty object
  LineupSummary s;
  s.state = parseLineupState(o.value("state"));
  s.autoSet = readStrictBool(o.value("auto"));
  s.fromDraft = readStrictBool(o.value("from_draft"));
  s.filled = countOr(o.value("filled"), 0);
  s.removed = countOr(o.value("removed"), 0);
  s.promoted = countOr(o.value("promoted"), 0);
  s.warned = countOr(o.value("warned"), 0);
  s.lost = countOr(o.value("lost"), 0);
  s.autoLineup = trueUnlessFalse(o.value("auto_lineup"));
  s.starters = countOr(o.value("starters"), 0);
  s.reserves = countOr(o.value("reserves"), 0);
  // The fallback comes before the clamp: a missing limit starts as 8, while a sent 0 stays 0 and
  // is then raised to 1.
  s.maxStarters = starterPlacesWithin(countOr(o.value("max_starters"), 8));
  s.maxReserves = reservePlacesWithin(countOr(o.value("max_reserves"), 2));
  s.savedAt = readDateTime(o.value("saved_at"));
  s.submittedAt = readDateTime(o.value("submitted_at"));
  s.submittedBy = readNonEmptyString(o.value("submitted_by"));
  s.lockedAt = readDateTime(o.value("locked_at"));
  s.unlockedUntil = readDateTime(o.value("unlocked_until"));
  s.closed = readNonEmptyString(o.value("closed"));
  return s;
}

// No field is required, so even an empty object gives a selection; none means that the value was
// no object.
std::optional<LineupSelection> LineupSelection::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  LineupSelection s;
  s.slot = readIntTruncating(o.value("slot"));
  s.reserve = readStrictBool(o.value("reserve"));
  s.raceRole = readRole(o.value("race_role"));
  s.instructions = readNonEmptyString(o.value("instructions"));
  return s;
}

std::optional<MyStageStatus> MyStageStatus::fromJson(const QJsonValue& answer) {
  // Accepts both a bare row and a list of rows, of which the first counts.
  const QJsonValue row = answer.isArray() ? answer.toArray().at(0) : answer;  // an empty list: undefined
  if (!row.isObject()) return std::nullopt;
  const QJsonObject o = row.toObject();
  const std::optional<QString> stageId = readNonEmptyString(o.value("stage_id"));
  if (!stageId) return std::nullopt;
  MyStageStatus s;
  s.stageId = *stageId;
  s.deadline = readDateTime(o.value("deadline"));
  s.raceDate = readDateTime(o.value("race_date"));
  s.locked = readStrictBool(o.value("locked"));
  s.closed = readNonEmptyString(o.value("closed"));
  s.onHold = readStrictBool(o.value("on_hold"));
  const QJsonObject team = readStringMap(o.value("team")).value_or(QJsonObject());
  s.teamId = readNonEmptyString(team.value("team_id"));
  s.teamName = readNonEmptyString(team.value("name"));
  s.divisionId = readNonEmptyString(team.value("division_id"));
  s.racing = readStrictBool(o.value("racing"));
  s.canAnswer = readStrictBool(o.value("can_answer"));
  const QJsonObject answered = readStringMap(o.value("availability")).value_or(QJsonObject());
  // The rider's own answer: none when there is none or the word is not recognised. The effective
  // status below falls back to unknown instead.
  s.availability = stageAvailabilityFromWire(answered.value("status").toString());
  s.note = readNonEmptyString(answered.value("note"));
  s.answeredAt = readDateTime(answered.value("updated_at"));
  s.condition = readNonEmptyString(o.value("condition"));
  s.effective = parseStageAvailability(o.value("effective"));
  s.selection = LineupSelection::fromJson(o.value("selection")).value_or(LineupSelection());
  // The test keeps "no line-up sent" visible, since the parser would turn a missing one into a
  // default summary.
  if (o.value("lineup").isObject()) s.lineup = LineupSummary::fromJson(o.value("lineup"));
  const QJsonObject caps = readStringMap(o.value("caps")).value_or(QJsonObject());
  s.canEdit = readStrictBool(caps.value("edit"));
  s.canSubmit = readStrictBool(caps.value("submit"));
  s.canViewAvailability = readStrictBool(caps.value("view_availability"));
  s.canEditCondition = readStrictBool(caps.value("condition_edit"));
  return s;
}

// None as an argument means "keep", so removing an answer needs clearAnswer. That flag wins over
// the other two arguments and drops the note as well. Fields not named here, the effective status
// among them, are copied unchanged.
MyStageStatus MyStageStatus::copyWith(std::optional<StageAvailability> answer, bool clearAnswer,
                                      std::optional<QString> note) const {
  MyStageStatus copy = *this;
  if (clearAnswer) {
    copy.availability.reset();
    copy.note.reset();
    return copy;
  }
  if (answer) copy.availability = answer;
  if (note) copy.note = note;
  return copy;
}

std::optional<RiderAvailabilityInfo> RiderAvailabilityInfo::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  RiderAvailabilityInfo info;
  info.effective = parseStageAvailability(o.value("effective"));
  info.note = readNonEmptyString(o.value("note"));
  info.condition = readNonEmptyString(o.value("condition"));
  return info;
}

// None keeps the present reason, so this method can set or replace a reason but not remove it.
LineupRider LineupRider::copyWith(std::optional<QString> reason) const {
  LineupRider copy = *this;
  if (reason) copy.overrideReason = reason;
  return copy;
}

std::optional<LineupRider> LineupRider::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  const std::optional<QString> id = readNonEmptyString(o.value("rider_id"));
  // The id is the one required field; a rider without it is left out of the board.
  if (!id) return std::nullopt;
  LineupRider r;
  r.riderId = *id;
  r.name = readNonEmptyString(o.value("name")).value_or(QStringLiteral("Rider"));
  r.zrs = readDouble(o.value("zrs"));
  r.riderValue = readIntTruncating(o.value("rider_v")).value_or(0);
  r.specialty = readNonEmptyString(o.value("specialty"));
  r.me = readStrictBool(o.value("me"));
  r.availability = RiderAvailabilityInfo::fromJson(o.value("availability"));
  // Without a pick the slot stays unset, and that is what keeps the rider out of starters().
  if (const std::optional<QJsonObject> pick = readStringMap(o.value("pick"))) {
    r.slot = readIntTruncating(pick->value("slot"));
    r.reserve = readStrictBool(pick->value("reserve"));
    r.autoPick = readStrictBool(pick->value("auto"));
  }
  const QJsonObject role = readStringMap(o.value("role")).value_or(QJsonObject());
  r.raceRole = readRole(role.value("race_role"));
  r.instructions = readNonEmptyString(role.value("instructions"));
  r.overrideReason = readNonEmptyString(role.value("override_reason"));
  // These three stay unset unless the answer holds a real JSON bool, so an unknown link is not
  // shown as a missing one.
  r.hasZwiftId = readKnownBool(o.value("has_zwift_id"));
  r.discordLinked = readKnownBool(o.value("discord_linked"));
  r.womenCategories = readKnownBool(o.value("women_categories"));
  return r;
}

QList<LineupRider> LineupBoard::starters() const {
  QList<LineupRider> out;
  for (const LineupRider& r : riders)
    if (r.slot) out.append(r);
  // Both dereferences rely on the filter above, which lets in riders with a slot only. Riders in
  // board order with slots 3, 1, none and 1 come out as the second, the fourth and the first,
  // since equal slots keep their board order.
  std::stable_sort(out.begin(), out.end(), [](const LineupRider& a, const LineupRider& b) { return *a.slot < *b.slot; });
  return out;
}

// Not sorted: reserves keep the order in which the board lists them.
QList<LineupRider> LineupBoard::reserveRiders() const {
  QList<LineupRider> out;
  for (const LineupRider& r : riders)
    if (r.isReserve()) out.append(r);
  return out;
}

std::optional<LineupBoard> LineupBoard::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  const std::optional<QString> stageId = readNonEmptyString(o.value("stage_id"));
  const std::optional<QString> teamId = readNonEmptyString(o.value("team_id"));
  // A board is tied to one stage and one team, so without either id there is no board at all.
  if (!stageId || !teamId) return std::nullopt;
  LineupBoard b;
  b.stageId = *stageId;
  b.teamId = *teamId;
  b.teamName = readNonEmptyString(o.value("team_name")).value_or(QStringLiteral("Your team"));
  b.races = trueUnlessFalse(o.value("races"));
  b.deadline = readDateTime(o.value("deadline"));
  b.closed = readNonEmptyString(o.value("closed"));
  b.onHold = readStrictBool(o.value("on_hold"));
  const QJsonObject caps = readStringMap(o.value("caps")).value_or(QJsonObject());
  b.canEdit = readStrictBool(caps.value("edit"));
  b.canSubmit = readStrictBool(caps.value("submit"));
  b.canSetRoles = readStrictBool(caps.value("roles"));
  b.canViewAvailability = readStrictBool(caps.value("view_availability"));
  const QJsonObject limits = readStringMap(o.value("limits")).value_or(QJsonObject());
  // With no "limits" object the fallbacks 8 and 2 apply, the same as in LineupSummary::fromJson().
  b.starterPlaces = starterPlacesWithin(countOr(limits.value("starters"), 8));
  b.reservePlaces = reservePlacesWithin(countOr(limits.value("reserves"), 2));
  b.autoLineup = trueUnlessFalse(limits.value("auto_lineup"));
  b.lineup = LineupSummary::fromJson(o.value("lineup"));
  // An element that does not parse is skipped, so one bad rider does not cost the whole board.
  for (const QJsonValue& element : o.value("riders").toArray())
    if (std::optional<LineupRider> rider = LineupRider::fromJson(element)) b.riders.append(*rider);
  for (const QJsonValue& element : o.value("off_roster").toArray()) {
    // A non-object converts to an empty object here, so reading the id is harmless before the test
    // below rejects it.
    const QJsonObject row = element.toObject();
    const std::optional<QString> id = readNonEmptyString(row.value("rider_id"));
    if (!element.isObject() || !id) continue;
    b.offRoster.append({*id, readNonEmptyString(row.value("name")).value_or(QStringLiteral("Rider"))});
  }
  return b;
}

std::optional<StartlistEntry> StartlistEntry::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  const auto division = readNonEmptyString(o.value("division_id"));
  const auto team = readNonEmptyString(o.value("team_id"));
  const auto rider = readNonEmptyString(o.value("rider_id"));
  if (!division || !team || !rider) return std::nullopt;
  StartlistEntry e;
  e.divisionId = *division;
  e.teamId = *team;
  e.teamName = readNonEmptyString(o.value("team_name")).value_or(QStringLiteral("Team"));
  e.riderId = *rider;
  e.riderName = readNonEmptyString(o.value("rider_name")).value_or(QStringLiteral("Rider"));
  e.slot = readIntTruncating(o.value("slot"));
  e.reserve = readStrictBool(o.value("reserve"));
  return e;
}

}  // namespace qor
