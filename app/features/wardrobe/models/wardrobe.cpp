/*
 * Turns the backend's wardrobe answer into typed items and derives the titles, date lines, race
 * lines and filtered lists shown for them. Wardrobe::fromJson() walks the list and hands each
 * object to WardrobeItem::fromJson(), which reads the fields that belong to the item's kind. Two
 * kinds of bad input are kept apart: an item without a usable kind or key is dropped, while a
 * wrong JSON type under a text key throws and fails the whole answer. The later methods only read
 * the parsed values, where an empty optional means the answer told nothing.
 */
#include "app/features/wardrobe/models/wardrobe.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/league_time.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "app/core/utils/time_labels.h"

#include <QJsonArray>

#include <limits>

namespace qor {

namespace {

// Every text key: a text or absent (another JSON type makes the answer
// unreadable), trimmed, and blank counts as absent.
std::optional<QString> textOf(const QJsonObject& json, QStringView key) {
  std::optional<QString> v = strict::optText(json, key);
  if (!v) return std::nullopt;
  QString t = v->trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

std::optional<int> intOf(const QJsonObject& json, const char* key) {
  const std::optional<qint64> v = readIntOrNull(json.value(QLatin1StringView(key)));
  if (!v) return std::nullopt;
  // Values outside int are held at its limits instead of wrapping: 3000000000 becomes 2147483647.
  return int(std::clamp<qint64>(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<QDateTime> dateOf(const QJsonObject& json, QStringView key) {
  // Read as a text first: a date of another JSON type is as unreadable as
  // any other text key.
  if (!textOf(json, key)) return std::nullopt;
  return readLocalDateTime(json.value(key));
}

// The match is case-sensitive, on text that textOf() has already trimmed. An unknown word gives
// none, which makes the caller skip the item.
std::optional<WardrobeKind> kindOf(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  if (*text == u"home") return WardrobeKind::home;
  if (*text == u"away") return WardrobeKind::away;
  if (*text == u"won") return WardrobeKind::won;
  if (*text == u"special") return WardrobeKind::special;
  return std::nullopt;
}

QString monthYear(const QDateTime& t) {
  // The month is taken after converting to local time, so a UTC time of 23:30 on 31 March reads as
  // April in a zone two hours ahead.
  const QDate d = t.toLocalTime().date();
  return monthAbbreviation(d.month()) + QLatin1Char(' ') + QString::number(d.year());
}

QString plural(int n, const char* one, const char* many) {
  // The singular is passed as a whole phrase with its number, the plural as the bare noun: n = 1
  // gives "1 win", n = 3 gives "3 wins".
  return n == 1 ? QString::fromUtf8(one) : QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(many);
}

}  // namespace

QString wardrobeKindLabel(WardrobeKind kind) {
  switch (kind) {
    case WardrobeKind::home: return QStringLiteral("Team kit");
    case WardrobeKind::away: return QStringLiteral("Away kit");
    case WardrobeKind::won: return QStringLiteral("Won");
    case WardrobeKind::special: return QStringLiteral("Special");
  }
  return {};
}

QString wardrobeFilterLabel(WardrobeFilter filter) {
  switch (filter) {
    case WardrobeFilter::all: return QStringLiteral("All");
    case WardrobeFilter::team: return QStringLiteral("Team kits");
    case WardrobeFilter::won: return QStringLiteral("Won");
    case WardrobeFilter::special: return QStringLiteral("Special");
  }
  return {};
}

QString wardrobeFilterKey(WardrobeFilter filter) {
  switch (filter) {
    case WardrobeFilter::all: return QStringLiteral("all");
    case WardrobeFilter::team: return QStringLiteral("team");
    case WardrobeFilter::won: return QStringLiteral("won");
    case WardrobeFilter::special: return QStringLiteral("special");
  }
  return {};
}

bool wardrobeFilterKeeps(WardrobeFilter filter, WardrobeKind kind) {
  switch (filter) {
    case WardrobeFilter::all: return true;
    // One filter covers both home and away, so team, won and special together cover each of the
    // four kinds exactly once.
    case WardrobeFilter::team: return kind == WardrobeKind::home || kind == WardrobeKind::away;
    case WardrobeFilter::won: return kind == WardrobeKind::won;
    case WardrobeFilter::special: return kind == WardrobeKind::special;
  }
  return false;
}

std::optional<WardrobeItem> WardrobeItem::fromJson(const QJsonObject& json) {
  const std::optional<WardrobeKind> kind = kindOf(textOf(json, u"kind"));
  const std::optional<QString> key = textOf(json, u"key");
  const std::optional<QString> teamName = textOf(json, u"team_name");
  const std::optional<QString> teamTag = textOf(json, u"team_tag");
  const std::optional<QJsonObject> identityJson = strict::object(json, u"identity");
  // Read before any item is skipped: a wrong type anywhere fails the answer.
  for (const QString& k : {QStringLiteral("team_id"), QStringLiteral("season"), QStringLiteral("from"),
                           QStringLiteral("to"), QStringLiteral("front_url"), QStringLiteral("back_url"),
                           QStringLiteral("jersey"), QStringLiteral("title"), QStringLiteral("date"),
                           QStringLiteral("note"), QStringLiteral("name")})
    (void)textOf(json, k);
  // An item of unknown kind is skipped here, but only after the loop above: if its "season" were a
  // number, the whole answer would already have failed.
  if (!kind || !key) return std::nullopt;

  WardrobeItem item;
  item.key = *key;
  item.kind = *kind;
  switch (*kind) {
    case WardrobeKind::home:
    case WardrobeKind::away: {
      // A missing identity becomes an empty object, so the kit is still built, from the team name
      // and the row values.
      const QJsonObject identity = identityJson.value_or(QJsonObject());
      const QString name = teamName.value_or(QStringLiteral("Team"));
      TeamRowValues row;
      row.tag = teamTag;
      row.logoUrl = textOf(identity, u"logo_url");
      item.identity = TeamIdentity::fromJson(identity, name, row);
      item.title = name + QStringLiteral(" — ") +
                   (*kind == WardrobeKind::home ? QStringLiteral("home kit") : QStringLiteral("away kit"));
      item.teamId = textOf(json, u"team_id");
      item.teamName = teamName;
      item.season = textOf(json, u"season");
      item.from = dateOf(json, u"from");
      item.to = dateOf(json, u"to");
      item.races = intOf(json, "races");
      item.wins = intOf(json, "wins");
      item.zrlRaces = intOf(json, "zrl_races");
      // Only a JSON true counts. A missing key, the number 1 or the text "true" reads as false and
      // does not throw, unlike a wrong type under a text key.
      item.current = json.value(QStringLiteral("current")) == QJsonValue(true);
      item.asOfBackfill = json.value(QStringLiteral("as_of_backfill")) == QJsonValue(true);
      break;
    }
    case WardrobeKind::won: {
      item.jersey = leaderJerseyColourFromText(textOf(json, u"jersey"));
      item.identity = leaderJerseyIdentity(item.jersey);
      // Used only when the answer has no title; a jersey colour that is missing or not one of the
      // three below keeps this general wording.
      QString fallback = QStringLiteral("Leader jersey");
      if (item.jersey == LeaderJerseyColour::yellow) fallback = QStringLiteral("Yellow jersey · GC");
      if (item.jersey == LeaderJerseyColour::green) fallback = QStringLiteral("Green jersey · Sprint");
      if (item.jersey == LeaderJerseyColour::red) fallback = QStringLiteral("KOM jersey");
      item.title = textOf(json, u"title").value_or(fallback);
      item.teamId = textOf(json, u"team_id");
      item.teamName = teamName;
      item.season = textOf(json, u"season");
      item.date = dateOf(json, u"date");
      item.note = textOf(json, u"note");
      break;
    }
    case WardrobeKind::special: {
      const QString name = textOf(json, u"name").value_or(QStringLiteral("Special kit"));
      // No row values are passed here, unlike for the team kits, so the identity comes from its
      // own JSON and the name alone.
      item.identity = TeamIdentity::fromJson(identityJson.value_or(QJsonObject()), name);
      item.title = name;
      item.date = dateOf(json, u"date");
      break;
    }
  }
  return item;
}

QString WardrobeItem::dateLine() const {
  switch (kind) {
    case WardrobeKind::special:
      return date ? QStringLiteral("Given ") + formatDate(*date) : QStringLiteral("Special kit");
    case WardrobeKind::won:
      return date ? QStringLiteral("Won ") + formatDate(*date) : QStringLiteral("Won");
    case WardrobeKind::home:
    case WardrobeKind::away:
      break;
  }
  // Only home and away kits get this far. Without a start the period cannot be told, so an end
  // date alone is not shown.
  if (!from) return current ? QStringLiteral("Now") : QString();
  const QString dash = QStringLiteral(" – ");
  if (!to) return monthYear(*from) + dash + QStringLiteral("now");
  const QDate a = from->toLocalTime().date(), b = to->toLocalTime().date();
  // The year or month is written once where both ends share it: 2 to 28 March 2025 gives "Mar
  // 2025", March to May 2025 gives "Mar – May 2025", and November 2024 to February 2025 gives "Nov
  // 2024 – Feb 2025".
  if (a.year() == b.year() && a.month() == b.month()) return monthYear(*from);
  if (a.year() == b.year()) return monthAbbreviation(a.month()) + dash + monthYear(*to);
  return monthYear(*from) + dash + monthYear(*to);
}

std::optional<QString> WardrobeItem::raceLine() const {
  // An absent race count differs from 0: absent means nothing is known, and the ZRL count is then
  // left out too, while 0 can lead to "Not raced in yet".
  if (!races) {
    if (kind == WardrobeKind::away) return QStringLiteral("Races in the away kit are not recorded yet");
    return std::nullopt;
  }
  const int league = *races, won = wins.value_or(0), zrl = zrlRaces.value_or(0);
  if (league <= 0 && zrl <= 0) return QStringLiteral("Not raced in yet");
  QStringList parts;
  // Parts at zero are left out: 12 races, 1 win and no ZRL races give "12 League races · 1 win in
  // this kit".
  if (league > 0) parts << plural(league, "1 League race", "League races");
  if (won > 0) parts << plural(won, "1 win", "wins");
  if (zrl > 0) parts << plural(zrl, "1 ZRL race", "ZRL races");
  return parts.join(QStringLiteral(" · ")) + QStringLiteral(" in this kit");
}

std::optional<LeaderJerseyLook> WardrobeItem::leader() const {
  if (kind != WardrobeKind::won) return std::nullopt;
  // Yellow is also the look for a won jersey whose colour is unknown, so a won item always gets
  // one.
  LeaderKind k = LeaderKind::yellow;
  if (jersey == LeaderJerseyColour::green) k = LeaderKind::green;
  if (jersey == LeaderJerseyColour::red) k = LeaderKind::kom;
  return LeaderJerseyLook::won(k, season, date);
}

Wardrobe Wardrobe::fromJson(const std::optional<QJsonObject>& json) {
  Wardrobe w;
  if (!json) return w;
  const QJsonValue items = json->value(QStringLiteral("items"));
  // A missing or null "items" is an empty wardrobe; any other type that is not a list throws, so a
  // malformed answer is not shown as an empty one.
  if (!items.isUndefined() && !items.isNull() && !items.isArray())
    throw RecordFormatError(QStringLiteral("wardrobe \"items\" is not a list"));
  for (const QJsonValue& v : items.toArray()) {
    // Entries that are not objects are passed over without failing the rest.
    if (!v.isObject()) continue;
    if (std::optional<WardrobeItem> item = WardrobeItem::fromJson(v.toObject())) w.items.append(std::move(*item));
  }
  w.profileKey = textOf(*json, u"profile_key");
  return w;
}

std::optional<WardrobeItem> Wardrobe::profileItem() const {
  // A profile key that matches no item falls through to the current home kit, just as if no key
  // had been given.
  if (profileKey)
    for (const WardrobeItem& item : items)
      if (item.key == *profileKey) return item;
  for (const WardrobeItem& item : items)
    if (item.current && item.kind == WardrobeKind::home) return item;
  return std::nullopt;
}

int Wardrobe::count(WardrobeFilter filter) const {
  int n = 0;
  // Uses the same test as shown(), so the count for a filter equals the length of the list it
  // shows.
  for (const WardrobeItem& item : items) n += wardrobeFilterKeeps(filter, item.kind) ? 1 : 0;
  return n;
}

QList<WardrobeItem> Wardrobe::shown(WardrobeFilter filter) const {
  QList<WardrobeItem> out;
  for (const WardrobeItem& item : items)
    if (wardrobeFilterKeeps(filter, item.kind)) out.append(item);
  return out;
}

QString wardrobeJerseyCount(int n) { return plural(n, "1 jersey", "jerseys"); }

}  // namespace qor
