#pragma once

#include "app/features/calendar/models/event_form_model.h"
#include "app/features/calendar/views/event_form.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qor {

class QorModal;
class QorStateText;
class QorTextLine;

// The team event form: title, kind, day and times (with the league time
// echo), the stage or race link, location and description; "Create event"
// or "Save changes", and "Delete event" for the team's staff. While a save or
// delete runs the sheet cannot be dismissed and its buttons are disabled; a
// create whose answer never came is checked against the team calendar before
// "Create event" is offered again, so that it is not made twice.
class EventFormSheet : public QWidget {
  Q_OBJECT
 public:
  EventFormSheet(std::optional<QString> teamName, QString timezone, EventFormInputs inputs, QorModal& modal,
                 QWidget* parent = nullptr);

  bool editing() const { return inputs_.existing.has_value(); }
  bool busy() const { return busy_; }
  const EventFormValues& values() const { return values_; }

 private:
  static QCoro::Task<> pickDate(QPointer<EventFormSheet> self);
  static QCoro::Task<> pickTime(QPointer<EventFormSheet> self, bool forEnd);
  static QCoro::Task<> pickLink(QPointer<EventFormSheet> self);
  static QCoro::Task<> save(QPointer<EventFormSheet> self);
  static QCoro::Task<> remove(QPointer<EventFormSheet> self);
  static QCoro::Task<bool> createLanded(TeamEventDraft draft);
  void refresh();
  void rebuildKinds();

  EventFormInputs inputs_;
  QString timezone_;
  QPointer<QorModal> modal_;
  EventFormValues values_;
  std::optional<QString> error_;
  bool busy_ = false;

  QLineEdit* title_ = nullptr;
  QLineEdit* location_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  QList<std::pair<QString, QPushButton*>> kindChips_;
  QPushButton* dateButton_ = nullptr;
  QPushButton* startButton_ = nullptr;
  QPushButton* endButton_ = nullptr;
  QorStateText* echo_ = nullptr;
  QPushButton* linkRow_ = nullptr;
  QWidget* linkChip_ = nullptr;
  QorTextLine* linkChipText_ = nullptr;
  QPushButton* linkClear_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
};

}  // namespace qor
