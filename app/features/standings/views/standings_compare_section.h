#pragma once

#include "app/core/models/team_standing_row.h"
#include "app/features/standings/models/standings_v2_data.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

namespace qor {

// "Compare two teams": two teams of the user's own division side by side,
// stage by stage, with a head-to-head count.
class StandingsCompareSection : public QWidget {
  Q_OBJECT
 public:
  StandingsCompareSection(QList<TeamStandingRow> rows, StandingsV2Data data, QWidget* parent = nullptr);

  static bool shows(const QList<TeamStandingRow>& rows, const StandingsV2Data& data);
  // The teams compared: the picked ones while on the board, else the user's
  // team and the one above it (the first two without one); never the same twice.
  static std::pair<QString, QString> resolve(const QList<TeamStandingRow>& sorted, const StandingsV2Data& data,
                                             const std::optional<QString>& pickedA,
                                             const std::optional<QString>& pickedB);
  // "Head to head: 2–1 in stages · 12 pts apart"; a stage without both scores counts for neither.
  static QString headToHead(const StandingsHistory& history, const QString& a, const QString& b, qint64 gap);
};

}  // namespace qor
