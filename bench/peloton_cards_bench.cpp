// The peloton's cards grid with 400 riders at 1280 x 800, as the "All
// Riders" tab shows it: building the grid and its first frame, and one frame
// after scrolling a page. A scrolled frame must stay well inside a 16 ms
// frame so hundreds of cards scroll at 60 fps; a smooth scroll (40 px a
// frame) copies the cards already drawn and draws only the row coming in.
#include "app/features/peloton/v2/peloton_cards_grid.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRiders = 400;
const QSize kArea(1280, 800);

QList<qor::PelotonCardEntry> cards() {
  QList<qor::PelotonCardEntry> out;
  const char* specialties[] = {"climber", "sprinter", "time_trialist", "puncher", "classics"};
  for (int i = 0; i < kRiders; ++i) {
    qor::PelotonCardEntry card;
    card.view.entry.id = QStringLiteral("50000000-0000-0000-0000-%1").arg(i, 12, 10, QLatin1Char('0'));
    card.view.entry.displayName = QStringLiteral("Rider Number %1").arg(i);
    card.view.entry.location = QStringLiteral("France");
    card.view.entry.specialty = QString::fromLatin1(specialties[i % 5]);
    card.view.entry.zrs = 300 + i % 200;
    if (i % 3) {
      card.view.entry.teamId = QStringLiteral("30000000-0000-0000-0000-%1").arg(i % 40, 12, 10, QLatin1Char('0'));
      card.view.entry.teamName = QStringLiteral("Team %1").arg(i % 40);
      card.view.identity = qor::TeamIdentity::fallback(*card.view.entry.teamName);
      card.view.jerseyNumber = i % 99;
    }
    card.view.category = QStringLiteral("B");
    card.view.velo = 1500 + i;
    card.view.stats.age = 20 + i % 15;
    card.view.stats.attrs = {{QStringLiteral("SPR"), 60 + i % 30}, {QStringLiteral("CLM"), 50 + i % 40}};
    card.actions.onOpen = [] {};
    card.actions.onFollow = [] {};
    card.actions.onCompare = [] {};
    card.actions.onMore = [] {};
    out << card;
  }
  return out;
}

struct Grid {
  Grid() : image(kArea, QImage::Format_ARGB32_Premultiplied) {
    grid.resize(kArea);
    grid.show();
    grid.setCards(cards());
  }
  void frame() { grid.list()->viewport()->render(&image); }
  qor::PelotonCardsGrid grid;
  QImage image;
};

void BM_PelotonCardsBuild(benchmark::State& state) {
  for (auto _ : state) {
    Grid grid;
    grid.frame();
    benchmark::DoNotOptimize(grid.image.bits());
  }
}

void BM_PelotonCardsScrollPage(benchmark::State& state) {
  Grid grid;
  grid.frame();
  QScrollBar* bar = grid.grid.list()->verticalScrollBar();
  int step = 0;
  for (auto _ : state) {
    bar->setValue((step++ % 10) * kArea.height());
    grid.frame();
    benchmark::DoNotOptimize(grid.image.bits());
  }
}

// Smooth scrolling: 40 px a frame down the whole list and back, so rows
// come into view as they do under a wheel.
void BM_PelotonCardsScrollStep(benchmark::State& state) {
  Grid grid;
  grid.frame();
  QScrollBar* bar = grid.grid.list()->verticalScrollBar();
  int y = 0;
  int step = 40;
  for (auto _ : state) {
    if (y + step > bar->maximum() || y + step < 0) step = -step;
    y += step;
    bar->setValue(y);
    grid.frame();
    benchmark::DoNotOptimize(grid.image.bits());
  }
}

}  // namespace

BENCHMARK(BM_PelotonCardsScrollStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PelotonCardsBuild)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PelotonCardsScrollPage)->Unit(benchmark::kMicrosecond);
