#pragma once

#include "app/features/season_admin/models/stage_tick_result.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QProgressBar;
class QPushButton;

namespace qor {

class AdminReasonButton;
class AdminReasonField;
class QorModal;
class QorStateText;

// What moving a season from one status to another does, in the words the
// confirmation shows.
struct SeasonTransitionEffects {
  QString title;
  QString confirmLabel;
  QStringList effectLines;   // under "WHAT HAPPENS", in order
  QString ridersNote;        // under "RIDERS"
  bool destructive = false;  // the confirm is drawn on the error colour
  bool operator==(const SeasonTransitionEffects&) const = default;
};

// The texts of moving the season `name` from `current` to `target` (statuses
// as the backend spells them).
SeasonTransitionEffects seasonTransitionEffects(const QString& current, const QString& name, const QString& target);

// The one line that sums up the backend's answer to a move:
// "Season 5: active → completed — forced: 2 unfinished stages left unraced (logged)".
QString transitionResultSummary(const QJsonObject& answer);

// The confirmation of a season move: what it does and who is told and, when
// completing a season whose stages are not all finished (`unfinished` not
// empty), the stages and a logged reason to force it. It knows nothing of the
// backend: "run" hands the choice to `onRun` and closes with its answer.
// While a run is in flight the layer is held and both actions are disabled;
// a failure shows its friendly text inside and the dialog stays open.
//
// `onApplied` runs once with the answer of a successful run, also when the
// layer was taken down while the run was on its way, so that the caller's
// summary and reload are never lost and never made twice. View keys
// "season-transition-dialog", "season-transition-riders",
// "season-transition-unfinished", "season-transition-error",
// "season-transition-cancel", "season-transition-confirm",
// "admin-reason-field", "admin-reason-confirm".
class SeasonTransitionDialog : public QWidget {
  Q_OBJECT
 public:
  // Runs the move: `force` and, when forcing, the trimmed reason.
  using Run = std::function<QCoro::Task<QJsonObject>(bool force, std::optional<QString> reason)>;
  using Applied = std::function<void(const QJsonObject& answer)>;

  SeasonTransitionDialog(QorModal& modal, SeasonTransitionEffects effects, Run onRun,
                         QList<UnfinishedStage> unfinished = {}, Applied onApplied = {});
  ~SeasonTransitionDialog() override;

  // Shows the dialog (a tap outside does not close it); the answer of a
  // successful run, nothing when cancelled.
  static QCoro::Task<std::optional<QJsonObject>> show(QWidget* context, SeasonTransitionEffects effects, Run onRun,
                                                      QList<UnfinishedStage> unfinished = {}, Applied onApplied = {});

  bool forcing() const { return !unfinished_.isEmpty(); }
  bool isBusy() const { return busy_; }
  const std::optional<QString>& errorText() const { return errorText_; }

  static QCoro::Task<> run(QPointer<SeasonTransitionDialog> self);

 private:
  void refresh();

  QorModal& modal_;
  SeasonTransitionEffects effects_;
  Run onRun_;
  QList<UnfinishedStage> unfinished_;
  Applied onApplied_;
  bool busy_ = false;
  std::optional<QString> errorText_;
  AdminReasonField* reason_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* confirm_ = nullptr;
};

}  // namespace qor
