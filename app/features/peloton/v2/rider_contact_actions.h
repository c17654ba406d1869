#pragma once

#include "app/core/team/team_context.h"
#include "app/features/peloton/v2/rider_social_bar.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLayout;

namespace qor {

// Which of the two contact buttons the viewer gets.
struct RiderSheetActions {
  bool message = false;  // a direct conversation
  bool offer = false;    // a transfer offer from the viewer's club
  bool operator==(const RiderSheetActions&) const = default;
};

// Message: a viewer who is not the rider. Offer: besides, an owned club the
// rider does not ride for, and a viewer's team inside the league.
RiderSheetActions riderSheetActions(const std::optional<QString>& viewerId, bool outsideLeague,
                                    const std::optional<QString>& ownedClubId, const QString& riderId,
                                    const std::optional<QString>& riderTeamId);

// Whether the sign-on request is offered: a team of one's own that is not
// viewed as by an admin, with "roster.invite" among the viewer's keys for it
// (or keys that could not be read).
bool riderSignOnMayInvite(const std::optional<TeamContext>& context);

// The route to a direct conversation with the rider: "/mail?thread=<id>"
// once `openOrCreate` answers the conversation's id; none, without calling
// it, without a rider id or for the viewer's own. Failures reach the caller.
using OpenConversation = std::function<QCoro::Task<QString>(QString riderId)>;
QCoro::Task<std::optional<QString>> staffDmRoute(std::optional<QString> viewerId, OpenConversation openOrCreate,
                                                 std::optional<QString> riderId);

// What the sign-on request action is given; `onOutsideLeague` tells the row
// that the viewer's team is outside the league (then no offer shows).
struct RiderSignOnArgs {
  QString riderId;
  QString shortName;
  std::optional<QString> avatarUrl;
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  std::function<void()> onOutsideLeague;
};
// The team invites area's sign-on request action, installed by that area
// once it is built; until then the row places nothing for it.
using RiderSignOnBuilder = std::function<QWidget*(const RiderSignOnArgs& args)>;
void setRiderSignOnBuilder(RiderSignOnBuilder builder);

struct RiderContactInputs {
  QString riderId;
  QString riderName;
  std::optional<QString> avatarUrl;
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  std::optional<QString> specialty;
  std::optional<double> zrs;
  // Closes the sheet and adds the rider to, or takes it off, the compare tray.
  std::function<void()> onToggleCompare;
  bool inCompare = false;
};

// The row under the rider sheet's counts: the follow controls, "Message"
// ("rider-sheet-message"), "Make offer" ("rider-sheet-make-offer"), the
// sign-on request, the compare control ("rider-sheet-compare": a button from
// 480 px of window width, an icon below) and "More" ("rider-sheet-more",
// the person menu). Leaving for a conversation, the compose screen or the
// CV closes the sheet the row is in.
class RiderContactActions : public RiderSocialRow {
  Q_OBJECT
 public:
  RiderContactActions(RiderContactInputs inputs, RiderSocialControls social, QWidget* parent = nullptr);
  ~RiderContactActions() override;

  void setSocial(RiderSocialControls controls) override;

  const std::optional<QString>& ownedClubId() const { return ownedClubId_; }
  // The report and block actions and the blocked flag the menu is given.
  const RiderSocialControls& social() const { return social_; }
  bool messageBusy() const { return busy_; }
  bool outsideLeague() const { return outsideLeague_; }

  void message();
  void offer();
  void openMenu();
  // The sign-on action found the viewer's team outside the league (once).
  void markOutsideLeague();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  static QCoro::Task<> loadOwnedClub(QPointer<RiderContactActions> self);
  static QCoro::Task<> runMessage(QPointer<RiderContactActions> self, std::optional<QString> viewer, QString riderId,
                                  QString shortName);
  void rebuild();
  void closeSheet();

  RiderContactInputs inputs_;
  RiderSocialControls social_;  // its follow controls are in follow_
  QList<QPointer<QWidget>> follow_;
  std::optional<QString> ownedClubId_;
  bool busy_ = false;
  bool outsideLeague_ = false;
  bool wide_ = false;
  QLayout* flow_ = nullptr;
};

}  // namespace qor
