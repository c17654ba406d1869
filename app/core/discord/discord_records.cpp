/*
 * Turns the JSON answers about Discord into typed records and checks links against fixed patterns.
 * Two degrees of strictness meet here: the readers that call wrongType() throw and so fail the
 * whole record, while the others skip the entry or leave the field without a value. The link
 * status and the admin status throw when the answer is not an object; the team panel and the stage
 * links return none. Links read through matching() become none when they do not fit, without
 * harming the rest of the record.
 */
#include "app/core/discord/discord_records.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/record_format_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace qor {

namespace {

// A missing key reads as undefined and an explicit null as null; the readers below treat both as
// absent.
bool present(const QJsonValue& v) {
  return !v.isUndefined() && !v.isNull();
}

[[noreturn]] void wrongType(QStringView key, const char* wanted) {
  throw RecordFormatError(QStringLiteral("\"") + key + QStringLiteral("\" is not ") + QLatin1StringView(wanted));
}

// A present value must be a text: trimmed, none when blank.
std::optional<QString> trimmedText(const QJsonObject& o, QStringView key) {
  const QJsonValue v = o.value(key);
  if (!present(v)) return std::nullopt;
  if (!v.isString()) wrongType(key, "a text");
  const QString text = v.toString().trimmed();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// A present value must be a text, kept as it is; none when missing or null.
std::optional<QString> rawText(const QJsonObject& o, QStringView key) {
  const QJsonValue v = o.value(key);
  if (!present(v)) return std::nullopt;
  if (!v.isString()) wrongType(key, "a text");
  return v.toString();
}

// Unlike its neighbours this gives none for a wrong type instead of throwing, and it keeps "not
// reported" apart from false.
std::optional<bool> optBool(const QJsonValue& v) {
  if (!v.isBool()) return std::nullopt;
  return v.toBool();
}

// The admin records' integers: a number truncated toward zero, 0 when
// missing or null, anything else fails.
qint64 countOf(const QJsonObject& o, QStringView key) {
  const QJsonValue v = o.value(key);
  if (!present(v)) return 0;
  if (!v.isDouble()) wrongType(key, "a number");
  return jsonInteger(v, OutOfRange::saturate).value_or(0);
}

// Like countOf(), but an absent number stays none instead of 0, which linkedLine() relies on to
// leave out the total.
std::optional<qint64> optCount(const QJsonObject& o, QStringView key) {
  const QJsonValue v = o.value(key);
  if (!present(v)) return std::nullopt;
  if (!v.isDouble()) wrongType(key, "a number");
  return jsonInteger(v, OutOfRange::saturate);
}

// A present list must be a list; missing or null gives an empty one.
QJsonArray listOf(const QJsonObject& o, QStringView key) {
  const QJsonValue v = o.value(key);
  if (!present(v)) return {};
  if (!v.isArray()) wrongType(key, "a list");
  return v.toArray();
}

// Each entry as its text form (a number as its digits, true as "true").
QStringList textsOf(const QJsonArray& list) {
  QStringList out;
  for (const QJsonValue& v : list) {
    // Seventeen significant digits tell any two doubles apart and 'g' drops trailing zeros: 3
    // gives "3", but 0.1 gives "0.10000000000000001".
    if (v.isString()) out.append(v.toString());
    else if (v.isBool()) out.append(v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    else if (v.isDouble()) out.append(QString::number(v.toDouble(), 'g', 17));
    else if (v.isNull()) out.append(QStringLiteral("null"));
    else if (v.isArray()) out.append(QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)));
    else out.append(QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact)));
  }
  return out;
}

// The whole trimmed text against `pattern`, as a link.
std::optional<QUrl> matching(const QJsonValue& value, const QRegularExpression& pattern) {
  if (!value.isString()) return std::nullopt;
  const QString text = value.toString().trimmed();
  // hasMatch() alone would accept a match inside a longer text; it covers the whole text only
  // because the callers pass anchored patterns.
  if (!pattern.match(text).hasMatch()) return std::nullopt;
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  return url;
}

}  // namespace

DiscordLinkStatus DiscordLinkStatus::fromJson(const QJsonValue& value) {
  if (!value.isObject()) throw RecordFormatError(QStringLiteral("the Discord link status is not an object"));
  const QJsonObject o = value.toObject();
  DiscordLinkStatus s;
  s.linked = readStrictBool(o.value(u"linked"));
  s.available = readStrictBool(o.value(u"available"));
  s.username = trimmedText(o, u"discord_username");
  s.openUrl = trimmedText(o, u"open_url");
  s.dmEnabled = optBool(o.value(u"dm_enabled"));
  s.dmBlocked = optBool(o.value(u"dm_blocked"));
  // A reason is read only when the block is reported as true. Any other text, or no text at all,
  // counts as dmsClosed, so an unknown reason never fails the record.
  if (s.dmBlocked.value_or(false)) {
    const QJsonValue reason = o.value(u"dm_blocked_reason");
    s.dmBlock = reason.isString() && reason.toString() == u"not in the server" ? DiscordDmBlock::notInServer
                                                                                 : DiscordDmBlock::dmsClosed;
  }
  s.presenceVisible = optBool(o.value(u"presence_visible"));
  s.onlineCount = readIntOrNull(o.value(u"online_count"));
  return s;
}

