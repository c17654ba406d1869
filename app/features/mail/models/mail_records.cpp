/*
 * Turns the backend's mail JSON into typed records and maps the mail enums to their keys, labels
 * and icons. MailItem::fromJson and MailListItem::fromRow are the entry points for whole records;
 * they use the small readers at the top and the fromJson functions of the parts they hold. Fields
 * that can't be read become absent, empty, zero or the epoch, while a bad case key throws and
 * rejects the record. Lookups from a key search the same functions or table that produce the keys,
 * so the two directions agree.
 */
#include "app/features/mail/models/mail_records.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <cstdlib>

namespace qor {

namespace {

// Mail JSON is lenient: a value of the wrong kind reads as absent. Only the
// case key, the mail's identity, is strict.
std::optional<QString> text(const QJsonObject& json, const char* key) {
  // A missing key gives an undefined value and so reads as absent too. An empty text counts as
  // present, and a number is not converted; textForm() does that.
  const QJsonValue v = json.value(QLatin1String(key));
  if (v.isString()) return v.toString();
  return std::nullopt;
}

// The fallback stands in for a missing or wrong-kind value only; an empty text is kept as it is.
QString textOr(const QJsonObject& json, const char* key, const QString& fallback) {
  return text(json, key).value_or(fallback);
}

// Any non-null value in its text form.
std::optional<QString> textForm(const QJsonValue& v) {
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  if (v.isString()) return v.toString();
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (v.isDouble()) {
    const double d = v.toDouble();
    // Whole numbers print without a fraction or exponent, so an id sent as 42 becomes "42". The
    // comparison makes sure that nothing was lost in the conversion.
    if (const std::optional<qint64> whole = readIntOrNull(v); whole && double(*whole) == d)
      return QString::number(*whole);
    // 17 significant digits are enough to tell any two doubles apart.
    return QString::number(d, 'g', 17);
  }
  // Arrays and objects keep their JSON form without spaces: [1, 2] becomes "[1,2]".
  if (v.isArray()) return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
  return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

// `record` only names the kind of record in the error text, as in: mail row: "case_key" is not a
// text. An empty text passes.
QString requiredCaseKey(const QJsonObject& json, const char* record) {
  const QJsonValue v = json.value(QStringLiteral("case_key"));
  if (!v.isString())
    throw RecordFormatError(QString::fromLatin1(record) + QStringLiteral(": \"case_key\" is not a text"));
  return v.toString();
}

// The fallback is a valid date, so callers can compare and format it without a check.
QDateTime dateOrEpoch(const QJsonValue& v) {
  if (std::optional<QDateTime> t = readDateTime(v)) return t->toUTC();
  return QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
}

// Accepts numbers sent as text as well: " 12 " gives 12. Text that is no whole number, such as
// "12.5" or "abc", gives 0, as do null and true.
qint64 wholeNumber(const QJsonValue& v) {
  if (v.isDouble()) return readIntOrNull(v).value_or(0);
  if (std::optional<QString> t = textForm(v)) {
    bool ok = false;
    const qint64 n = t->trimmed().toLongLong(&ok);
    return ok ? n : 0;
  }
  return 0;
}

// Null entries are dropped and other kinds become text: [3, null, "x"] gives "3" and "x".
QStringList labelList(const QJsonValue& v) {
  QStringList out;
  if (!v.isArray()) return out;
  for (const QJsonValue& e : v.toArray())
    if (std::optional<QString> t = textForm(e)) out << *t;
  return out;
}

// For fields where blank means not given: "  " reads as absent and " Coach " as "Coach".
std::optional<QString> trimmedNonBlank(const QJsonObject& json, const char* key) {
  const std::optional<QString> t = text(json, key);
  if (!t || t->trimmed().isEmpty()) return std::nullopt;
  return t->trimmed();
}

// One action with the id used in JSON and the label shown to the user. Labels repeat ("Decline"
// stands for four actions), so only the id can lead back to the action.
struct ActionRow {
  MailAction action;
  const char* id;
  const char* label;
};
// Ids must be unique, as the first match wins. The row order is also the order allMailActions()
// returns.
constexpr ActionRow kActions[] = {
    {MailAction::accept, "accept", "Accept"},
    {MailAction::reject, "reject", "Decline"},
    {MailAction::counter, "counter", "Counter"},
    {MailAction::withdraw, "withdraw", "Withdraw"},
    {MailAction::acceptCounter, "accept_counter", "Accept counter"},
    {MailAction::counterBack, "counter_back", "Counter back"},
    {MailAction::decline, "decline", "Decline"},
    {MailAction::acceptApplication, "accept_application", "Accept"},
    {MailAction::declineApplication, "decline_application", "Decline"},
    {MailAction::withdrawApplication, "withdraw_application", "Withdraw application"},
    {MailAction::readBriefing, "read_briefing", "Read briefing"},
    {MailAction::setLineup, "set_lineup", "Set line-up"},
    {MailAction::setAvailability, "set_availability", "Set availability"},
    {MailAction::openResults, "open_results", "Open results"},
    {MailAction::joinZwift, "join_zwift", "Join on Zwift"},
    {MailAction::readReport, "read_report", "Read report"},
    {MailAction::openFinances, "open_finances", "Open Finances"},
    {MailAction::openPrivacy, "open_privacy", "Open Privacy"},
    {MailAction::connectDiscord, "connect_discord", "Connect Discord"},
    {MailAction::releaseRider, "release_rider", "Release"},
    {MailAction::declineRelease, "decline_release", "Decline"},
    {MailAction::cancelReleaseRequest, "cancel_release_request", "Withdraw request"},
    {MailAction::raceReview, "race_review", "Race review"},
};

const ActionRow& actionRow(MailAction action) {
  for (const ActionRow& row : kActions)
    if (row.action == action) return row;
  // An action without a row would get the id and label of the first one, accept, so each new
  // MailAction needs its row in the table.
  return kActions[0];
}

}  // namespace

// --- folders, categories, filters ---------------------------------------------

QList<MailFolder> allMailFolders() {
  // mailFolderFromSql() searches this list, so a folder left out of it would read back as the
  // inbox.
  return {MailFolder::inbox, MailFolder::action, MailFolder::messages,
          MailFolder::starred, MailFolder::sent, MailFolder::archive};
}

QString mailFolderKey(MailFolder folder) {
  // There is no default case, so a compiler that warns about switches can point out a folder that
  // was forgotten. The empty return covers values outside the enum.
  switch (folder) {
    case MailFolder::inbox: return QStringLiteral("inbox");
    case MailFolder::action: return QStringLiteral("action");
    case MailFolder::messages: return QStringLiteral("messages");
    case MailFolder::starred: return QStringLiteral("starred");
    case MailFolder::sent: return QStringLiteral("sent");
    case MailFolder::archive: return QStringLiteral("archive");
  }
  return {};
}

// The shown names part from the keys in places: action is "Needs you" and starred is "Pinned".
QString mailFolderLabel(MailFolder folder) {
  switch (folder) {
    case MailFolder::inbox: return QStringLiteral("Inbox");
    case MailFolder::action: return QStringLiteral("Needs you");
    case MailFolder::messages: return QStringLiteral("Messages");
    case MailFolder::starred: return QStringLiteral("Pinned");
    case MailFolder::sent: return QStringLiteral("Sent");
    case MailFolder::archive: return QStringLiteral("Archive");
  }
  return {};
}

QString mailFolderIcon(MailFolder folder) {
  switch (folder) {
    case MailFolder::inbox: return QStringLiteral("inbox");
    case MailFolder::action: return QStringLiteral("pending_actions");
    case MailFolder::messages: return QStringLiteral("chat_bubble_outline");
    case MailFolder::starred: return QStringLiteral("push_pin");
    case MailFolder::sent: return QStringLiteral("send");
    case MailFolder::archive: return QStringLiteral("archive");
  }
  return {};
}

// Never fails: an absent or unknown key leads to the inbox. The comparison is case-sensitive.
MailFolder mailFolderFromSql(const std::optional<QString>& key) {
  if (key)
    for (MailFolder f : allMailFolders())
      if (mailFolderKey(f) == *key) return f;
  return MailFolder::inbox;
}

// Falls back to all, so an unknown category narrows nothing down.
MailCategory mailCategoryFromSql(const std::optional<QString>& key) {
  if (!key) return MailCategory::all;
  return mailCategoryFromId(*key).value_or(MailCategory::all);
}

QString mailCategoryIcon(MailCategory category) {
  switch (category) {
    case MailCategory::all: return QStringLiteral("all_inbox");
    case MailCategory::contracts: return QStringLiteral("handshake");
    case MailCategory::results: return QStringLiteral("emoji_events");
    case MailCategory::team: return QStringLiteral("groups");
    case MailCategory::league: return QStringLiteral("account_balance");
    case MailCategory::system: return QStringLiteral("settings");
  }
  return {};
}

// mailFilterFromSql() compares against these texts, so changing one changes what can be read back
// as well.
QString mailFilterKey(MailFilter filter) {
  switch (filter) {
    case MailFilter::contracts: return QStringLiteral("contracts");
    case MailFilter::recruitment: return QStringLiteral("recruitment");
    case MailFilter::racing: return QStringLiteral("racing");
    case MailFilter::team: return QStringLiteral("team");
    case MailFilter::finance: return QStringLiteral("finance");
    case MailFilter::leagueOffice: return QStringLiteral("league_office");
    case MailFilter::account: return QStringLiteral("account");
  }
  return {};
}

QString mailFilterLabel(MailFilter filter) {
  switch (filter) {
    case MailFilter::contracts: return QStringLiteral("Contracts & transfers");
    case MailFilter::recruitment: return QStringLiteral("Recruitment");
    case MailFilter::racing: return QStringLiteral("Dizuro");
    case MailFilter::team: return QStringLiteral("Team");
    case MailFilter::finance: return QStringLiteral("Finance");
    case MailFilter::leagueOffice: return QStringLiteral("League Office");
    case MailFilter::account: return QStringLiteral("Account");
  }
  return {};
}

// Unlike the folder lookup there is no default here: an unknown key means no filter. A new filter
// must join the list below to be found.
std::optional<MailFilter> mailFilterFromSql(const std::optional<QString>& key) {
  if (!key) return std::nullopt;
  for (MailFilter f : {MailFilter::contracts, MailFilter::recruitment, MailFilter::racing, MailFilter::team,
                       MailFilter::finance, MailFilter::leagueOffice, MailFilter::account})
    if (mailFilterKey(f) == *key) return f;
  return std::nullopt;
}

// Seven filters share five categories, so the way back is not unique: contracts and recruitment
// both give contracts, team and finance both give team.
std::optional<MailCategory> mailCategoryFromFilter(std::optional<MailFilter> filter) {
  if (!filter) return std::nullopt;
  switch (*filter) {
    case MailFilter::contracts:
    case MailFilter::recruitment: return MailCategory::contracts;
    case MailFilter::racing: return MailCategory::results;
    case MailFilter::team:
    case MailFilter::finance: return MailCategory::team;
    case MailFilter::leagueOffice: return MailCategory::league;
    case MailFilter::account: return MailCategory::system;
  }
  return std::nullopt;
}

// --- actions ------------------------------------------------------------------

QList<MailAction> allMailActions() {
  QList<MailAction> out;
  for (const ActionRow& row : kActions) out << row.action;
  return out;
}

QString mailActionId(MailAction action) {
  return QString::fromLatin1(actionRow(action).id);
}

QString mailActionLabel(MailAction action) {
  return QString::fromLatin1(actionRow(action).label);
}

// Ids match exactly, case included; an unknown one gives nothing, not the table's fallback row.
std::optional<MailAction> mailActionFromId(const QString& id) {
  for (const ActionRow& row : kActions)
    if (id == QLatin1String(row.id)) return row.action;
  return std::nullopt;
}

// Keeps the order received and skips what it can't use: ["accept", "foo", 3, "accept"] gives
// accept once.
QList<MailAction> mailActionsFrom(const QJsonValue& value) {
  QList<MailAction> out;
  if (!value.isArray()) return out;
  for (const QJsonValue& e : value.toArray()) {
    if (!e.isString()) continue;
    const std::optional<MailAction> a = mailActionFromId(e.toString());
    if (a && !out.contains(*a)) out << *a;
  }
  return out;
}

// Actions that turn something down or take it back. Anything not listed counts as not negative, so
// a new refusal has to be added here.
bool mailActionIsNegative(MailAction a) {
  switch (a) {
    case MailAction::reject:
    case MailAction::decline:
    case MailAction::withdraw:
    case MailAction::declineApplication:
    case MailAction::withdrawApplication:
    case MailAction::declineRelease:
    case MailAction::cancelReleaseRequest: return true;
    default: return false;
  }
}

// Shares no action with the negative list above. Accepting, countering, releaseRider and
// setAvailability are in neither.
bool mailActionIsNavigation(MailAction a) {
  switch (a) {
    case MailAction::readBriefing:
    case MailAction::readReport:
    case MailAction::openFinances:
    case MailAction::openPrivacy:
    case MailAction::connectDiscord:
    case MailAction::setLineup:
    case MailAction::openResults:
    case MailAction::joinZwift:
    case MailAction::raceReview: return true;
    default: return false;
  }
}

// --- records --------------------------------------------------------------------

MailSender MailSender::fromJson(const QJsonValue& value) {
  // A value that is no object gives the default sender and skips the name fallbacks further down.
  MailSender s;
  if (!value.isObject()) return s;
  const QJsonObject json = value.toObject();
  const QString kind = textOr(json, "kind", {});
  // "rider" and "person" mean the same here. A missing or unknown kind counts as the league
  // office.
  if (kind == u"club") s.kind = MailSenderKind::club;
  else if (kind == u"rider" || kind == u"person") s.kind = MailSenderKind::rider;
  else if (kind == u"desk") s.kind = MailSenderKind::desk;
  else s.kind = MailSenderKind::leagueOffice;
  const MailSenderKind readKind = s.kind;
  s.name = textOr(json, "name", {}).trimmed();
  s.id = textForm(json.value(QStringLiteral("id")));
  // The league's own account signs as "QOR"; a rider or club of that name is not the league.
  const bool leagueSide = readKind == MailSenderKind::leagueOffice || readKind == MailSenderKind::desk;
  // An office sender with the short name leaves this step with the full name and the id "account";
  // the next step then makes it a desk. A rider with the short name keeps name, id and kind.
  if (leagueSide && s.name == u"QOR") {
    s.name = QStringLiteral("Qorvane Dizuro");
    s.id = QStringLiteral("account");
  }
  // Has to follow the renaming, so that both spellings of the name end up as a desk.
  if (s.name == u"Qorvane Dizuro" && s.kind == MailSenderKind::leagueOffice) s.kind = MailSenderKind::desk;
  if (s.name.isEmpty())
    s.name = readKind == MailSenderKind::leagueOffice ? QStringLiteral("League Office") : QStringLiteral("Unknown");
  // The tag is kept as sent, even if blank, whereas a blank role or club id reads as absent.
  s.tag = text(json, "tag");
  s.role = trimmedNonBlank(json, "role");
  s.clubId = trimmedNonBlank(json, "club_id");
  return s;
}

// Without a known state there is no case state at all, even if an expiry time was sent.
std::optional<MailCaseState> MailCaseState::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject json = value.toObject();
  const QString state = textOr(json, "state", {});
  MailCaseState s;
  if (state == u"your_turn") s.status = MailCaseStatus::yourTurn;
  else if (state == u"waiting") s.status = MailCaseStatus::waiting;
  else if (state == u"closed") s.status = MailCaseStatus::closed;
  else return std::nullopt;
  // An unreadable time leaves the expiry unset; the epoch used elsewhere would look like a case
  // that ran out long ago.
  if (std::optional<QDateTime> t = readDateTime(json.value(QStringLiteral("expires_at")))) s.expiresAt = t->toUTC();
  s.waitingFor = text(json, "waiting_for");
  return s;
}

// True only for an open case with more than 0 and less than 48 hours left. With 47 hours left it
// is soon; at exactly 48 hours, or once the time has passed, it is not.
bool MailCaseState::expiresSoon(const QDateTime& now) const {
  if (status == MailCaseStatus::closed || !expiresAt) return false;
  if (*expiresAt <= now) return false;
  return now.msecsTo(*expiresAt) < qint64(48) * 3600 * 1000;
}

MailHistoryEntry MailHistoryEntry::fromJson(const QJsonObject& json) {
  MailHistoryEntry e;
  e.title = textOr(json, "title", {});
  e.body = text(json, "body");
  e.at = dateOrEpoch(json.value(QStringLiteral("at")));
  return e;
}

MailLabel MailLabel::fromJson(const QJsonObject& json) {
  MailLabel l;
  // The id may come as a number or a text: 7 and "7" both give "7".
  l.id = textForm(json.value(QStringLiteral("id"))).value_or(QString());
  l.name = textOr(json, "name", {});
  const QJsonValue count = json.value(QStringLiteral("count"));
  // Only a JSON number counts here; a count sent as text gives 0, unlike in wholeNumber().
  l.count = count.isDouble() ? readIntOrNull(count).value_or(0) : 0;
  return l;
}

// A value that is no object gives default counts, and so does each count that can't be read give
// 0, so a partial answer still works.
MailCounts MailCounts::fromJson(const QJsonValue& value) {
  MailCounts c;
  if (!value.isObject()) return c;
  const QJsonObject json = value.toObject();
  c.unread = wholeNumber(json.value(QStringLiteral("unread")));
  c.action = wholeNumber(json.value(QStringLiteral("action")));
  c.messagesUnread = wholeNumber(json.value(QStringLiteral("messages_unread")));
  const QJsonValue groups = json.value(QStringLiteral("groups"));
  if (groups.isObject()) {
    const QJsonObject g = groups.toObject();
    // Groups whose key names no category are left out.
    for (auto it = g.begin(); it != g.end(); ++it)
      if (std::optional<MailCategory> cat = mailCategoryFromId(it.key())) c.groups.insert(*cat, wholeNumber(it.value()));
  }
  return c;
}

const MailCounts& MailCounts::zero() {
  // One shared constant, built on first use and alive until the program ends, so callers may keep
  // the reference.
  static const MailCounts counts;
  return counts;
}

const MailListFilters& MailListFilters::empty() {
  static const MailListFilters filters;
  return filters;
}

bool MailListFilters::isEmpty() const {
  // A sender of spaces only is no filter. For unread it matters whether a value is set, not which:
  // unread = false still filters.
  return (!from || from->trimmed().isEmpty()) && !unread && !since && !label;
}

int MailListFilters::count() const {
  // Counts 0 to 4 by the same tests as isEmpty(), so 0 means empty. A sender "team" with unread =
  // false gives 2.
  return int(from && !from->trimmed().isEmpty()) + int(unread.has_value()) + int(since.has_value()) +
         int(label.has_value());
}

MailListFilters MailListFilters::copyWith(const Changes& changes) const {
  // An unset optional in the changes means "leave as it is", so emptying a filter needs its own
  // clear flag. When both are given, clearing wins.
  MailListFilters f = *this;
  if (changes.clearFrom) f.from.reset();
  else if (changes.from) f.from = changes.from;
  if (changes.clearUnread) f.unread.reset();
  else if (changes.unread) f.unread = changes.unread;
  if (changes.clearSince) f.since.reset();
  else if (changes.since) f.since = changes.since;
  if (changes.clearLabel) f.label.reset();
  else if (changes.label) f.label = changes.label;
  return f;
}

size_t qHash(const MailListFilters& f, size_t seed) {
  // Unread hashes as 0 for unset, 1 for false and 2 for true. An unset sender hashes like an empty
  // one, which is allowed: equal filters must share a hash, but different ones may collide.
  return qHashMulti(seed, f.from.value_or(QString()), f.unread ? int(*f.unread) + 1 : 0,
                    f.since ? f.since->toMSecsSinceEpoch() : qint64(-1), f.label.value_or(QString()));
}

QString mailDateRangeLabel(MailDateRange range) {
  switch (range) {
    case MailDateRange::any: return QStringLiteral("Any time");
    case MailDateRange::today: return QStringLiteral("Today");
    case MailDateRange::week: return QStringLiteral("Last 7 days");
    case MailDateRange::month: return QStringLiteral("Last 30 days");
  }
  return {};
}

// Finds the range again from a stored start time. At 15:00, last midnight is 15 hours back on the
// same date and gives today; 20:00 yesterday is only 19 hours back but on another date and gives
// week. A start up to 8 days back is still week, so one taken 7 days back keeps its label for
// another day; anything older is month.
MailDateRange mailDateRangeOf(const std::optional<QDateTime>& since) {
  if (!since) return MailDateRange::any;
  const QDateTime now = clock().nowDateTime().toLocalTime();
  const QDateTime t = since->toLocalTime();
  // The distance has no sign, so a start slightly ahead of the clock is treated like one slightly
  // behind it.
  const qint64 diff = std::abs(t.msecsTo(now));
  // Calendar days in local time, not the day of the month alone.
  if (diff <= qint64(25) * 3600 * 1000 && t.date() == now.date()) return MailDateRange::today;
  return diff > qint64(8) * 24 * 3600 * 1000 ? MailDateRange::month : MailDateRange::week;
}

std::optional<QDateTime> mailDateRangeSince(MailDateRange range) {
  // Today starts at local midnight, while week and month go back 7 or 30 days from this very
  // moment. mailDateRangeOf() relies on these distances to name the range again.
  const QDateTime now = clock().nowDateTime().toLocalTime();
  switch (range) {
    case MailDateRange::any: return std::nullopt;
    case MailDateRange::today: return QDateTime(now.date(), QTime(0, 0));
    case MailDateRange::week: return now.addDays(-7);
    case MailDateRange::month: return now.addDays(-30);
  }
  return std::nullopt;
}

MailItem MailItem::fromJson(const QJsonObject& json) {
  MailItem m;
  // Read first, as it is the field that can reject the whole mail.
  m.caseKey = requiredCaseKey(json, "mail");
  m.sourceTable = textOr(json, "source_table", {});
  m.sourceId = textForm(json.value(QStringLiteral("source_id"))).value_or(QString());
  m.category = textOr(json, "category", QStringLiteral("team"));
  m.sender = MailSender::fromJson(json.value(QStringLiteral("sender")));
  m.subject = textOr(json, "subject", {});
  m.body = text(json, "body");
  m.route = text(json, "route");
  m.eventAt = dateOrEpoch(json.value(QStringLiteral("event_at")));
  m.starred = readStrictBool(json.value(QStringLiteral("starred")));
  m.archived = readStrictBool(json.value(QStringLiteral("archived")));
  m.muted = readStrictBool(json.value(QStringLiteral("muted")));
  m.state = MailCaseState::fromJson(json.value(QStringLiteral("state")));
  const QJsonValue history = json.value(QStringLiteral("history"));
  // Entries that are no objects are skipped, and the rest keep their order.
  if (history.isArray())
    for (const QJsonValue& e : history.toArray())
      if (e.isObject()) m.history << MailHistoryEntry::fromJson(e.toObject());
  const QJsonValue facts = json.value(QStringLiteral("facts"));
  // Facts stay unset unless an object came, which is what tag() and factsKind() test for.
  if (facts.isObject()) m.facts = facts.toObject();
  m.actions = mailActionsFrom(json.value(QStringLiteral("actions")));
  m.kindTag = MailKindTag::fromId(text(json, "kind_tag"));
  m.labels = labelList(json.value(QStringLiteral("labels")));
  m.sent = readStrictBool(json.value(QStringLiteral("sent")));
  const QJsonValue to = json.value(QStringLiteral("to"));
  // No recipient is left as absent; reading it anyway would give a default sender in its place.
  if (to.isObject()) m.to = MailSender::fromJson(to);
  return m;
}

// A kind tag sent by the backend wins. Without one it is derived from the case key, the category
// and, if the facts hold it as a text, "mail_kind".
MailKindTag MailItem::tag() const {
  if (kindTag) return *kindTag;
  std::optional<QString> metadataKind;
  if (facts) {
    const QJsonValue v = facts->value(QStringLiteral("mail_kind"));
    if (v.isString()) metadataKind = v.toString();
  }
  return MailKindTag::derive(caseKey, category, metadataKind);
}

// Reads "kind" from the facts, a different entry from the "mail_kind" that tag() uses.
std::optional<QString> MailItem::factsKind() const {
  if (!facts) return std::nullopt;
  const QJsonValue v = facts->value(QStringLiteral("kind"));
  if (!v.isString()) return std::nullopt;
  return v.toString();
}

// Returns a changed copy and leaves this mail as it was; flags that are not set keep their value.
MailItem MailItem::copyWith(const Flags& flags) const {
  MailItem m = *this;
  if (flags.starred) m.starred = *flags.starred;
  if (flags.archived) m.archived = *flags.archived;
  if (flags.muted) m.muted = *flags.muted;
  return m;
}

// Prefers the time exactly as received, because QDateTime holds only milliseconds: a time ending
// in .123456 would come back as .123 and no longer match its row.
QString MailListItem::cursorTime() const {
  return eventAtText.isEmpty() ? eventAt.toUTC().toString(Qt::ISODateWithMs) : eventAtText;
}

MailListItem MailListItem::fromRow(const QJsonObject& json) {
  MailListItem r;
  // Any kind other than "conversation", a missing one included, makes the row a mail.
  r.kind = textOr(json, "kind", {}) == u"conversation" ? MailItemKind::conversation : MailItemKind::mail;
  r.caseKey = requiredCaseKey(json, "mail row");
  r.id = textForm(json.value(QStringLiteral("id"))).value_or(QString());
  r.category = textOr(json, "category", QStringLiteral("team"));
  r.sender = MailSender::fromJson(json.value(QStringLiteral("sender")));
  r.subject = textOr(json, "subject", {});
  r.preview = text(json, "preview");
  r.eventAt = dateOrEpoch(json.value(QStringLiteral("event_at")));
  // Empty if the time was not sent as text; cursorTime() then builds one from eventAt.
  r.eventAtText = json.value(QStringLiteral("event_at")).toString();
  r.unread = readStrictBool(json.value(QStringLiteral("unread")));
  r.starred = readStrictBool(json.value(QStringLiteral("starred")));
  r.archived = readStrictBool(json.value(QStringLiteral("archived")));
  r.hasAction = readStrictBool(json.value(QStringLiteral("has_action")));
  // The same shape as a mail's "state", so the same reader serves both.
  r.actionHint = MailCaseState::fromJson(json.value(QStringLiteral("action_hint")));
  r.route = text(json, "route");
  r.kindTag = MailKindTag::fromId(text(json, "kind_tag"));
  r.muted = readStrictBool(json.value(QStringLiteral("muted")));
  r.labels = labelList(json.value(QStringLiteral("labels")));
  return r;
}

MailKindTag MailListItem::tag() const {
  if (kindTag) return *kindTag;
  // A row carries no facts, so unlike MailItem::tag() only the case key and category can help
  // here.
  return MailKindTag::derive(caseKey, category);
}

// Goes by the tag, so a kind tag that was sent counts before the row's own category text.
std::optional<MailCategory> MailListItem::mailCategory() const {
  return tag().category();
}

std::optional<QString> MailListItem::conversationId() const {
  if (!isConversation()) return std::nullopt;
  // The id is what follows the prefix in the case key; a key no longer than the prefix gives an
  // empty text.
  return caseKey.mid(kConversationPrefix);
}

}  // namespace qor
