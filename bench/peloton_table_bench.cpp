// The peloton's all-riders table with 5 000 riders: sorting them by a figure
// (missing figures last, names breaking ties), keeping only followed riders
// and sorting, handing the rows to the painted table with its first frame,
// and one frame after a page of scrolling. Each must stay well inside a 16 ms frame.
#include "app/core/widgets/adaptive/adaptive_table.h"
#include "app/features/peloton/screens/peloton_rider_columns.h"
#include "app/features/peloton/utils/peloton_rider_stats.h"
#include "app/features/peloton/v2/peloton_sort.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QSet>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRiders = 5000;
const QSize kViewport(1200, 800);

// Stats and follows are keyed by rider id, and riders has one entry per id.
struct League {
  QList<qor::PelotonRiderEntry> riders;
  qor::PelotonStatsMap stats;
  QSet<QString> followed;
};

// Built on the first call and shared from then on. The sort benchmarks call it once before their
// loop so that making the data is not timed. The values come from the index alone, so every run
// sorts the same league.
const League& league() {
  static const League made = [] {
    League l;
    const char* types[] = {"climber", "sprinter", "puncher", "classics", "time_trialist", "stage_racer", "baroudeur"};
    const char* places[] = {"Girona, ES", "Leuven, BE", "Annecy, FR", "Bergen, NO", "Utrecht, NL"};
    for (int i = 0; i < kRiders; ++i) {
      qor::PelotonRiderEntry e;
      e.id = QStringLiteral("50000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
      // The letter cycles while the number grows, so the list does not start out in name order:
      // rider 27 is "Rider B 27" and sorts ahead of "Rider C 2".
      e.displayName = QStringLiteral("Rider %1 %2").arg(QChar(u'A' + i % 26)).arg(i);
      e.specialty = QString::fromLatin1(types[i % 7]);
      e.location = QString::fromLatin1(places[i % 5]);
      // Every ninth rider, starting with rider 0, has no figure. The others get 200 to 799 in a
      // scattered order: rider 20 gets 200 + 740 % 600 = 340.
      if (i % 9 != 0) e.zrs = 200 + (i * 37) % 600;
      e.marketValue = 100000 + (i * 7919) % 900000;
      if (i % 4 != 0) e.teamName = QStringLiteral("Team %1").arg(i % 80);
      l.riders << e;
      qor::PelotonRiderStats s;
      // Every eleventh rider keeps default stats but is still inserted below, because sorting,
      // painting and cell texts all look stats up by id for whichever rider they meet.
      if (i % 11 != 0) {
        s.age = 20 + i % 18;
        s.stars = 1 + i % 5;
        s.fitness = 40 + i % 60;
        s.fatigue = i % 55;
        s.morale = 10 + (i * 3) % 90;
        s.stageWins = i % 4;
        s.gcPosition = 1 + i % 40;
        s.gcDivisionTier = 1 + i % 4;
        s.attrs = {{"SPR", 40 + i % 60}, {"CLM", 40 + (i * 3) % 60}, {"TT", 40 + (i * 7) % 60}};
      }
      l.stats.insert(e.id, s);
      // One rider in ten is followed, 500 in all.
      if (i % 10 == 0) l.followed.insert(e.id);
    }
    return l;
  }();
  return made;
}

// Returns a new list and leaves the league untouched. The sort gets two callbacks, one giving a
// rider's id to check against the followed set and one joining the entry with its stats into the
// facts to compare. Capturing the league by reference is sound because it is static.
QList<qor::PelotonRiderEntry> sorted(qor::PelotonSort sort, bool followingOnly) {
  const League& l = league();
  return qor::pelotonSortedRiders(
      l.riders, followingOnly, l.followed, sort, [](const qor::PelotonRiderEntry& r) { return r.id; },
      [&l](const qor::PelotonRiderEntry& r) { return qor::pelotonSortFacts(r, l.stats.at(r.id)); });
}

// The table as the riders tab builds it: the general view's columns, painted cells over the shown rows.
struct Table {
  Table() : shown(std::make_shared<QList<qor::PelotonRiderEntry>>()) {
    const QList<qor::PelotonRiderColumn> riderColumns = qor::pelotonRiderColumns(qor::PelotonRidersView::general);
    QList<qor::AdaptiveColumn> columns;
    // The painters share this one list with setRows, which replaces its contents in place, so the
    // columns need building only once and still paint the current rows.
    auto rows = shown;
    for (const qor::PelotonRiderColumn& rc : riderColumns) {
      qor::AdaptiveColumn c = rc.column;
      if (rc.paint) {
        // Copied because the painter outlives riderColumns, which is local to this constructor.
        const auto paint = rc.paint;
        c.paintCell = [rows, paint](QPainter& p, const QRect& r, int row) {
          const qor::PelotonRiderEntry& e = (*rows)[row];
          paint(p, r, e, league().stats.at(e.id));
        };
      }
      columns << c;
    }
    // Kept for setRows, which needs each column's text function as well as its painter.
    texts = riderColumns;
    table = std::make_unique<qor::AdaptiveTable>(columns, 12);
    table->setRowHeight(38);
    table->resize(kViewport);
    table->show();
  }
  void setRows(QList<qor::PelotonRiderEntry> rows) {
    *shown = std::move(rows);
    // The row function captures its own share of the list and a copy of the columns rather than
    // this object, so it stays valid however long the table keeps it. The list is filled before
    // the table is given the new count, so a row index below that count is always in range.
    auto rowsRef = shown;
    const QList<qor::PelotonRiderColumn> columns = texts;
    table->setRows(
        int(shown->size()),
        [rowsRef, columns](int row) {
          QStringList cells;
          const qor::PelotonRiderEntry& e = (*rowsRef)[row];
          const qor::PelotonRiderStats& s = league().stats.at(e.id);
          // Adds one text per column, in the order in which the constructor built the table's
          // columns.
          for (const qor::PelotonRiderColumn& c : columns) cells << c.text(e, s);
          return cells;
        },
        {});
  }
  void frame() { table->list()->viewport()->render(&image); }
  std::shared_ptr<QList<qor::PelotonRiderEntry>> shown;
  QList<qor::PelotonRiderColumn> texts;
  std::unique_ptr<qor::AdaptiveTable> table;
  QImage image{kViewport, QImage::Format_ARGB32_Premultiplied};
};

void BM_PelotonSortByFigure(benchmark::State& state) {
  league();
  for (auto _ : state) {
    // Fitness takes only 60 different values over the 4 545 riders who have stats, about 76 riders
    // to a value, so ties are common and the tie-break is exercised too.
    auto rows = sorted({qor::SortKey::fitness, true}, false);
    benchmark::DoNotOptimize(rows.constData());
  }
}

void BM_PelotonSortByName(benchmark::State& state) {
  league();
  for (auto _ : state) {
    auto rows = sorted({qor::SortKey::name, false}, false);
    benchmark::DoNotOptimize(rows.constData());
  }
}

void BM_PelotonFollowingAndSort(benchmark::State& state) {
  league();
  for (auto _ : state) {
    // Only the 500 followed riders are left to sort, and 56 of those have no figure (every
    // ninetieth index).
    auto rows = sorted({qor::SortKey::zrs, true}, true);
    benchmark::DoNotOptimize(rows.constData());
  }
}

void BM_PelotonTableRowsAndFirstFrame(benchmark::State& state) {
  Table t;
  // Sorted once outside the loop, so only the handover and the frame are timed. Passing the list
  // on copies a shared handle, not 5 000 entries.
  const auto rows = sorted({qor::SortKey::zrs, true}, false);
  for (auto _ : state) {
    t.setRows(rows);
    t.frame();
    benchmark::DoNotOptimize(t.image.constBits());
  }
}

void BM_PelotonTableScrolledFrame(benchmark::State& state) {
  Table t;
  t.setRows(sorted({qor::SortKey::zrs, true}, false));
  t.frame();
  QScrollBar* bar = t.table->list()->verticalScrollBar();
  int value = 0;
  for (auto _ : state) {
    // Moves one viewport height a frame. The max with 1 avoids a remainder by zero when there is
    // nothing to scroll. The wrap keeps what is left over: with a maximum of 189 200, 188 800 is
    // followed by 189 600 % 189 200 = 400, so the next pass stops at other offsets.
    value = (value + kViewport.height()) % std::max(1, bar->maximum());
    bar->setValue(value);
    t.frame();
    benchmark::DoNotOptimize(t.image.constBits());
  }
}

}  // namespace

BENCHMARK(BM_PelotonSortByFigure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PelotonSortByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PelotonFollowingAndSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PelotonTableRowsAndFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PelotonTableScrolledFrame)->Unit(benchmark::kMillisecond);
