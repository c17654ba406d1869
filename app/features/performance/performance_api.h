#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

// The team's training board of the performance page's Team view, embedded
// (no refresh button, no scrolling of its own). The team area installs it;
// until it does, the Team view leaves that place empty.
using PerformanceTeamBoardMaker = std::function<QWidget*(const QString& teamId, QWidget* parent)>;
void installPerformanceTeamBoard(PerformanceTeamBoardMaker maker);

}  // namespace qor
