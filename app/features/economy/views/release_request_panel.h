#pragma once

#include "app/features/economy/models/release_request.h"
#include "lib/base/load_ticket.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace qor {

// The rider's own "LEAVING THE TEAM" panel on their contract page: with no
// pending request it offers "Ask to be released"; with one it says when and
// whom they asked (and their reason) and offers "Withdraw request". It reads
// the rider's request when it is made and again after each accepted step;
// a failed read shows the state without a request. Nothing is shown until
// the first read ends. While a step runs both buttons are disabled. View keys
// "release-request-panel", "ask-release-btn", "release-request-pending" and
// "cancel-release-btn".
class ReleaseRequestPanel : public QWidget {
  Q_OBJECT
 public:
  explicit ReleaseRequestPanel(QMargins margin = {}, QWidget* parent = nullptr);

  bool isLoaded() const { return loaded_; }
  bool isBusy() const { return busy_; }
  const std::optional<ReleaseRequest>& pending() const { return pending_; }

  // The sentence of a pending request.
  static QString pendingText(const ReleaseRequest& request);

 Q_SIGNALS:
  // A read ended and its result is shown.
  void settled();

 private:
  void load();
  static QCoro::Task<> fetch(QPointer<ReleaseRequestPanel> self, LoadTicket ticket);
  static QCoro::Task<> run(QPointer<ReleaseRequestPanel> self, QCoro::Task<bool> step);
  void ask();
  void withdraw();
  void setBusy(bool busy);
  void rebuild();

  QVBoxLayout* outer_ = nullptr;
  QPointer<QWidget> body_;
  QPointer<QPushButton> button_;
  std::optional<ReleaseRequest> pending_;
  bool loaded_ = false;
  bool busy_ = false;
  LoadTickets loads_;
};

}  // namespace qor
