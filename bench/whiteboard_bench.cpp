// The briefing room's whiteboard with eight starters, two reserves and a
// bench, its route with four key points: one 1400 x 560 frame of the wide
// board, and one build of it as the screen makes after every move.
#include "app/features/briefing_room/widgets/whiteboard.h"

#include "app/core/team_identity/team_identity.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Builds a whiteboard from a lineup model and a route setup, then times two things: rendering a
// board already shown, and rebuilding it in place. The model is made once per run and shared by
// pointer with the setup. The frame benchmark makes its setup before the loop, while the rebuild
// benchmark makes a new one in each pass, so that work counts towards its time.
qor::BoardKeyPoint point(const char* id, qor::BoardPointKind kind, const char* label, const char* tag, double x) {
  qor::BoardKeyPoint k;
  k.id = QLatin1String(id);
  k.kind = kind;
  k.label = QLatin1String(label);
  k.tag = QLatin1String(tag);
  k.x = x;
  k.y = 0.5;
  return k;
}

qor::WhiteboardSetup setup(const std::shared_ptr<qor::LineupBoardModel>& model) {
  qor::WhiteboardRoute route;
  route.totalKm = 42;
  // Gives 161 points with x from 0 to 1 and y between 0.2 and 0.8, the same 0 to 1 scale as the
  // key points' x.
  for (int i = 0; i <= 160; ++i) route.points << QPointF(i / 160.0, 0.5 + 0.3 * std::sin(i / 12.0));
  route.keyPoints = qor::layoutLabelRows({point("sprint-1", qor::BoardPointKind::sprint, "Sprint 1", "S1", 0.2),
                                          point("kom-1", qor::BoardPointKind::kom, "KOM 1", "K1", 0.3),
                                          point("kom-2", qor::BoardPointKind::kom, "KOM 2", "K2", 0.6),
                                          point("finish", qor::BoardPointKind::finish, "Finish", "F", 1)});
  // Static, so the identity is made on the first call and later setups in the timed rebuild loop
  // reuse it; the palette is still derived from it per call.
  static const qor::TeamIdentity team =
      qor::TeamIdentity::fallback(QStringLiteral("Harbour Flyers"), QStringLiteral("HBF"));
  qor::WhiteboardSetup s(qor::MagnetBoard(model, route), qor::BusPalette::of(team));
  s.title = QStringLiteral("STAGE 3");
  s.subtitle = QStringLiteral("42 km");
  s.shortName = [](const QString& id) -> QString { return QStringLiteral("Rider ") + id; };
  // Ids share initials: "r1" and "r12" both give "R1".
  s.initials = [](const QString& id) { return id.left(2).toUpper(); };
  s.interaction = qor::BoardInteraction{};
  return s;
}

std::shared_ptr<qor::LineupBoardModel> model() {
  auto draft = std::make_shared<qor::LineupDraft>();
  QList<qor::LineupRider> riders;
  // Riders 0 to 7 become starters, 8 and 9 reserves, and 10 to 13 appear in the rider list alone,
  // which leaves them on the bench.
  for (int i = 0; i < 14; ++i) {
    qor::LineupRider r;
    r.riderId = QStringLiteral("r%1").arg(i);
    r.name = QStringLiteral("Rider Number %1").arg(i);
    riders << r;
    if (i < 10) {
      qor::LineupPick pick{r, std::nullopt, std::nullopt, std::nullopt};
      // Gives the first three starters a note, so the board has picks with and without
      // instructions.
      if (i < 3) pick.instructions = QStringLiteral("Route: KOM 1 (km 12.6).");
      (i < 8 ? draft->starters : draft->reserves) << pick;
    }
  }
  return std::make_shared<qor::LineupBoardModel>(draft, riders);
}

void BM_WhiteboardFrame(benchmark::State& state) {
  qor::Whiteboard board(setup(model()));
  // The height comes from the board itself for a width of 1400, and the frame image below takes
  // its size from the result.
  board.resize(1400, board.heightForWidth(1400));
  board.show();
  QApplication::processEvents();
  QImage frame(board.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&frame);
    board.render(&p);
  }
}
BENCHMARK(BM_WhiteboardFrame)->Unit(benchmark::kMillisecond);

void BM_WhiteboardRebuild(benchmark::State& state) {
  // Kept outside the loop so that successive rebuilds work on the same model, as opposed to a
  // fresh lineup.
  const auto m = model();
  qor::Whiteboard board(setup(m));
  board.resize(1400, board.heightForWidth(1400));
  board.show();
  QApplication::processEvents();
  for (auto _ : state) {
    // The timed part covers setup() too: the route points, the label rows and the palette as well
    // as the widgets.
    board.rebuild(setup(m));
    QApplication::processEvents();  // lets the old build go
  }
}
BENCHMARK(BM_WhiteboardRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
