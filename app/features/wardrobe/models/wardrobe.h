#pragma once

#include "app/core/photoreal/leader_jersey_look.h"
#include "app/core/team_identity/team_identity.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// What kind of jersey hangs in a wardrobe, in this order.
enum class WardrobeKind { home, away, won, special };
// "Team kit", "Away kit", "Won", "Special".
QString wardrobeKindLabel(WardrobeKind kind);

// The wardrobe's filter chips, in chip order.
enum class WardrobeFilter { all, team, won, special };
// "All", "Team kits", "Won", "Special".
QString wardrobeFilterLabel(WardrobeFilter filter);
// "all", "team", "won", "special": the chip keys' last word.
QString wardrobeFilterKey(WardrobeFilter filter);
bool wardrobeFilterKeeps(WardrobeFilter filter, WardrobeKind kind);

// One jersey of a rider's wardrobe: a team kit they raced in (home or
// away), a leader jersey they won, or a special kit the league gave them.
struct WardrobeItem {
  QString key;  // never empty; the key the wear call sends
  WardrobeKind kind = WardrobeKind::home;
  TeamIdentity identity;
  QString title;
  std::optional<QString> teamId;    // home, away, won
  std::optional<QString> teamName;  // home, away, won
  std::optional<QString> season;    // home, away, won
  std::optional<QDateTime> from;    // home, away (local time)
  std::optional<QDateTime> to;
  std::optional<QDateTime> date;  // won, special
  std::optional<int> races;       // home, away
  std::optional<int> wins;
  std::optional<int> zrlRaces;
  std::optional<QString> note;  // won
  bool current = false;         // home, away
  bool asOfBackfill = false;    // home, away
  std::optional<LeaderJerseyColour> jersey;  // won

  // None when "kind" is none of the four or "key" is blank: the item is
  // skipped. A value of the wrong JSON type under a text key, or a
  // "logo_url" of the identity that is not a text, throws RecordFormatError.
  static std::optional<WardrobeItem> fromJson(const QJsonObject& json);

  // "Given 3 Mar 2025", "Won 3 Mar 2025", or a team kit's period
  // ("Mar – May 2025", "Mar 2025 – now", "Now").
  QString dateLine() const;
  // The race line of a team kit ("12 League races · 3 wins in this kit"),
  // none where there is nothing to tell.
  std::optional<QString> raceLine() const;
  // The look a won jersey hangs in; none for every other kind.
  std::optional<LeaderJerseyLook> leader() const;
};

// A rider's whole wardrobe as the backend answers it, in answer order.
struct Wardrobe {
  QList<WardrobeItem> items;
  std::optional<QString> profileKey;

  // None gives the empty wardrobe. Throws RecordFormatError when "items"
  // is not a list or a text key holds another type.
  static Wardrobe fromJson(const std::optional<QJsonObject>& json);

  // The item worn as profile kit: the one of profileKey, else the first
  // current home kit, else none.
  std::optional<WardrobeItem> profileItem() const;
  int count(WardrobeFilter filter) const;
  QList<WardrobeItem> shown(WardrobeFilter filter) const;
};

// "1 jersey", "<n> jerseys".
QString wardrobeJerseyCount(int n);

}  // namespace qor
