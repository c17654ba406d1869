// Making the whiteboard's route from a finely recorded three-lap profile, and
// the magnet board's answers that every rebuild of the board asks for.
#include "app/core/stages/stage_profile.h"
#include "app/features/briefing_room/briefing_magnets.h"
#include "app/features/briefing_room/briefing_route.h"

#include <QJsonArray>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

qor::StageProfile fineProfile() {
  qor::RouteFacts r;
  r.distanceKm = 14.2;
  r.leadInKm = 1.1;
  r.profileSource = QStringLiteral("ride");
  QJsonArray rows;
  for (int i = 0; i < 5000; ++i) rows.append(QJsonArray{15.3 * i / 4999, 40 + 60 * std::sin(i / 230.0)});
  r.profile = rows;
  r.segments = {qor::RouteSegment{.ord = 1, .fromKm = 3, .toKm = 3.4, .name = QStringLiteral("Sprint"),
                                  .type = QStringLiteral("sprint")},
                qor::RouteSegment{.ord = 2, .fromKm = 7, .toKm = 9, .name = QStringLiteral("KOM"),
                                  .type = QStringLiteral("climb"), .climbType = QStringLiteral("2")}};
  return qor::buildStageProfile(r, 3);
}

void BM_WhiteboardRouteFrom15000Points(benchmark::State& state) {
  const qor::StageProfile profile = fineProfile();
  for (auto _ : state) benchmark::DoNotOptimize(qor::WhiteboardRoute::fromProfile(profile));
}
BENCHMARK(BM_WhiteboardRouteFrom15000Points)->Unit(benchmark::kMicrosecond);

// Eight starters with two route points and a note each: the points of every
// starter and the riders at every point, as one board build reads them.
void BM_MagnetBoardReadsOfOneBuild(benchmark::State& state) {
  const qor::WhiteboardRoute route = qor::WhiteboardRoute::fromProfile(fineProfile());
  auto draft = std::make_shared<qor::LineupDraft>();
  QList<qor::LineupRider> riders;
  for (int i = 0; i < 12; ++i) {
    qor::LineupRider r;
    r.riderId = QStringLiteral("r") + QString::number(i);
    r.name = r.riderId;
    riders.append(r);
  }
  for (int i = 0; i < 8; ++i)
    draft->starters.append({riders[i], std::nullopt,
                            qor::composeInstruction({route.keyPoints[i % 5], route.keyPoints[(i + 2) % 5]},
                                                    QStringLiteral("Stay near the front until the last lap")),
                            std::nullopt});
  qor::MagnetBoard board(std::make_shared<qor::LineupBoardModel>(draft, riders), route);
  for (auto _ : state) {
    int n = 0;
    for (const qor::LineupPick& p : draft->starters) n += board.pointsOf(p.riderId()).size();
    for (const qor::BoardKeyPoint& k : route.keyPoints) n += board.ridersAt(k.id).size();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_MagnetBoardReadsOfOneBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
