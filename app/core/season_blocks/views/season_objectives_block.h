#pragma once

#include "app/core/utils/season_objective.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

class BoardConfidenceMeter;

// What a season objectives block shows, and for whom.
struct SeasonObjectivesArgs {
  QList<SeasonObjective> objectives;
  bool dense = false;  // chips; no meter, celebration or report moment
  QString teamId;
  bool ownTeam = false;  // the signed-in user's own team
  std::optional<QString> seasonId;
  std::optional<QString> seasonName;
  std::optional<QString> teamName;
};

// A team's season objectives ("season-objectives"), ordered by slot. Dense:
// one chip a objective. Otherwise "SEASON OBJECTIVES" with, for the own
// team, the board confidence meter, then one card a objective; once every
// objective is settled, "SEASON REPORT" with "<score> · <verdict>" and no
// meter. For the own team it celebrates the objectives this device sees met
// for the first time ("objectives_met:<team id>") and, when the last one was
// settled after the previous app open, asks for the season report moment.
class SeasonObjectivesBlock : public QWidget {
  Q_OBJECT
 public:
  explicit SeasonObjectivesBlock(SeasonObjectivesArgs args, QWidget* parent = nullptr);

  // Another list (the loader's reload): shown at once; a different list is checked again.
  void setObjectives(QList<SeasonObjective> objectives);

  const SeasonObjectivesArgs& args() const { return args_; }
  const QSet<QString>& newlyMet() const { return newlyMet_; }
  bool settled() const;
  BoardConfidenceMeter* meter() const { return meter_; }

  QSize sizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> checkMet(QPointer<SeasonObjectivesBlock> self, QString teamId, QStringList achieved);
  void check();
  void rebuild();

  SeasonObjectivesArgs args_;
  QSet<QString> newlyMet_;
  bool shownOnce_ = false;
  QWidget* content_ = nullptr;
  BoardConfidenceMeter* meter_ = nullptr;
};

}  // namespace qor
