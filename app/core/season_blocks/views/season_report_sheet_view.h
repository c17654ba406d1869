#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

class SeasonObjectivesLoader;

// One team's season report in a bottom sheet ("season-report-sheet"): the
// grab bar, "SEASON REPORT", the season's name, the team's name when given,
// and the team's objectives for that season (the own team's with its
// celebrations). A season without objectives reads "No objectives were set
// for this season."; a failed read shows the failure with Retry.
class SeasonReportSheet : public QWidget {
  Q_OBJECT
 public:
  SeasonReportSheet(QString seasonId, QString seasonName, QString teamId, std::optional<QString> teamName = std::nullopt,
                    QWidget* parent = nullptr);

  // Opens the sheet over the window of `context`; completes when it has gone.
  static QCoro::Task<> show(QWidget* context, QString seasonId, QString seasonName, QString teamId,
                            std::optional<QString> teamName = std::nullopt);

  SeasonObjectivesLoader* loader() const { return loader_; }

 private:
  QString seasonId_;
  QString seasonName_;
  QString teamId_;
  std::optional<QString> teamName_;
  SeasonObjectivesLoader* loader_ = nullptr;
};

}  // namespace qor
