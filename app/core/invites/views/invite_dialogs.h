#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qor {

// "Say no to <team>?" before a no to a team's invite: a no blocks the team's
// link and code for this rider, so it is asked first, on the invite page and
// on an invite ask alike. "Cancel" ["invite-no-cancel"] and dismissing
// answer false, the filled "No thanks" ["invite-no-confirm"] true. An empty
// name reads "this team".
QCoro::Task<bool> confirmNoThanks(QWidget* context, QString teamName);

// "Decline the request from <team>?" before a no to a sign-on request.
// "Cancel" ["sign-on-decline-cancel"] and dismissing answer false, the
// filled "Decline" ["sign-on-decline-confirm"] true.
QCoro::Task<bool> confirmDeclineSignOn(QWidget* context, QString teamName);

}  // namespace qor
