#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QPushButton;

namespace qor {

class AdminReasonButton;
class AdminReasonField;
class QorModal;
class QorStateText;
class SeasonAdminService;

// The sentence under the lifting text: how many stages of a season in play
// already have a passed race date and what the next stage tick does with
// them; while `overdue` is unread, that it is being checked.
QString seasonHoldOverdueText(std::optional<int> overdue);

// The dialog that puts every season of the league on hold (`pause`) or lifts
// the hold, with the reason the backend logs. Before lifting it counts, in a
// trial run, the stages whose race date has passed, and offers the change
// only once that count is in. While the change runs its layer is held and
// its actions are disabled; a failure is shown inside it and it stays open
// with the reason kept. It closes with true once the hold has changed, with
// false on "Cancel".
//
// `onChanged` runs once when the backend has changed the hold, even when the
// layer was taken down while the change was on its way, so the caller's
// reload is never lost (and never run twice). View keys
// "seasons-hold-dialog", "seasons-hold-overdue", "seasons-hold-error",
// "seasons-hold-cancel", "admin-reason-field", "admin-reason-confirm".
class SeasonHoldDialog : public QWidget {
  Q_OBJECT
 public:
  SeasonHoldDialog(QorModal& modal, bool pause, SeasonAdminService& service, std::function<void()> onChanged = {});
  ~SeasonHoldDialog() override;

  bool pausing() const { return pause_; }
  std::optional<int> overdue() const { return overdue_; }
  bool isBusy() const { return busy_; }
  const std::optional<QString>& error() const { return error_; }
  AdminReasonField* reason() const { return reason_; }

  // The trial run that counts the overdue stages (lifting only; run once, on opening).
  static QCoro::Task<> preview(QPointer<SeasonHoldDialog> self);
  // Makes the change with the typed reason.
  static QCoro::Task<> confirm(QPointer<SeasonHoldDialog> self);

 private:
  void refresh();

  QorModal& modal_;
  bool pause_;
  SeasonAdminService& service_;
  std::function<void()> onChanged_;
  std::optional<int> overdue_;
  bool busy_ = false;
  std::optional<QString> error_;
  AdminReasonField* reason_ = nullptr;
  QorStateText* overdueLine_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  QPushButton* cancel_ = nullptr;
  AdminReasonButton* confirm_ = nullptr;
};

// Shows the hold dialog over `context`'s window; true only when the hold
// changed (false when cancelled or dismissed). `onChanged` as the dialog's.
QCoro::Task<bool> showSeasonHoldDialog(QWidget* context, bool pause, std::function<void()> onChanged = {});

// The card near the top of season management that tells whether the seasons
// are paused or running and offers the one action that changes it. It holds
// no state: `onHold` is the hold as last read (none when the read failed, and
// then it offers nothing), and after a change it reloads the league settings
// and then runs `onChanged` (once; also when the card went meanwhile, so
// `onChanged` guards what it touches). View keys "seasons-hold-card",
// "seasons-hold-state", "seasons-hold-toggle".
class SeasonHoldCard : public QWidget {
  Q_OBJECT
 public:
  SeasonHoldCard(std::optional<bool> onHold, std::function<void()> onChanged, QWidget* parent = nullptr);

  std::optional<bool> onHold() const { return onHold_; }
  // Opens the dialog for `pause`; completes when it is answered.
  QCoro::Task<> toggle(bool pause);

 private:
  std::optional<bool> onHold_;
  std::function<void()> onChanged_;
};

}  // namespace qor
