#pragma once

#include "app/core/league/league_entry_records.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Loads a team's readiness once and shows its card, with 16 px below it;
// nothing while loading, after a failure (logged), for a team in the League
// or when there are no lines.
class ReadinessLines : public QWidget {
  Q_OBJECT
 public:
  explicit ReadinessLines(QString teamId, QWidget* parent = nullptr);

  const std::optional<LeagueReadiness>& readiness() const { return readiness_; }

 private:
  static QCoro::Task<> load(QPointer<ReadinessLines> self, QString teamId);
  void show(LeagueReadiness readiness);

  QString teamId_;
  std::optional<LeagueReadiness> readiness_;
};

}  // namespace qor
