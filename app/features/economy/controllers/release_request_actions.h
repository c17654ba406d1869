#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace qor {

class ReleaseRequestGateway;

// The three user steps of release requests, each with its dialog, its call
// and its snack bar or moment line: the rider asks or withdraws, the staff
// release or decline. A step answers true only when the backend accepted the
// change. The rider's panel, the staff card and the mail actions each make
// one over the shared gateway where they need it; it holds nothing else, and
// a step keeps running when the actions object that started it is gone.
class ReleaseRequestActions {
 public:
  explicit ReleaseRequestActions(ReleaseRequestGateway& gateway) : gateway_(&gateway) {}

  // AskReleaseDialog, then the ask with the reason trimmed (none when blank).
  QCoro::Task<bool> ask(QWidget* context) const;
  // Confirms the withdrawal, then withdraws the request.
  QCoro::Task<bool> cancel(QWidget* context, QString requestId) const;
  // Confirms the release or decline of `riderName`'s request, then decides;
  // a success fires the "farewell" moment line.
  QCoro::Task<bool> decide(QWidget* context, bool release, QString requestId, QString riderName) const;

  // A yes-or-no dialog: "Cancel" answers false, the confirm button (view key
  // `confirmKey`, on the warning colour when destructive) true; dismissing it
  // answers false.
  static QCoro::Task<bool> confirm(QWidget* context, QString title, QString body, QString confirmLabel,
                                   QString confirmKey, bool destructive = false);

 private:
  ReleaseRequestGateway* gateway_;
};

}  // namespace qor
