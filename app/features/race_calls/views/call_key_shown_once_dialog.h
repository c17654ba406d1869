#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qor {

// The dialog that shows a new key's secret, the one time the app sees it
// ("call-key-shown-once"): "Your key for <label>", the secret as selectable
// plain text ("call-key-secret"), the warning, "Copy key" ("call-key-copy";
// "Copied" once the clipboard holds it) and "Done" ("call-key-done"). A tap
// outside, Escape or Back do not close it. The secret is written nowhere
// else: no log, no tooltip, no accessible text, no store.
QCoro::Task<> showCallKeyShownOnce(QWidget* context, QString label, QString secret);

}  // namespace qor
