#pragma once

#include "app/features/season_admin/models/calendar_template.h"
#include "app/features/season_admin/models/season_basics.h"
#include "app/features/season_admin/models/season_readiness.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace qor {

class BuilderStepper;
class QorStateText;

// What the season builder hands its calendar step, bound to the season.
struct CalendarStepOps {
  std::function<QCoro::Task<CalendarPreview>(CalendarTemplate, bool dryRun, bool replaceUnraced)> generate;
  std::function<QCoro::Task<QList<RouteOption>>(QString stageType, double minKm, double maxKm)> routes;
  // Runs after stages were created: the builder re-reads the season and its readiness.
  std::function<QCoro::Task<>()> onCreated;
};

// The builder's calendar step: preview, adjust and create a season's stages
// from a template.
//
// Only a preview of the form on screen can be created: the preview's key is
// the template's JSON form, so any edit makes the preview stale (the replace
// tick does not), and Create sends the template as it stands. Creating needs a
// readiness answer that came after the last creation (the step cannot know
// how many stages the season has without one) and no readiness error; after
// every creation attempt, failed ones included, `onCreated` is started (the
// outcome of a failed send is unknown, so the season is read again) and the
// step waits for the next answer. `onCreated` also runs when the step went
// while the creation was on its way, so the builder's reload is never lost.
//
// View keys: "calendar-existing", "calendar-replace", "calendar-clock-failed",
// "calendar-first-race", "calendar-time", "calendar-day-{1..7}",
// "calendar-zone-note", "calendar-skip-date-{yyyy-MM-dd}", "calendar-add-skip",
// "calendar-plan-note", "calendar-plan-reset", the steppers' "{label}-minus",
// "-value" and "-plus", "calendar-event-only", "calendar-preview",
// "calendar-create", "calendar-progress", "calendar-readiness",
// "calendar-message", "calendar-preview-block", "calendar-stale",
// "calendar-blockers", "calendar-blocker-{n}", "calendar-row-{n}",
// "calendar-swap-{n}", "calendar-skip-{n}".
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

  // --- what the step holds ------------------------------------------------
  const CalendarTemplate& currentTemplate() const { return t_; }
  const std::optional<CalendarPreview>& preview() const { return preview_; }
  bool isBusy() const { return busy_; }
  bool replaceTicked() const { return replace_; }
  int existingStages() const;
  int cancelledStages() const;
  bool needsReplace() const { return existingStages() > 0; }
  // What a generation sends as "replace the stages still to be raced".
  bool replaceUnraced() const { return replace_ && needsReplace(); }
  // The template's JSON text.
  QString key() const;
  bool previewFresh() const;
  // A readiness answer newer than the last creation, without an error.
  bool readinessCurrent() const;
  bool canCreate() const;
  const std::optional<QString>& message() const { return message_; }
  bool messageIsError() const { return messageIsError_; }

  // --- what the form does -------------------------------------------------
  // Makes `t` the current template and clears the message.
  void edit(CalendarTemplate t);
  // Previews (`dryRun`) or creates the stages of the current template.
  static QCoro::Task<> run(QPointer<CalendarStep> self, bool dryRun);
  static QCoro::Task<> pickFirst(QPointer<CalendarStep> self);
  static QCoro::Task<> pickTime(QPointer<CalendarStep> self);
  static QCoro::Task<> addSkip(QPointer<CalendarStep> self);
  // A preview row's route swapped for one picked in the route sheet, or its
  // date skipped; both fix the preview as a plan and preview again.
  static QCoro::Task<> swapRow(QPointer<CalendarStep> self, CalendarRow row);
  static QCoro::Task<> skipRow(QPointer<CalendarStep> self, CalendarRow row);

 private:
  void refresh();
  void rebuildSkipChips();
  void rebuildPreview();
  QDate today() const;

  SeasonBasics season_;
  CalendarStepOps ops_;
  bool clockFailed_;
  CalendarTemplate t_;
  std::optional<CalendarPreview> preview_;
  int previewSerial_ = 0;
  std::optional<QString> previewKey_;
  bool replace_ = false;
  bool busy_ = false;
  bool creating_ = false;
  std::optional<QString> message_;
  bool messageIsError_ = false;
  std::optional<SeasonReadiness> readiness_;
  std::optional<QString> readinessError_;
  bool readinessSinceCreate_ = false;

  QWidget* form_ = nullptr;
  QWidget* existingBox_ = nullptr;
  QCheckBox* replaceBox_ = nullptr;
  QPushButton* firstRace_ = nullptr;
  QPushButton* time_ = nullptr;
  QList<QPushButton*> days_;
  QVBoxLayout* skipSlot_ = nullptr;
  QWidget* skipChips_ = nullptr;
  std::optional<QList<QDate>> chipDates_;
  QList<BuilderStepper*> typeSteppers_;
  QWidget* typeGrid_ = nullptr;
  QWidget* planBox_ = nullptr;
  QorStateText* planNote_ = nullptr;
  BuilderStepper* shortest_ = nullptr;
  BuilderStepper* longest_ = nullptr;
  BuilderStepper* deadline_ = nullptr;
  QCheckBox* eventOnly_ = nullptr;
  QPushButton* previewButton_ = nullptr;
  QPushButton* create_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QorStateText* readinessLine_ = nullptr;
  QorStateText* messageLine_ = nullptr;
  QVBoxLayout* previewSlot_ = nullptr;
  QWidget* previewBlock_ = nullptr;
  QString previewShape_;
};

}  // namespace qor