// The wording is repeated in text(), so a change belongs in both. A literal needs no allocation,
// which suits noexcept.
const char* DiscordUnlinkRefused::what() const noexcept {
  return "Discord can't be unlinked while your Qorvane Dizuro account is suspended.";
}

QString DiscordUnlinkRefused::text() {
  return QStringLiteral("Discord can't be unlinked while your Qorvane Dizuro account is suspended.");
}

DiscordBrandingStatus DiscordBrandingStatus::fromJson(const QJsonValue& value) {
  // A value that is not an object becomes an empty one here and gives zero counts and no warnings;
  // DiscordAdminStatus checks for an object before it calls this.
  const QJsonObject o = value.toObject();
  DiscordBrandingStatus b;
  b.premiumTier = countOf(o, u"premium_tier");
  b.emojiUsed = countOf(o, u"emoji_used");
  b.emojiLimit = countOf(o, u"emoji_limit");
  b.community = readStrictBool(o.value(u"community"));
  b.iconSet = readStrictBool(o.value(u"icon_set"));
  b.bannerSet = readStrictBool(o.value(u"banner_set"));
  b.warnings = textsOf(listOf(o, u"warnings"));
  // The result is dropped on purpose of the type check alone: a synced_at that is present but not
  // a text still throws.
  rawText(o, u"synced_at");
  return b;
}

DiscordSyncProblem DiscordSyncProblem::fromJson(const QJsonValue& value) {
  const QJsonObject o = value.toObject();
  DiscordSyncProblem p;
  // A missing or null text leaves the member at its default, while a present value of another type
  // throws.
  if (auto job = rawText(o, u"job")) p.job = *job;
  if (auto key = rawText(o, u"key")) p.key = *key;
  if (auto error = rawText(o, u"error")) p.error = *error;
  p.failed = readStrictBool(o.value(u"failed"));
  return p;
}

DiscordAdminStatus DiscordAdminStatus::fromJson(const QJsonValue& value) {
  if (!value.isObject()) throw RecordFormatError(QStringLiteral("the Discord status is not an object"));
  const QJsonObject o = value.toObject();
  DiscordAdminStatus s;
  // linked_riders wins whenever it is present, even at 0; with a wrong type it throws and does not
  // fall back to linked.
  s.linked = present(o.value(u"linked_riders")) ? countOf(o, u"linked_riders") : countOf(o, u"linked");
  s.pending = countOf(o, u"pending");
  s.failed = countOf(o, u"failed");
  s.syncActive = readStrictBool(o.value(u"sync_active"));
  s.rolesUsed = countOf(o, u"roles_used");
  s.rolesLimit = countOf(o, u"roles_limit");
  s.channelsUsed = countOf(o, u"channels_used");
  s.channelsLimit = countOf(o, u"channels_limit");
  if (auto synced = rawText(o, u"last_full_sync")) s.lastFullSync = readDateTime(QJsonValue(*synced));
  // Entries that are not objects are skipped, but a wrongly typed field inside an object entry
  // throws and fails the whole status.
  for (const QJsonValue& entry : listOf(o, u"errors"))
    if (entry.isObject()) s.errors.append(DiscordSyncProblem::fromJson(entry));
  if (const QJsonValue branding = o.value(u"branding"); branding.isObject())
    s.branding = DiscordBrandingStatus::fromJson(branding);
  s.teamEmojis = countOf(o, u"team_emojis");
  s.activeRiders = optCount(o, u"active_riders");
  s.info = textsOf(listOf(o, u"info"));
  s.highlightsActive = optBool(o.value(u"highlights_active"));
  return s;
}

QString DiscordAdminStatus::capacityLine() const {
  // Each arg() fills the lowest marker left, so the calls must keep this order: 12, 250, 30 and
  // 500 give "Roles 12/250 · Channels 30/500".
  return QStringLiteral("Roles %1/%2 · Channels %3/%4").arg(rolesUsed).arg(rolesLimit).arg(channelsUsed).arg(channelsLimit);
}

QString DiscordAdminStatus::linkedLine() const {
  // With 40 linked and 55 active riders the line is "40 of 55"; without a reported total it is
  // "40".
  if (!activeRiders) return QString::number(linked);
  return QString::number(linked) + QStringLiteral(" of ") + QString::number(*activeRiders);
}

