/*
 * Turns a query into sections of riders, teams, races and in-app pages. runGlobalSearch starts the
 * three backend searches through searchOne, which turns an exception into data so that one failing
 * source cannot hide the others. The live functions fetch records and pass them to riderHits,
 * teamHits and raceHits, which cap the lists and build texts and routes. Teams, races and pages
 * are matched here by searchMatches, while riders are matched by the league service itself.
 */
#include "app/features/search/global_search.h"

#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"
#include "app/features/open_races/open_races_api.h"

#include <QTextBoundaryFinder>
#include <QUrl>

#include <array>

namespace qor {
namespace {

const QString kDot = QStringLiteral(" \u00b7 ");

// Fixed English month abbreviations: never the system locale's.
QString dayAndMonth(const QDateTime& local) {
  static const std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const QDate date = local.date();
  // An invalid date has month 0, and month - 1 would then index outside the table; the empty text
  // is dropped by joined.
  if (!date.isValid()) return {};
  return QString::number(date.day()) + u' ' + QString::fromLatin1(kMonths[size_t(date.month() - 1)]);
}

// An id as one query value: everything but the unreserved characters is
// percent-encoded, so "/", "?", "#", "&" and "=" in it stay inside the value.
QString queryComponent(const QString& id) {
  return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString pathSegment(const QString& id) {
  return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// Skips empty parts, so {"", "Category B"} gives just "Category B" without a dot. With nothing
// left it returns no value, and the hit has no subtitle.
std::optional<QString> joined(const QStringList& parts) {
  QStringList kept;
  for (const QString& p : parts)
    if (!p.isEmpty()) kept << p;
  if (kept.isEmpty()) return std::nullopt;
  return kept.join(kDot);
}

// Keeps a search's exception inside its section, so runGlobalSearch can await the sections in turn
// without a try block. Parameters are by value because the coroutine's frame must own them while
// it is suspended.
QCoro::Task<SearchSection> searchOne(SearchKind kind, AppGlobalSearchSource::Search search, QString query) {
  SearchSection section;
  section.kind = kind;
  try {
    // An unset search becomes this section's error instead of an empty answer that would look like
    // no match.
    if (!search) throw std::bad_function_call();
    QCoro::Task<QList<SearchHit>> answer = search(query);
    section.hits = co_await std::move(answer);
  } catch (...) {
    section.hits.clear();
    section.error = std::current_exception();
  }
  co_return section;
}

QCoro::Task<QList<SearchHit>> liveRiders(QString query) {
  LeagueDataService::PelotonSearch search;
  search.query = query.trimmed();
  search.limit = kSearchHitsPerKind;
  QCoro::Task<QList<PelotonRiderEntry>> read = LeagueDataService::instance().searchPelotonFull(search);
  const QList<PelotonRiderEntry> riders = co_await std::move(read);
  co_return riderHits(riders);
}

QCoro::Task<QList<SearchHit>> liveTeams(QString query) {
  auto seasonRead = LeagueCache::instance().leagueSeason();
  const std::optional<LeagueSeason> season = co_await std::move(seasonRead);
  // Teams are read per season, so without one there is nothing to look in: an empty list, not an
  // error.
  if (!season) co_return QList<SearchHit>{};
  auto teamsRead = LeagueCache::instance().pelotonTeams(season->id);
  const QList<PelotonTeamEntry> teams = co_await std::move(teamsRead);
  co_return teamHits(query, teams);
}

// Without a season the stage list stays empty but the weekday races are still searched. If the
// season read itself throws, the search fails before either list is requested.
QCoro::Task<QList<SearchHit>> liveRaces(QString query) {
  auto seasonRead = LeagueCache::instance().leagueSeason();
  const std::optional<LeagueSeason> season = co_await std::move(seasonRead);
  // Both reads run at once; each is awaited to its end before a failure of
  // either is passed on, so that neither outlives this search.
  QCoro::Task<QList<Race>> weekdayRead = WeekdayRaceService::instance().upcoming();
  QList<LeagueStage> stages;
  // Holds the first failure until both reads have ended; when both fail, the stages' one is passed
  // on.
  std::exception_ptr failed;
  if (season) {
    try {
      QCoro::Task<QList<LeagueStage>> stagesRead = LeagueDataService::instance().stagesForSeason(season->id);
      stages = co_await std::move(stagesRead);
    } catch (...) {
      failed = std::current_exception();
    }
  }
  QList<Race> weekday;
  try {
    weekday = co_await std::move(weekdayRead);
  } catch (...) {
    if (!failed) failed = std::current_exception();
  }
  if (failed) std::rethrow_exception(failed);
  co_return raceHits(query, stages, weekday);
}

}  // namespace

QString searchKindName(SearchKind kind) {
  switch (kind) {
    case SearchKind::rider:
      return QStringLiteral("rider");
    case SearchKind::team:
      return QStringLiteral("team");
    case SearchKind::race:
      return QStringLiteral("race");
    case SearchKind::page:
      return QStringLiteral("page");
  }
  return {};
}

AppGlobalSearchSource AppGlobalSearchSource::live() {
  AppGlobalSearchSource source;
  source.riders = &liveRiders;
  source.teams = &liveTeams;
  source.races = &liveRaces;
  return source;
}

QCoro::Task<QList<SearchSection>> runGlobalSearch(AppGlobalSearchSource source, QString query) {
  // A task begins to run when it is created, so creating all three before the first co_await is
  // what makes them overlap. The awaits below only fix the order of the sections.
  QCoro::Task<SearchSection> riders = searchOne(SearchKind::rider, source.riders, query);
  QCoro::Task<SearchSection> teams = searchOne(SearchKind::team, source.teams, query);
  QCoro::Task<SearchSection> races = searchOne(SearchKind::race, source.races, query);
  QList<SearchSection> out;
  out.append(co_await std::move(riders));
  out.append(co_await std::move(teams));
  out.append(co_await std::move(races));
  if (QList<SearchHit> pages = pageHits(query); !pages.isEmpty())
    out.append(SearchSection{SearchKind::page, std::move(pages), nullptr});
  co_return out;
}

QList<SearchHit> pageHits(const QString& query) {
  struct Page {
    const char* title;
    const char* subtitle;
    const char* route;
    QList<const char*> words;
  };
  static const QList<Page> pages = {
      {"Gallery", "Your team's photos and videos", "/gallery", {"photos", "pictures", "videos", "media", "images"}},
  };
  QList<SearchHit> out;
  for (const Page& page : pages) {
    // All the texts are searched but only title and subtitle are shown: "pic" finds the gallery
    // through "pictures". The whole query must be inside one text, so "team photos" finds nothing.
    QList<std::optional<QString>> texts{QString::fromUtf8(page.title), QString::fromUtf8(page.subtitle)};
    for (const char* word : page.words) texts << QString::fromUtf8(word);
    if (!searchMatches(query, texts)) continue;
    out << SearchHit{SearchKind::page, QString::fromUtf8(page.title), QString::fromUtf8(page.subtitle),
                     QString::fromUtf8(page.route)};
  }
  return out;
}

bool searchMatches(const QString& query, const QList<std::optional<QString>>& texts) {
  const QString q = query.trimmed().toLower();
  // Every text contains the empty string, so without this line a blank query would match
  // everything.
  if (q.isEmpty()) return false;
  for (const std::optional<QString>& text : texts)
    if (text && text->toLower().contains(q)) return true;
  return false;
}

QList<SearchHit> riderHits(const QList<PelotonRiderEntry>& riders) {
  QList<SearchHit> out;
  for (const PelotonRiderEntry& r : riders) {
    if (out.size() == kSearchHitsPerKind) break;
    SearchHit hit;
    hit.kind = SearchKind::rider;
    hit.title = r.displayName;
    if (r.teamName && !r.teamName->isEmpty())
      hit.subtitle = *r.teamName;
    else if (r.isFreeAgent)
      hit.subtitle = QStringLiteral("Free agent");
    hit.route = QStringLiteral("/peloton?rider=") + queryComponent(r.id);
    out.append(hit);
  }
  return out;
}

QList<SearchHit> teamHits(const QString& query, const QList<PelotonTeamEntry>& teams) {
  QList<SearchHit> out;
  for (const PelotonTeamEntry& t : teams) {
    // The cap counts accepted hits, not records read, so teams that don't match use up no place.
    if (out.size() == kSearchHitsPerKind) break;
    if (!searchMatches(query, {t.name, t.tag})) continue;
    SearchHit hit;
    hit.kind = SearchKind::team;
    hit.title = t.name;
    hit.subtitle = joined({t.tag.value_or(QString()), t.divisionName.value_or(QString())});
    hit.route = QStringLiteral("/peloton?team=") + queryComponent(t.id);
    out.append(hit);
  }
  return out;
}

// Both lists share one cap and stages come first: four matching stages leave room for two weekday
// races, six leave none.
QList<SearchHit> raceHits(const QString& query, const QList<LeagueStage>& stages, const QList<Race>& weekdayRaces) {
  QList<SearchHit> out;
  for (const LeagueStage& s : stages) {
    if (out.size() == kSearchHitsPerKind) return out;
    const QString number = QString::number(s.stageNumber);
    // The label makes "stage 1" a usable query; as a substring test it also finds stages 10 and
    // 12.
    if (!searchMatches(query, {s.name, s.world, QStringLiteral("stage ") + number})) continue;
    SearchHit hit;
    hit.kind = SearchKind::race;
    hit.title = QStringLiteral("Stage ") + number + QStringLiteral(": ") + s.name;
    hit.subtitle = joined({dayAndMonth(s.raceDate.toLocalTime()), s.world.value_or(QString())});
    hit.route = QStringLiteral("/stage/") + pathSegment(s.id);
    out.append(hit);
  }
  for (const Race& r : weekdayRaces) {
    if (out.size() == kSearchHitsPerKind) return out;
    if (r.cancelledAt) continue;
    if (!searchMatches(query, {r.name, r.world, r.routeName})) continue;
    SearchHit hit;
    hit.kind = SearchKind::race;
    hit.title = r.name;
    const QString category =
        r.zpCategory && !r.zpCategory->isEmpty() ? QStringLiteral("Category ") + *r.zpCategory : QString();
    hit.subtitle = joined({dayAndMonth(r.scheduledAt.toLocalTime()), category});
    hit.route = QStringLiteral("/race/") + pathSegment(r.id);
    out.append(hit);
  }
  return out;
}

// Each step of the finder passes the end of one grapheme, and after the last it returns -1, which
// ends the loop. An "e" followed by a combining accent counts as 1, an empty text as 0.
int visibleLength(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int count = 0;
  while (finder.toNextBoundary() > 0) ++count;
  return count;
}

}  // namespace qor
