#pragma once

#include "app/core/team/watchlist_service.h"

#include <QAbstractButton>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Puts one rider on a team's watchlist or takes him off it, compact (a 44 px
// bookmark icon) or full (an outlined "Watch" / "Watching" button), under
// the key "watch-rider-<rider id>".
//
// The watched state is known, or unknown until a check answers; an unknown
// state shows as not watched and holds the button. A check that fails
// counts as not watched. From the tap until the backend answers, a toggle
// holds the button: a second tap does nothing. Answers are matched to the rider and team they
// were asked for: a change of either drops what was under way.
class WatchRiderButton : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Look { watched, notWatched };

  explicit WatchRiderButton(WatchRiderButtonArgs args, QWidget* parent = nullptr);

  // New inputs, as a rebuild of the list gives them: another rider or team
  // starts from the given state (checked again when none is given); the
  // same rider with another given state takes it.
  void setInputs(WatchRiderButtonArgs args);

  const std::optional<bool>& watched() const { return watched_; }
  bool isBusy() const { return busy_; }
  bool isChecking() const { return checking_; }
  Look look() const;
  QString toolTipText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 Q_SIGNALS:
  // A check or a toggle has answered (for tests and owners that wait).
  void settled();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void tapped();
  void check();
  void toggle();
  void refresh();
  QString label() const;
  static QCoro::Task<> runCheck(QPointer<WatchRiderButton> self, int generation, QString riderId, QString teamId);
  static QCoro::Task<> runToggle(QPointer<WatchRiderButton> self, int generation, bool wasWatched, QString riderId,
                                 QString teamId, QString riderName);

  WatchRiderButtonArgs args_;
  std::optional<bool> watched_;
  bool checking_ = false;
  bool busy_ = false;
  // Bumped when the rider or team changes: older answers are dropped.
  int generation_ = 0;
  bool hovered_ = false;
};

// What the team stats area installs as the watch toggle of other areas' rider lists.
QWidget* makeWatchRiderButton(const WatchRiderButtonArgs& args);

}  // namespace qor
