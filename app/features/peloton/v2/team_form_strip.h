#pragma once

#include <QColor>
#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace qor {

// The team's position in the team standings after one stage.
struct TeamFormPoint {
  int position = 0;
  int stageNumber = 0;
  bool operator==(const TeamFormPoint&) const = default;
};

// The points of rows of "team_standings" read with the stage joined
// ("position, stages!inner(stage_number)"), by stage number; rows without a
// readable position or stage number are skipped.
QList<TeamFormPoint> teamFormPointsFrom(const QJsonArray& rows);
// The last `count` points (all of them when there are fewer), in stage order.
QList<TeamFormPoint> latestFormPoints(const QList<TeamFormPoint>& points, int count = 6);
// Gold for a win, silver and bronze for the podium, the secondary text colour below.
QColor teamFormColor(int position);

// The team's points of the results season; an empty list without a season
// or when the read fails (logged).
QCoro::Task<QList<TeamFormPoint>> loadTeamForm(QString teamId);

// "SEASON FORM" and a chip per stage of the latest six ("team-form-chip",
// "P<position>", tooltip "Stage <n>"). Loads once when made; shows nothing
// (and takes no space) while loading or when there is nothing to show.
class TeamFormStrip : public QWidget {
  Q_OBJECT
 public:
  explicit TeamFormStrip(QString teamId, QWidget* parent = nullptr);

  bool isLoading() const { return loading_; }
  const QList<TeamFormPoint>& shownPoints() const { return shown_; }

 private:
  static QCoro::Task<> load(QPointer<TeamFormStrip> self, QString teamId);
  void present(const QList<TeamFormPoint>& points);

  bool loading_ = true;
  QList<TeamFormPoint> shown_;
};

}  // namespace qor
