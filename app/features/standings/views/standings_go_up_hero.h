#pragma once

#include "app/core/models/team_standing_row.h"
#include "app/features/standings/models/standings_v2_data.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;

namespace qor {

// The user's own team on its division's board: its place and gap, what the
// zones mean for it or what it needs a stage to pass the last promoted
// team, and the button that opens the promotion calculator.
class StandingsGoUpHero : public QWidget {
  Q_OBJECT
 public:
  StandingsGoUpHero(QList<TeamStandingRow> rows, StandingsV2Data data, QWidget* parent = nullptr);

  static bool shows(const QList<TeamStandingRow>& rows, const StandingsV2Data& data);
  // "You're 4th · 6 pts behind 2nd · 3 stages left" and the like.
  static QString headline(qint64 total, const std::function<qint64(qint64)>& pointsAt, qint64 position, int promotion,
                          std::optional<int> stagesLeft, int teamCount);
  static std::optional<QString> detail(std::optional<qint64> best, const std::optional<QString>& downName,
                                       std::optional<double> rivalAverage, const std::optional<QString>& rivalName,
                                       std::optional<qint64> needed, qint64 position, int promotion, int relegation,
                                       std::optional<int> stagesLeft, int teamCount,
                                       const std::optional<QString>& upName);
  // The calculator's title: where we can finish, what we need to stay up or to go up.
  static QString question(int promotion, qint64 position);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QBoxLayout* layout_ = nullptr;
};

// "How the table works": the zones and columns in words.
QWidget* standingsHowSection(const StandingsV2Data& data, int promotion, int relegation);

}  // namespace qor
