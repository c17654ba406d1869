#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace qor {

// A rider who has not answered an availability request, to remind.
struct RemindTarget {
  QString riderId;
  QString name;
  bool operator==(const RemindTarget&) const = default;
};

// The targets in order without the signed-in rider (nobody is removed when
// the current user is unknown).
QList<RemindTarget> othersOnly(const QList<RemindTarget>& targets);

// "Can you race <label>? Please answer in Qorvane Dizuro (Home, Your turn) so
// we can pick the line-up. Thanks!"
QString reminderText(const QString& label);

// Sends a rider a reminder.
class AvailabilityReminder {
 public:
  virtual ~AvailabilityReminder() = default;
  virtual QCoro::Task<> remind(QString riderId, QString text) = 0;

  static AvailabilityReminder& instance();
  static void setInstanceForTesting(AvailabilityReminder* reminder);
};

// A reminder is a direct message in the rider's conversation, opened or made
// for it.
class DmAvailabilityReminder : public AvailabilityReminder {
 public:
  QCoro::Task<> remind(QString riderId, QString text) override;
};

// A line naming the riders who have not answered for `label` ("Not answered
// for Stage 4: Ann, Bo +2", only when `showSummary`) and a "Remind" button
// that opens the "Not answered yet" sheet. Empty (zero size) when nobody but
// the signed-in rider is left.
class UnansweredRemindRow : public QWidget {
  Q_OBJECT
 public:
  UnansweredRemindRow(QList<RemindTarget> targets, QString label, bool showSummary, QWidget* parent = nullptr);

  bool isEmpty() const { return targets_.isEmpty(); }
  const QList<RemindTarget>& targets() const { return targets_; }

  // "Ann, Bo" or "Ann, Bo +2".
  static QString namesOf(const QList<RemindTarget>& targets);

 private:
  void openSheet();

  QList<RemindTarget> targets_;  // others only
  QString label_;
};

// The sheet's list: one line per rider with "Remind" (or "Reminded" once
// sent, "Try again" after a failure), the latest failure under the lines and
// "Remind all N". The states live with the list: a list opened again shows
// every rider as not reminded, except those whose reminder from an earlier
// list is still under way (those show as sending until it ends), so no rider
// gets two reminders for one label at once.
class RemindList : public QWidget {
  Q_OBJECT
 public:
  enum class Sent { idle, sending, sent, failed };

  RemindList(QList<RemindTarget> targets, QString label, QWidget* parent = nullptr);
  ~RemindList() override;

  Sent stateOf(const QString& riderId) const { return state_.value(riderId, Sent::idle); }
  const std::optional<QString>& error() const { return error_; }

  // Reminds one rider, unless sending or sent already.
  QCoro::Task<> remind(RemindTarget target);
  // Reminds every rider in order, one at a time, while the list is shown.
  QCoro::Task<> remindAll();

 Q_SIGNALS:
  void changed();

 private:
  static QCoro::Task<> runRemind(QPointer<RemindList> self, RemindTarget target, QString label);
  static QCoro::Task<> runRemindAll(QPointer<RemindList> self);
  void ended(const QString& key, const std::optional<QString>& failure);
  QString keyOf(const QString& riderId) const;
  void rebuild();

  QList<RemindTarget> targets_;
  QString label_;
  QHash<QString, Sent> state_;
  std::optional<QString> error_;
  QWidget* body_ = nullptr;
  QVBoxLayout* bodyLayout_ = nullptr;
};

}  // namespace qor
