#pragma once

#include "app/features/season_admin/models/calendar_template.h"
#include "app/features/season_admin/models/season_basics.h"
#include "app/features/season_admin/models/season_readiness.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// What the season builder hands its calendar step, bound to the season.
struct CalendarStepOps {
  std::function<QCoro::Task<CalendarPreview>(CalendarTemplate, bool dryRun, bool replaceUnraced)> generate;
  std::function<QCoro::Task<QList<RouteOption>>(QString stageType, double minKm, double maxKm)> routes;
  // Runs after stages were created: the builder re-reads the season and its readiness.
  std::function<QCoro::Task<>()> onCreated;
};

// The builder's calendar step: preview, adjust and create a season's stages
// from a template.
class CalendarStep : public QWidget {
  Q_OBJECT
 public:
  CalendarStep(SeasonBasics basics, CalendarTemplate initial, CalendarStepOps ops, bool leagueClockFailed,
               QWidget* parent = nullptr);
  ~CalendarStep() override;

  // The builder's latest readiness answer (none before the first) and the
  // error of its latest read; the step counts the existing and cancelled
  // stages from it and enables Create only on an answer newer than its last
  // creation.
  void setReadiness(const std::optional<SeasonReadiness>& readiness, const std::optional<QString>& error);
};

}  // namespace qor
