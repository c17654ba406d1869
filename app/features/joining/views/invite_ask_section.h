#pragma once

#include "app/core/invites/invite_records.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace qor {

class SupabaseInviteService;

// The team invitations and join asks waiting for the signed-in rider, each
// with "Accept" and "Decline". Shows nothing (no size, no space) while there
// are none; a failed read leaves it empty. The invites feature's own section
// can take its place; this one asks only what the join screen needs.
// View key "invite-ask-section"; rows "invite-ask-" + entry id with
// "invite-ask-accept" and "invite-ask-decline".
class InviteAskSection : public QWidget {
  Q_OBJECT
 public:
  InviteAskSection(std::shared_ptr<SupabaseInviteService> service, int spaceBelow, QWidget* parent = nullptr);
  ~InviteAskSection() override;

  // Reads the asks again.
  void reload();
  const QList<InviteAsk>& asks() const { return asks_; }

 Q_SIGNALS:
  // An ask was answered (the rider may be on a team now).
  void answered(bool joined);

 private:
  QCoro::Task<> load();
  QCoro::Task<> answer(QString entryId, bool accept);
  void rebuild();

  std::shared_ptr<SupabaseInviteService> service_;
  int spaceBelow_;
  QList<InviteAsk> asks_;
  QPointer<QWidget> body_;
  LoadTickets loads_;
};

}  // namespace qor
