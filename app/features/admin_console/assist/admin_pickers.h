#pragma once

#include "app/core/moderation/admin_console_flows.h"
#include "lib/base/clock.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace qor {

class QorModal;
class QorSpinner;

using TeamNameSearch = std::function<QCoro::Task<QList<PickedTeam>>(QString text)>;
using RiderNameSearch = std::function<QCoro::Task<QList<PickedRider>>(QString text)>;

// The searches the pickers run; replaceable (tests), the table reads below by default.
TeamNameSearch& searchTeamsByName();
RiderNameSearch& searchRidersByName();
// Table "teams" / "riders": the name holds the trimmed text (case-insensitive,
// the text taken literally), A to Z, at most 20 rows. A row without a text
// id is skipped; a missing name reads "Team" / "Rider".
QCoro::Task<QList<PickedTeam>> readTeamsByName(QString text);
QCoro::Task<QList<PickedRider>> readRidersByName(QString text);

// Typing waits this long for the next keystroke before a search starts.
inline constexpr std::chrono::milliseconds kAdminPickerDebounce{250};
inline constexpr int kAdminPickerMinChars = 2;

// The team picker sheet: "Which team?", a search field, the teams found.
// Searches start at 2 characters once typing pauses; only the newest
// search's answer is shown (an older one that ends later is dropped); a
// failed search keeps the list. A tap on a row closes with that team.
class AdminTeamPicker : public QWidget {
  Q_OBJECT
 public:
  explicit AdminTeamPicker(QorModal& modal, QWidget* parent = nullptr);
  ~AdminTeamPicker() override;
  const QList<PickedTeam>& results() const { return results_; }
  QLineEdit* field() const { return field_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void typed(const QString& text);
  static QCoro::Task<> run(QPointer<AdminTeamPicker> self, quint64 generation, QString text);
  void showResults();

  QPointer<QorModal> modal_;
  QLineEdit* field_;
  QVBoxLayout* list_;
  QList<PickedTeam> results_;
  TimerHandle wait_;
  quint64 generation_ = 0;
};

// The rider picker: a title, a search field with a spinner while a search
// runs, the riders found with a check box each and, picking several, the
// "Pick …" button. The selection survives new searches. Searches as the
// team picker's; a failed search empties the list.
class AdminRiderPicker : public QWidget {
  Q_OBJECT
 public:
  AdminRiderPicker(QorModal& modal, QString title, bool single, QWidget* parent = nullptr);
  ~AdminRiderPicker() override;
  const QList<PickedRider>& results() const { return results_; }
  QList<PickedRider> selection() const;
  bool busy() const { return busy_; }
  QLineEdit* field() const { return field_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void typed(const QString& text, bool now);
  static QCoro::Task<> run(QPointer<AdminRiderPicker> self, quint64 generation, QString text);
  void showResults();
  void toggled(const PickedRider& rider, bool on);

  QPointer<QorModal> modal_;
  bool single_;
  QLineEdit* field_;
  QorSpinner* spinner_;
  QVBoxLayout* list_;
  QPushButton* done_ = nullptr;
  QList<PickedRider> results_;
  QList<QString> order_;
  QMap<QString, PickedRider> selected_;
  bool busy_ = false;
  TimerHandle wait_;
  quint64 generation_ = 0;
};

// The team picked, or nothing when the sheet is dismissed.
QCoro::Task<std::optional<PickedTeam>> pickTeam(QWidget* context);
// The riders picked in the order picked; empty when dismissed. `single`: one rider, closed by its tap.
QCoro::Task<QList<PickedRider>> pickRiders(QWidget* context, QString title, bool single = false);

// A form's button that opens a picker ("Pick the team" / "Pick the rider",
// then the pick's name). Dismissing keeps the previous pick and reports nothing.
class AdminTeamPickField : public QWidget {
  Q_OBJECT
 public:
  explicit AdminTeamPickField(std::function<void(const PickedTeam&)> picked, QWidget* parent = nullptr);
  const std::optional<PickedTeam>& pick() const { return pick_; }
  QPushButton* button() const { return button_; }

 private:
  static QCoro::Task<> open(QPointer<AdminTeamPickField> self);
  std::function<void(const PickedTeam&)> picked_;
  std::optional<PickedTeam> pick_;
  QPushButton* button_;
};

class AdminRiderPickField : public QWidget {
  Q_OBJECT
 public:
  explicit AdminRiderPickField(std::function<void(const PickedRider&)> picked, QWidget* parent = nullptr);
  const std::optional<PickedRider>& pick() const { return pick_; }
  QPushButton* button() const { return button_; }

 private:
  static QCoro::Task<> open(QPointer<AdminRiderPickField> self);
  std::function<void(const PickedRider&)> picked_;
  std::optional<PickedRider> pick_;
  QPushButton* button_;
};

}  // namespace qor
