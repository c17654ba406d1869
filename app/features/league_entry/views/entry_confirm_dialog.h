#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qor {

// A confirmation dialog of the League-entry actions: title, text, a text
// button that answers false and a filled button on the error colour (view key
// `confirmKey`) that answers true. Dismissing it answers false.
QCoro::Task<bool> confirmEntryAction(QWidget* context, QString title, QString text, QString cancelLabel,
                                     QString confirmLabel, QString confirmKey);

}  // namespace qor
