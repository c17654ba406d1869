// The stage results board of 200 riders: building it (rows and list) and
// painting one 1280 x 900 frame of it, which must stay well inside a frame
// (16 ms).
#include "app/features/stage_page/views/results/stage_results_board.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Makes a fixed field of riders and hands it to a results board in both benchmarks. One
// constructs, sizes and destroys a board inside the timed loop; the other sets up a single shown
// board first and times rendering it into an image. The rows depend on the index alone, so runs
// are comparable.
QList<qor::StageResult> riders(int count) {
  QList<qor::StageResult> rows;
  for (int i = 0; i < count; ++i) {
    qor::StageResult r;
    r.id = QString::number(i);
    r.riderId = QStringLiteral("rider-%1").arg(i);
    r.riderName = QStringLiteral("Rider Number %1").arg(i);
    r.teamId = QStringLiteral("team-%1").arg(i % 20);
    r.teamName = QStringLiteral("Team %1 Racing").arg(i % 20);
    if (i < count - 5) r.divisionPosition = i + 1;  // the last five did not finish
    r.stagePoints = std::max(0, 60 - i);
    // Times start at 40 minutes and grow by 1.3 s a row. Of 200 riders, row 194 is the last with a
    // time, 2,652,200 ms. The explicit optional gives both branches a common type with nullopt.
    r.finishTimeMs = i < count - 5 ? std::optional<qint64>(2'400'000 + i * 1'300) : std::nullopt;
    r.greenPoints = i % 7 == 0 ? 5 : 0;
    r.redPoints = i % 11 == 0 ? 3 : 0;
    r.bonusSeconds = i < 3 ? 10 - i * 4 : 0;
    r.teamCounted = i % 3 != 0;
    rows.append(r);
  }
  return rows;
}

void BM_ResultsBoardBuild200(benchmark::State& state) {
  const auto rows = riders(200);
  for (auto _ : state) {
    qor::StageResultsBoard board(rows, true, true, QStringLiteral("rider-42"));
    board.resize(1280, 900);
    benchmark::DoNotOptimize(board.list());
  }
}
BENCHMARK(BM_ResultsBoardBuild200)->Unit(benchmark::kMillisecond);

void BM_ResultsBoardFrame200(benchmark::State& state) {
  qor::StageResultsBoard board(riders(200), true, true, QStringLiteral("rider-42"));
  board.resize(1280, 900);
  board.show();
  // Handles the pending show and layout events before the loop, so they stay out of the frame
  // time.
  QApplication::processEvents();
  QImage frame(1280, 900, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&frame);
    board.render(&p);
  }
}
BENCHMARK(BM_ResultsBoardFrame200)->Unit(benchmark::kMillisecond);

}  // namespace
