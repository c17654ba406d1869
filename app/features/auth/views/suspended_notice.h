#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qor {

// The words of the notice a suspended account reads at sign-in.
QString suspendedNoticeTitle();
QString suspendedNoticeText();

// Tells a suspended account, right after it signed in, that it is suspended
// and what that means, in a dialog over `context`'s window that must be
// answered ("OK"): it stays while the pages behind it change. View keys
// "auth-suspended-dialog", "auth-suspended-title", "auth-suspended-text",
// "auth-suspended-ok". Completes when it is closed.
QCoro::Task<> showSuspendedNotice(QWidget* context);

}  // namespace qor
