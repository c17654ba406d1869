#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QJsonArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor {

class ZrlConfigInputs;

// The settings of one season as loaded: the league start times, the
// promotion and relegation rules and the squad-move rule, with their
// editors and save actions when the backend lets the user edit. Every save
// goes under `season`, the season the settings were loaded for.
class ZrlConfigView : public QWidget {
  Q_OBJECT
 public:
  ZrlConfigView(QString season, CompetitionConfig config, ZrlConfigInputs* inputs, std::function<void()> reload,
                QWidget* parent = nullptr);

  const QString& season() const { return season_; }

  // The rows the save actions send (read from the inputs as they are now).
  QJsonArray leagueTimeRows() const;
  QJsonArray divisionRuleRows() const;

  void saveTime();
  void saveRule();
  void saveMoveRule();

 private:
  using Write = std::function<QCoro::Task<>()>;
  static QCoro::Task<> run(QPointer<ZrlConfigInputs> inputs, Write write, QString done,
                           std::function<void()> reload);
  void start(Write write, const QString& done);
  QWidget* timesBody();
  QWidget* rulesBody();
  QWidget* movesBody();
  QWidget* gender(const QString& key);
  QWidget* saveAction(const QString& label, const QString& key, std::function<void()> action);

  QString season_;
  CompetitionConfig config_;
  QPointer<ZrlConfigInputs> inputs_;
  std::function<void()> reload_;
};

}  // namespace qor
