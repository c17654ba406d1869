#pragma once

#include "app/core/invites/invite_records.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor {

// The sign-on requests a team has sent ["sent-sign-on-requests"]: the heading
// "Sent requests", the count of open ones, and one row per request in the
// server's order ["sent-sign-on-<id>"] with its avatar, name, state and note;
// an open request offers "Withdraw" ["sent-sign-on-withdraw-<id>"], disabled
// while `busy`, which asks first and then calls `withdraw` with its id.
class SentSignOnRequests : public QWidget {
  Q_OBJECT
 public:
  SentSignOnRequests(QList<SignOnRequest> requests, bool busy, std::function<void(QString)> withdraw,
                     QWidget* parent = nullptr);

  // "<label> · open until <d MMM>" for an open request with an expiry, else the label.
  static QString stateLine(const SignOnRequest& request);

 private:
  QWidget* row(const SignOnRequest& request);
  // Asks "Withdraw the request to <name>?"; only yes withdraws.
  static QCoro::Task<> confirmWithdraw(QPointer<SentSignOnRequests> self, SignOnRequest request);

  QList<SignOnRequest> requests_;
  bool busy_;
  std::function<void(QString)> withdraw_;
};

}  // namespace qor
