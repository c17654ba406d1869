#pragma once

#include "app/core/theme/qor_button_style.h"
#include "app/core/widgets/qor_sheet.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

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

// The texts and keys of a yes-or-no question in a dialog. A key left empty
// names nothing; the "no" button reads "Cancel" unless told otherwise.
struct ConfirmDialogTexts {
  QString dialogKey;
  QString heading;
  QString headingKey;
  QString text;
  QString textKey;
  QString yes;
  QString yesKey;
  QString no = QStringLiteral("Cancel");
  QString noKey;

  // Every key made from the dialog's: "<key>-title", "<key>-text",
  // "<key>-cancel" and the yes button's `yesKey`, "<key>-confirm" unless given.
  static ConfirmDialogTexts keyed(QString heading, QString text, QString yes, const QString& key,
                                  QString yesKey = {});
};

struct ConfirmDialogOptions {
  // The yes button's look: filled on the accent by default; the danger tone
  // for what deletes, removes or cannot be undone.
  QorButtonKind yesKind = QorButtonKind::filled;
  QorButtonTone yesTone = QorButtonTone::accent;
  // A long text scrolls in a box of its own, so the heading and the buttons
  // stay in view at any window height.
  bool scrollingText = false;
  // What the question is about, shown between the text and the buttons
  // (a list of warnings); built with the dialog.
  std::function<QWidget*()> extra;
};

// A centred dialog: the heading, the text in the secondary colour, then the
// "no" text button and the yes button, side by side at the end edge
// or stacked (yes on top) where the width is too narrow for both. Yes closes
// the layer with true, no with false; plain text throughout, since headings
// often carry names from outside.
QorModal::Builder qorConfirmDialog(ConfirmDialogTexts texts, ConfirmDialogOptions options = {});

// Opens qorConfirmDialog over `context`: true only for the yes button; the no
// button and every dismissal give false.
QCoro::Task<bool> confirmInDialog(QWidget* context, ConfirmDialogTexts texts, ConfirmDialogOptions options = {});

}  // namespace qor
