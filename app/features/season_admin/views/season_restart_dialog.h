#pragma once

#include <QDate>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace qor {

class QorModal;
class QorStateText;

enum class SeasonRestartMode { shift, regenerate, clear };
// "shift", "regenerate" or "clear": the mode as the backend names it.
QString seasonRestartModeName(SeasonRestartMode mode);

// The count lines of a restart answer and its one-line summary.
QStringList restartCountLines(const QJsonObject& answer);
QString restartResultSummary(const QJsonObject& answer);

// The dialog that restarts a season: the admin picks the mode and (unless
// the calendar is cleared) the new first race, previews what a restart
// would wipe and move, and restarts only with that preview on screen and the
// season's name typed exactly. Any change of mode or date drops the preview.
// While a call runs its layer is held (no barrier, Escape or Back) and every
// control is disabled; a failure is shown inside and the dialog stays open
// with its last preview.
//
// View keys "season-restart-dialog", "restart-mode-shift",
// "restart-mode-regenerate", "restart-mode-clear", "restart-pick-date",
// "restart-preview", "restart-progress", "restart-error", "restart-preview-block",
// "restart-count-{i}", "restart-status-after", "restart-stage-{n}",
// "restart-timezone", "restart-confirm-name", "restart-cancel", "restart-confirm".
class SeasonRestartDialog : public QWidget {
  Q_OBJECT
 public:
  // Runs the restart (a trial when `dryRun`) and gives its answer.
  using OnRestart = std::function<QCoro::Task<QJsonObject>(SeasonRestartMode mode, std::optional<QDate> firstRace,
                                                           bool dryRun)>;
  // Told once of a restart the backend made, even when the dialog went while
  // it was on its way (so the opener's summary and reload are never lost).
  using OnRestarted = std::function<void(const QJsonObject& answer)>;

  // The answer of a completed restart, none when the admin cancelled.
  static QCoro::Task<std::optional<QJsonObject>> show(QWidget* context, bool canRegenerate, OnRestart onRestart,
                                                      QString seasonName, OnRestarted onRestarted = {});

  SeasonRestartDialog(QorModal& modal, bool canRegenerate, OnRestart onRestart, QString seasonName,
                      OnRestarted onRestarted = {});
  ~SeasonRestartDialog() override;

  SeasonRestartMode mode() const { return mode_; }
  const std::optional<QDate>& firstRace() const { return firstRace_; }
  const std::optional<QJsonObject>& preview() const { return preview_; }
  bool isBusy() const { return busy_; }
  const std::optional<QString>& error() const { return error_; }
  bool canPreview() const;
  bool canRestart() const;

  // Ignored while busy; otherwise the mode and no preview or error.
  void chooseMode(SeasonRestartMode mode);
  // A picked first race (drops the preview and the error).
  void setFirstRace(QDate day);
  // The first day the date picker offers: tomorrow, by the calendar.
  static QDate firstPickableDay(QDate today);

  static QCoro::Task<> run(QPointer<SeasonRestartDialog> self, bool dryRun);
  static QCoro::Task<> pickDate(QPointer<SeasonRestartDialog> self);

 private:
  void invalidate();
  void refresh();
  void rebuildPreview();

  QorModal& modal_;
  bool canRegenerate_;
  OnRestart onRestart_;
  QString seasonName_;
  OnRestarted onRestarted_;
  SeasonRestartMode mode_ = SeasonRestartMode::shift;
  std::optional<QDate> firstRace_;
  std::optional<QJsonObject> preview_;
  bool busy_ = false;
  std::optional<QString> error_;
  int previewSerial_ = 0;
  int shownSerial_ = -1;

  QList<std::pair<SeasonRestartMode, QRadioButton*>> modes_;
  QPushButton* pickDate_ = nullptr;
  QPushButton* previewButton_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  QVBoxLayout* previewSlot_ = nullptr;
  QWidget* previewBlock_ = nullptr;
  QWidget* confirmBox_ = nullptr;
  QLineEdit* confirm_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* restart_ = nullptr;
};

}  // namespace qor
