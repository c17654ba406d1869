#pragma once

#include "app/core/calendar/calendar_event.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qor {

class QorModal;

// The share sheet of one event (its app link to copy); completes when it closes.
QCoro::Task<> showSharePicker(QWidget* context, CalendarEvent event);

// The sheet's content: the event's title and one option, "Copy Link".
class SharePickerContent : public QWidget {
  Q_OBJECT
 public:
  SharePickerContent(QorModal* modal, CalendarEvent event, QWidget* parent = nullptr);
  // Copies the event's app link, closes the sheet and says so.
  void copyLink();

 private:
  QorModal* modal_;
  CalendarEvent event_;
};

}  // namespace qor