std::optional<TeamDiscordPanelData> TeamDiscordPanelData::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  TeamDiscordPanelData d;
  d.linked = readStrictBool(o.value(u"linked"));
  d.generalUrl = discordChannelUri(o.value(u"general_url"));
  d.staffUrl = discordChannelUri(o.value(u"staff_url"));
  d.voiceUrl = discordChannelUri(o.value(u"voice_url"));
  d.oneToOneUrl = discordChannelUri(o.value(u"one_to_one_url"));
  // Broken entries are passed over one by one, yet an on_radio that is present and not a list
  // throws.
  for (const QJsonValue& entry : listOf(o, u"on_radio")) {
    const QJsonObject member = entry.toObject();
    const QJsonValue name = member.value(u"name");
    // Reading the name before this check does no harm, as toObject() gives an empty object for any
    // other type.
    if (!entry.isObject() || !name.isString()) continue;
    d.onRadio.append(RadioMember{name.toString(), readStrictBool(member.value(u"muted")),
                                 readStrictBool(member.value(u"me"))});
  }
  d.linkedCount = readIntOrNull(o.value(u"linked_count"));
  d.rosterCount = readIntOrNull(o.value(u"roster_count"));
  for (const QJsonValue& entry : listOf(o, u"pins")) {
    if (!entry.isObject()) continue;
    const QJsonObject pin = entry.toObject();
    const QJsonValue content = pin.value(u"content");
    // Trimming only decides whether the pin is blank; the content of a kept pin is stored with its
    // spaces. An author that is present but not a text throws.
    if (!content.isString() || content.toString().trimmed().isEmpty()) continue;
    d.pins.append(TeamPin{content.toString(), trimmedText(pin, u"author"), discordChannelUri(pin.value(u"url"))});
  }
  return d;
}

std::optional<StageDiscordLinks> StageDiscordLinks::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  StageDiscordLinks s;
  s.linked = readStrictBool(o.value(u"linked"));
  // The thread and the voice link share the channel pattern, and the event link has its own, so a
  // channel address in event_url gives none.
  s.threadUrl = discordChannelUri(o.value(u"thread_url"));
  s.eventUrl = discordEventUri(o.value(u"event_url"));
  s.interested = readIntOrNull(o.value(u"interested"));
  s.teamName = trimmedText(o, u"team_name");
  s.teamRadio = readIntOrNull(o.value(u"team_radio"));
  s.voiceUrl = discordChannelUri(o.value(u"voice_url"));
  return s;
}

std::optional<QUrl> discordChannelUri(const QJsonValue& value) {
  // Two groups of 1 to 25 digits are required and a third is optional: channels/1/2 and
  // channels/1/2/3 fit, channels/1 and a trailing "/" do not. Being static, the pattern is built
  // once.
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
      QStringLiteral("https://discord\\.com/channels/[0-9]{1,25}/[0-9]{1,25}(/[0-9]{1,25})?")));
  return matching(value, pattern);
}

std::optional<QUrl> discordEventUri(const QJsonValue& value) {
  // Exactly two digit groups, with no optional third as in the channel links.
  static const QRegularExpression pattern(
      QRegularExpression::anchoredPattern(QStringLiteral("https://discord\\.com/events/[0-9]{1,25}/[0-9]{1,25}")));
  return matching(value, pattern);
}

std::optional<QUrl> parseDmPeer(const QJsonValue& value) {
  // At least five digits are needed: users/12345 fits, users/1234 gives none.
  static const QRegularExpression pattern(
      QRegularExpression::anchoredPattern(QStringLiteral("https://discord\\.com/users/[0-9]{5,25}")));
  return matching(value, pattern);
}

QHash<QString, bool> parseRidersLinked(const QJsonValue& value) {
  QHash<QString, bool> linked;
  // An absent list means no riders and gives an empty map; any other value that is not a list
  // throws.
  if (!present(value)) return linked;
  if (!value.isArray()) throw RecordFormatError(QStringLiteral("the linked riders are not a list"));
  for (const QJsonValue& entry : value.toArray()) {
    const QJsonValue rider = entry.toObject().value(u"rider_id");
    if (!entry.isObject() || !rider.isString()) continue;
    // insert() replaces, so a rider listed twice keeps the last entry's state.
    linked.insert(rider.toString(), readStrictBool(entry.toObject().value(u"linked")));
  }
  return linked;
}

void ensureUnlinked(const QJsonArray& deletedRows) {
  // An empty list of deleted rows is taken as the refusal; one row or more passes, whatever it
  // contains.
  if (deletedRows.isEmpty()) throw DiscordUnlinkRefused();
}

}  // namespace qor
