#pragma once

#include "lib/base/clock.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

class QHBoxLayout;

namespace qor {

class QorFlipDigit;

// The split-flap countdown to a start: days, hours, minutes and optionally
// seconds as groups of flip cards with a label under each. It refreshes
// every second with seconds shown, else every 30 s; after the start it
// stays on zeros.
class QorFlipCountdown : public QWidget {
  Q_OBJECT
 public:
  QorFlipCountdown(QDateTime target, int digitSize = 28, bool showSeconds = false, QWidget* parent = nullptr);
  ~QorFlipCountdown() override;

  struct Group {
    QString text;
    QString label;
  };
  // The groups for a remaining time (negative counts as zero).
  static QList<Group> groupsFor(qint64 remainingMs, bool showSeconds);
  static QString labelFor(qint64 remainingMs);

  void setTarget(QDateTime target);
  // What the cards show now, group by group ("1", "02", "03").
  QStringList shownGroups() const;
  QList<QorFlipDigit*> cards() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct GroupView;
  void rebuild();

  QDateTime target_;
  int digitSize_;
  bool showSeconds_;
  bool entrance_ = false;
  bool started_ = false;
  TimerHandle timer_;
  QHBoxLayout* row_;
  QList<GroupView*> groups_;
};

}  // namespace qor
