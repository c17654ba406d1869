#pragma once

#include <QJsonArray>
#include <QString>

namespace qor::test {

class FakeBackend;

// What the local backend answers the stage pages:
// - "fn_stage_startlist": the stage's line-ups, published only once the
//   league has locked them at the deadline (a submitted line-up stays
//   private to its team until then), each rider with the team's division
//   and name.
// Installed before the line-up procedures, so this answer is the one used.
void installFakeStagePages(FakeBackend& backend);

// The route history of a stage's briefing facts: the other completed stages
// on the same route (newest first), each with its division winners.
QJsonArray fakeRouteHistory(const FakeBackend& backend, const QString& stageId);

}  // namespace qor::test
