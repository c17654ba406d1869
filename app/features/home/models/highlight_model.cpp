/*
 * Parses the highlights answer into ranked items and selects what the home list shows, for one
 * scope or for all. listFromRows passes each object to fromRow and sorts the results by rank; the
 * selecting functions rely on that order and do not sort again. Bad input is handled in two ways:
 * a mistyped optional text or rank fails the whole answer by exception, while a row without a
 * textual key or title is merely skipped.
 */
#include "app/features/home/models/highlight_model.h"

#include "lib/base/checked_number.h"
#include "lib/base/error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace qor {

namespace {

// How many items a single scope shows while folded.
constexpr int kFolded = 8;

[[noreturn]] void unreadable(const QString& what) {
  throw Error(QStringLiteral("HighlightsUnreadable"), QStringLiteral("highlights answer: ") + what);
}

// A field that is text when present; absent and null give none.
std::optional<QString> optionalText(const QJsonObject& row, const QString& key) {
  const QJsonValue v = row.value(key);
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  if (!v.isString()) unreadable(key + QStringLiteral(" is no text"));
  return v.toString();
}

HighlightScope scopeOf(const QJsonValue& v) {
  // Unknown words, and values that are not text, fall through to league.
  const QString s = v.toString();
  if (s == u"you") return HighlightScope::you;
  if (s == u"team") return HighlightScope::team;
  if (s == u"division") return HighlightScope::division;
  if (s == u"following") return HighlightScope::following;
  return HighlightScope::league;
}

HighlightTier tierOf(const QJsonValue& v) {
  const QString s = v.toString();
  if (s == u"urgent") return HighlightTier::urgent;
  if (s == u"actionable") return HighlightTier::actionable;
  return HighlightTier::awareness;
}

}  // namespace

QString highlightScopeLabel(HighlightScope scope) {
  switch (scope) {
    case HighlightScope::you:
      return QStringLiteral("You");
    case HighlightScope::team:
      return QStringLiteral("Team");
    case HighlightScope::division:
      return QStringLiteral("Division");
    case HighlightScope::league:
      return QStringLiteral("League");
    case HighlightScope::following:
      return QStringLiteral("Following");
  }
  return QStringLiteral("League");
}

QString highlightScopeName(HighlightScope scope) {
  // Built from the label, so the two texts cannot drift apart.
  return highlightScopeLabel(scope).toLower();
}

bool isDiscordMessageLink(const QString& text) {
  // The anchors make the pattern cover the whole text, and \z, unlike $, also refuses a trailing
  // line break. The third number is optional, so a link to a channel passes as well as one to a
  // message.
  static const QRegularExpression form(
      QStringLiteral(R"(\Ahttps://discord\.com/channels/[0-9]{1,25}/[0-9]{1,25}(/[0-9]{1,25})?\z)"));
  return form.match(text).hasMatch();
}

std::optional<HomeHighlight> HomeHighlight::fromRow(const QJsonObject& row) {
  // The typed optional fields are checked before the required ones decide,
  // so a mistyped field fails the answer even on a row that is skipped.
  const std::optional<QString> icon = optionalText(row, QStringLiteral("icon_key"));
  const std::optional<QString> subtitle = optionalText(row, QStringLiteral("subtitle"));
  const std::optional<QString> label = optionalText(row, QStringLiteral("cta_label"));
  const QJsonValue rank = row.value(QStringLiteral("rank"));
  std::optional<int> rankValue;
  if (!rank.isUndefined() && !rank.isNull()) {
    if (!rank.isDouble()) unreadable(QStringLiteral("rank is no number"));
    // Truncated in double, held at int's bounds: 1e20 ranks last, never undefined.
    rankValue = jsonInteger<int>(rank, OutOfRange::saturate);
  }
  const QJsonValue key = row.value(QStringLiteral("item_key"));
  const QJsonValue title = row.value(QStringLiteral("title"));
  if (!key.isString() || !title.isString()) return std::nullopt;

  HomeHighlight h;
  h.itemKey = key.toString();
  h.scope = scopeOf(row.value(QStringLiteral("scope")));
  h.fromDiscord = row.value(QStringLiteral("source")).toString() == u"discord";
  h.tier = tierOf(row.value(QStringLiteral("tier")));
  h.iconKey = icon.value_or(QString());
  h.title = title.toString();
  h.subtitle = subtitle;
  if (label) h.actionLabel = *label;
  const QJsonValue route = row.value(QStringLiteral("cta_route"));
  // Only a path that starts with a slash is taken as a route; other values leave the item without
  // one rather than failing the answer.
  if (route.isString() && route.toString().startsWith(QLatin1Char('/'))) h.route = route.toString();
  const QJsonValue link = row.value(QStringLiteral("external_url"));
  if (link.isString() && isDiscordMessageLink(link.toString())) h.discordLink = QUrl(link.toString());
  // An item without a rank counts as 0 and so sorts ahead of ranks 1 and up.
  h.rank = rankValue.value_or(0);
  // Only a JSON true counts; 1 or the text "true" does not.
  h.topEight = row.value(QStringLiteral("top_eight")) == QJsonValue(true);
  return h;
}

QList<HomeHighlight> HomeHighlight::listFromRows(const QJsonValue& answer) {
  // No answer is an empty list, but any other value that is not an array is an error.
  if (answer.isNull() || answer.isUndefined()) return {};
  if (!answer.isArray()) unreadable(QStringLiteral("no list"));
  QList<HomeHighlight> items;
  for (const QJsonValue& v : answer.toArray()) {
    if (!v.isObject()) continue;
    if (auto h = fromRow(v.toObject())) items << std::move(*h);
  }
  // Items of equal rank keep the order of the answer.
  std::stable_sort(items.begin(), items.end(),
                   [](const HomeHighlight& a, const HomeHighlight& b) { return a.rank < b.rank; });
  return items;
}

int highlightsTotal(const QList<HomeHighlight>& items, std::optional<HighlightScope> scope) {
  // Counts all matching items, folded or not: with 12 in a scope this gives 12 while the folded
  // list holds 8.
  if (!scope) return int(items.size());
  return int(std::count_if(items.begin(), items.end(), [&](const HomeHighlight& h) { return h.scope == *scope; }));
}

QList<HomeHighlight> highlightsFor(const QList<HomeHighlight>& items, std::optional<HighlightScope> scope,
                                   bool expanded) {
  QList<HomeHighlight> out;
  // Without a scope the folded list follows each item's topEight flag, not a count, so its length
  // is whatever the answer marked.
  if (!scope) {
    if (expanded) return items;
    for (const HomeHighlight& h : items)
      if (h.topEight) out << h;
    return out;
  }
  for (const HomeHighlight& h : items) {
    if (h.scope != *scope) continue;
    // Items are already in rank order, so stopping here keeps the best ranked ones of the scope.
    if (!expanded && out.size() >= kFolded) break;
    out << h;
  }
  return out;
}

QList<HighlightScope> highlightScopesPresent(const QList<HomeHighlight>& items) {
  QList<HighlightScope> out;
  // The result follows the order of kHighlightScopes, not of the items, so the scopes do not
  // change places when ranks do.
  for (HighlightScope s : kHighlightScopes)
    if (std::any_of(items.begin(), items.end(), [s](const HomeHighlight& h) { return h.scope == s; })) out << s;
  return out;
}

}  // namespace qor
