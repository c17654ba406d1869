#pragma once

#include "app/features/race_plan/race_plan_api.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QVBoxLayout;

namespace qor {

// "Past winners on this route": the league's earlier stages on the same
// Zwift route with each division's winner, team and time, from the
// backend's route history (the briefing facts asked without a team). The
// first season's stages were pre-launch tests: listed greyed and not
// counted in the one-line summary. A refusal ("42501") or "no data"
// ("P0002") reads as no past races; other failures show the compact load
// error with Retry. Loads once per creation. View key "stage-overview-winners".
class StagePastWinnersSection : public QWidget {
  Q_OBJECT
 public:
  explicit StagePastWinnersSection(QString stageId, QWidget* parent = nullptr);

  const std::optional<QList<RouteHistoryStage>>& history() const { return history_; }
  // The section's subtitle.
  QString summary() const;
  // "Season 2 · Stage 3 · 5 Oct 2026 · pre-launch test · not counted".
  static QString headingOf(const RouteHistoryStage& stage);

 Q_SIGNALS:
  void loaded();

 private:
  static QCoro::Task<> load(QPointer<StagePastWinnersSection> self);
  void rebuild();
  QWidget* body();

  QString stageId_;
  std::optional<QList<RouteHistoryStage>> history_;
  std::exception_ptr error_;
  QVBoxLayout* column_ = nullptr;
  QPointer<QWidget> shown_;
};

}  // namespace qor
