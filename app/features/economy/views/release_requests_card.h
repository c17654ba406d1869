#pragma once

#include "app/features/economy/models/release_request.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace qor {

// The staff's "RELEASE REQUESTS" card on the club's roster: each open request
// of the club with its rider, when it was asked and why, and "Decline" and
// "Release". Hidden while the club has none or the read failed. A decision
// disables every button until it ends; an accepted one reloads the list and
// then runs `onChanged`. The owner reloads it by giving another club or a new
// reload counter. View keys "release-requests-card", "release-btn-<id>" and
// "decline-release-btn-<id>".
class ReleaseRequestsCard : public QWidget {
  Q_OBJECT
 public:
  ReleaseRequestsCard(QString teamId, std::function<void()> onChanged, QMargins margin = {}, int reloadCounter = 0,
                      QWidget* parent = nullptr);

  // Loads again when the club or the counter differs from what it shows.
  void setSource(const QString& teamId, int reloadCounter);

  const QList<ReleaseRequest>& requests() const { return requests_; }
  bool isBusy() const { return busy_; }

  // Without requests the card shows nothing, whoever shows it.
  void setVisible(bool visible) override;

 Q_SIGNALS:
  // A read ended and its result is shown.
  void settled();

 private:
  void load();
  static QCoro::Task<> fetch(QPointer<ReleaseRequestsCard> self, QString teamId, LoadTicket ticket);
  static QCoro::Task<> decideThenReload(QPointer<ReleaseRequestsCard> self, QCoro::Task<bool> step);
  void decide(const ReleaseRequest& request, bool release);
  void setBusy(bool busy);
  void rebuild();

  QString teamId_;
  std::function<void()> onChanged_;
  int reloadCounter_;
  QVBoxLayout* outer_ = nullptr;
  QPointer<QWidget> body_;
  QList<QPointer<QPushButton>> buttons_;
  QList<ReleaseRequest> requests_;
  bool busy_ = false;
  LoadTickets loads_;
};

}  // namespace qor
