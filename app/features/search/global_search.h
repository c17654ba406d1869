#pragma once

#include "app/core/economy/race.h"
#include "app/core/league/league_records.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace qor {

// The kinds a global search finds, in the order of their sections: the
// backend's riders, teams and races, then the app's own pages.
enum class SearchKind { rider, team, race, page };

// "rider", "team", "race" or "page": the kind's name in element keys.
QString searchKindName(SearchKind kind);

// One thing a search found and where it opens.
struct SearchHit {
  SearchKind kind = SearchKind::rider;
  QString title;
  std::optional<QString> subtitle;
  QString route;
  bool operator==(const SearchHit&) const = default;
};

// The answer of one kind's search: its hits, or the failure that kept it
// from answering (then no hits).
struct SearchSection {
  SearchKind kind = SearchKind::rider;
  QList<SearchHit> hits;
  std::exception_ptr error;
};

// The three searches, each from query text to its hits; replaceable so that
// the panel runs without a backend. live() binds them to the league's readers.
struct AppGlobalSearchSource {
  using Search = std::function<QCoro::Task<QList<SearchHit>>(QString query)>;
  Search riders;
  Search teams;
  Search races;

  static AppGlobalSearchSource live();
};

// At most this many hits of each kind.
inline constexpr int kSearchHitsPerKind = 6;

// Starts the three searches at once and waits for all of them: the sections
// riders, teams, races, in that order, then the pages section when a page
// matches (pageHits). A search that fails gives its section the failure and
// no hits; the other sections are not touched by it.
QCoro::Task<QList<SearchSection>> runGlobalSearch(AppGlobalSearchSource source, QString query);

// The query, trimmed and lower-cased, is inside one of the texts that are
// given (lower-cased); an empty query matches nothing.
bool searchMatches(const QString& query, const QList<std::optional<QString>>& texts);

// The hits of one kind, at most six each; ids are encoded into the routes.
QList<SearchHit> riderHits(const QList<PelotonRiderEntry>& riders);
QList<SearchHit> teamHits(const QString& query, const QList<PelotonTeamEntry>& teams);
// The season's stages that match, then the weekday races that match and are
// not cancelled.
QList<SearchHit> raceHits(const QString& query, const QList<LeagueStage>& stages, const QList<Race>& weekdayRaces);

// The app's own pages a query finds by their name or what they hold (the
// team gallery for "gallery", "photos", "videos" or "media"): found here,
// with no backend call. Only pages that are built are listed.
QList<SearchHit> pageHits(const QString& query);

// The number of characters a user sees in `text` (grapheme clusters).
int visibleLength(const QString& text);

}  // namespace qor
