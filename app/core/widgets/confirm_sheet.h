#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qor {

// The texts and keys of a yes-or-keep question in a sheet: its heading, one
// line under it, the (destructive) yes button and "Keep it".
struct ConfirmSheetTexts {
  QString sheetKey;
  QString heading;
  QString headingKey;
  QString line;
  QString lineKey;
  QString yes;
  QString yesKey;
  QString keepKey;
};

// Asks in a sheet over `context` before something is deleted: true only for
// the yes button; "Keep it" and every dismissal give false.
QCoro::Task<bool> confirmInSheet(QWidget* context, ConfirmSheetTexts texts);

}  // namespace qor
