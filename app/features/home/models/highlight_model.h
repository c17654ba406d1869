#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class QJsonObject;

namespace qor {

// Whom a highlight is about; the order of the filter chips.
enum class HighlightScope { you, team, division, league, following };
// How pressing a highlight is; the order is the backend's ranking of weight.
enum class HighlightTier { urgent, actionable, awareness };

inline constexpr HighlightScope kHighlightScopes[] = {HighlightScope::you, HighlightScope::team,
                                                      HighlightScope::division, HighlightScope::league,
                                                      HighlightScope::following};

// "You", "Team", ... as on the chips.
QString highlightScopeLabel(HighlightScope scope);
// "you", "team", ...: the chips' view keys.
QString highlightScopeName(HighlightScope scope);

// One item of "fn_home_highlights": what the backend picked for the user now.
struct HomeHighlight {
  QString itemKey;
  HighlightScope scope = HighlightScope::league;
  bool fromDiscord = false;
  HighlightTier tier = HighlightTier::awareness;
  QString iconKey;
  QString title;
  std::optional<QString> subtitle;
  QString actionLabel = QStringLiteral("Open");
  std::optional<QString> route;     // begins with "/"
  std::optional<QUrl> discordLink;  // a Discord message link, nothing else
  int rank = 0;
  bool topEight = false;

  // None for a row without its text key or title. A present "icon_key",
  // "subtitle" or "cta_label" that is no text, or "rank" that is no number,
  // makes the whole answer unreadable: it throws.
  static std::optional<HomeHighlight> fromRow(const QJsonObject& row);
  // Null gives no items; a list gives its readable rows sorted by rank;
  // anything else throws.
  static QList<HomeHighlight> listFromRows(const QJsonValue& answer);
};

// "https://discord.com/channels/" and two or three groups of 1 to 25 digits,
// nothing more.
bool isDiscordMessageLink(const QString& text);

// The items of `scope`, or all of them for none.
int highlightsTotal(const QList<HomeHighlight>& items, std::optional<HighlightScope> scope);
// What the card lists: for "All" every item when expanded, else the top
// eight the backend flagged; for a scope its items, the first 8 unless expanded.
QList<HomeHighlight> highlightsFor(const QList<HomeHighlight>& items, std::optional<HighlightScope> scope,
                                   bool expanded);
// The scopes that occur, in chip order.
QList<HighlightScope> highlightScopesPresent(const QList<HomeHighlight>& items);

}  // namespace qor
