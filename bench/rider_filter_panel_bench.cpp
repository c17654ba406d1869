// The rider filter panel over one full rider search (200 riders on 40 teams
// from 30 countries): the rows of every facet group, worked out on each tap,
// and the whole panel's refresh after a tap with every group open (what the
// user waits for before the next tap can land). Both must stay well inside
// a frame.
#include "app/features/peloton/v2/rider_filter_facts.h"
#include "app/features/peloton/v2/rider_filter_panel.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

// Every value follows from the index through a remainder, so each run sees the same riders. The
// different divisors mix the facets: category repeats every 4 riders, type every 7 and country
// every 30.
QList<PelotonRiderView> riders() {
  static const QStringList countries = {
      "Denmark", "France", "Germany", "Spain",  "Italy",     "Norway", "Sweden", "Belgium", "Austria", "Poland",
      "Japan",   "Australia", "Canada", "Brazil", "Argentina", "Chile", "Mexico", "Ireland", "Finland", "Iceland",
      "Portugal", "Greece", "Turkey", "Romania", "Bulgaria", "Hungary", "Slovakia", "Slovenia", "Croatia", "Estonia"};
  static const char* regions[] = {"red", "yellow", "green", "blue", "purple"};
  static const char* categories[] = {"A", "B", "C", "D"};
  static const char* types[] = {"climber", "sprinter", "puncher", "classics", "baroudeur", "stage_racer",
                                "time_trialist"};
  QList<PelotonRiderView> views;
  for (int i = 0; i < 200; ++i) {
    PelotonRiderView v;
    v.entry.id = QStringLiteral("50000000-0000-0000-0000-%1").arg(i, 12, 10, QLatin1Char('0'));
    v.entry.displayName = QStringLiteral("Rider %1").arg(i);
    v.entry.location = countries[i % countries.size()];
    v.entry.zrs = 100 + (i * 37) % 500;
    v.entry.specialty = QString::fromLatin1(types[i % 7]);
    v.stats.age = 18 + i % 25;
    v.category = QString::fromLatin1(categories[i % 4]);
    v.velo = 1000 + (i * 53) % 900;
    // Every fifth rider has neither team nor league line. As 40 is a multiple of 5, team numbers
    // 0, 5, 10 and so on are skipped with them, which leaves 160 riders on 32 teams of five.
    if (i % 5 != 0) {
      const QString team = QStringLiteral("30000000-0000-0000-0000-%1").arg(i % 40, 12, 10, QLatin1Char('0'));
      v.entry.teamId = team;
      TeamZrlLine line;
      line.teamId = team;
      line.league = i % 2 ? ZrlLeague::open : ZrlLeague::women;
      line.region = QString::fromLatin1(regions[i % 5]);
      // Dividing by 3 first lets the line's category differ from the rider's own: rider 7 is a D,
      // while 7 / 3 = 2 puts the line in C.
      line.category = QString::fromLatin1(categories[(i / 3) % 4]);
      line.divisionNo = 1 + i % 3;
      v.zrlLine = line;
    }
    views << v;
  }
  return views;
}

void BM_RiderFilterPanel_FacetRows(benchmark::State& state) {
  // Worked out once before the loop, so the timing covers the section specs and the rows but not
  // the making of the facts.
  const QList<RiderFilterFacts> facts = riderFilterFacts(riders());
  const RiderFilter filter = RiderFilter::empty().toggle(RiderFacet::category, QStringLiteral("B"));
  for (auto _ : state) {
    for (RiderFacet facet : kRiderFacets) {
      const RiderFacetSectionSpec spec = riderFacetSectionSpec(facet);
      benchmark::DoNotOptimize(riderFacetRows(filter, facts, facet, spec.order, spec.searchable, {}, {}));
    }
  }
}
BENCHMARK(BM_RiderFilterPanel_FacetRows)->Unit(benchmark::kMicrosecond);

void BM_RiderFilterPanel_RefreshAfterATap(benchmark::State& state) {
  RiderFilterPanelConfig config;
  config.views = riders();
  // The callbacks do nothing: the loop below sets the filter itself and needs no answer from the
  // panel.
  config.onChanged = [](RiderFilter) {};
  config.onSpecialty = [](std::optional<QString>) {};
  auto* panel = new RiderFilterPanel(config);
  panel->resize(264, 900);
  panel->show();
  // Every group open through a selection of its own.
  RiderFilter open = RiderFilter::empty();
  // toggle returns a changed filter and leaves the old one as it was, so each result must be
  // assigned back for the selections to add up.
  for (auto [facet, value] : {std::pair{RiderFacet::status, "team"}, {RiderFacet::category, "A"},
                              {RiderFacet::league, "open"}, {RiderFacet::region, "red"},
                              {RiderFacet::division, "A1"}, {RiderFacet::nation, "DK"}, {RiderFacet::team, "x"}})
    open = open.toggle(facet, QString::fromLatin1(value));
  open = open.withRange(RiderRange::age, RiderRangeBounds{20, 30});
  bool flip = false;
  for (auto _ : state) {
    // Alternates between A and B selected and A alone, so each call brings a filter different from
    // the last and the refresh has a real change to show.
    panel->setFilter(flip ? open : open.toggle(RiderFacet::category, QStringLiteral("B")));
    flip = !flip;
    // Without an event loop running, widgets given to deleteLater would pile up from one iteration
    // to the next. Delivering their deletes here also counts that cost in the tap.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The panel has no parent, so nothing else would delete it.
  delete panel;
}
BENCHMARK(BM_RiderFilterPanel_RefreshAfterATap)->Unit(benchmark::kMillisecond);

}  // namespace
