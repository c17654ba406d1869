#pragma once

#include "app/core/invites/invite_records.h"
#include "lib/base/clock.h"
#include "lib/base/load_ticket.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace qor {

class SupabaseInviteService;

// The asks waiting for the signed-in rider: a team's invitation by Zwift ID
// (InviteAskCardView) or a sign-on request by name (SignOnRequestCardView),
// 16 apart, with `spaceBelow` under the last. Shows nothing (no size, no
// space) while none shows; a failed read leaves it as it was. It reads when
// made, again when the rider's Zwift ID changes (an invitation by Zwift ID
// reaches him once the ID is his) and, on the home, when his team changes.
// What it shows is what the backend lists: an ask the backend has answered
// or ended is not listed.
//
// On the manager home (`home` set) a rider on a team, or one whose team is
// not known yet, sees only the sign-on requests; a rider without a team
// sees every ask. The join screen shows every ask.
//
// An answer: "joined" goes to My Team; "applied" turns the card into
// "Application sent to <team>" ["invite-ask-applied-<id>"], which leaves
// after 1.2 s; a no becomes "You said no to <team>"
// ["invite-ask-declined-<id>"]; a yes the backend could not take (the
// invite expired or was used up) says so ["invite-ask-ended-<id>"] in the
// invite page's words, never as a no. A failed answer leaves the card
// answerable and says why in a snack bar.
// View key "invite-ask-section".
class InviteAskSection : public QWidget {
  Q_OBJECT
 public:
  // The local state of an answered ask.
  enum class Answered { declined, applied, gone, ended };

  InviteAskSection(std::shared_ptr<SupabaseInviteService> service, int spaceBelow, bool home,
                   QWidget* parent = nullptr);
  ~InviteAskSection() override;

  // Reads the asks again.
  void reload();
  const QList<InviteAsk>& asks() const { return asks_; }
  // The asks that show now (by the home rule).
  QList<InviteAsk> shown() const;
  bool busy() const { return busy_; }

  QCoro::Task<> answer(InviteAsk ask, bool yes);

 Q_SIGNALS:
  // An ask was answered (the rider may be on a team now).
  void answered(bool joined);

 private:
  struct Ended {
    QString title;
    QString line;
  };
  QCoro::Task<> load();
  // The team context changed (home only): shown asks follow it, and a new team reads them again.
  void onContext();
  void rebuild();
  QWidget* answeredCard(const InviteAsk& ask, Answered state, QWidget* parent);
  void remove(const QString& askId);

  std::shared_ptr<SupabaseInviteService> service_;
  int spaceBelow_;
  bool home_;
  QList<InviteAsk> asks_;
  bool busy_ = false;
  QHash<QString, Answered> answers_;
  QHash<QString, Ended> ended_;
  std::vector<TimerHandle> timers_;
  QPointer<QWidget> body_;
  LoadTickets loads_;
  // The rider's team when the asks were last read (home only; none while the context was unknown).
  std::optional<std::optional<QString>> teamAtRead_;
};

}  // namespace qor
