#pragma once

#include "app/core/widgets/qor_data_screen.h"
#include "app/features/joining/models/join_records.h"
#include "app/features/joining/views/join_team_card.h"
#include "app/features/joining/views/rider_zwift_id_dialog.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace qor {

class JoinApi;
class InviteAskSection;

// What one load of the join screen found. A failure of the teams or the
// pending application is kept (and shown) instead of the content; the
// offers and the decision simply stay empty when they cannot be read.
struct JoinView {
  QList<JoinTeam> teams;
  std::optional<MyApplication> application;
  QList<JoinOffer> offers;
  std::optional<MyDecision> decision;  // only a recent one
  std::exception_ptr failure;
};

// Where a rider without a team finds one: the invitations waiting for an
// answer, open offers, the pending application (with "Withdraw"), the
// latest decision, and the recruiting teams, each with "Apply". Every write
// is followed by a full, silent load; only the first load and "Retry" show
// the spinner.
class JoinScreen : public QorDataScreen<JoinView> {
  Q_OBJECT
 public:
  // Opens a route and completes when it is closed again.
  using OpenRoute = std::function<QCoro::Task<>(QString route)>;
  // Asks for a Zwift ID, the field filled with what was typed before.
  using PickZwiftId =
      std::function<QCoro::Task<std::optional<RiderZwiftIdChoice>>(QWidget* context, std::optional<qint64> typed)>;

  explicit JoinScreen(std::shared_ptr<JoinApi> api, QWidget* parent = nullptr);
  ~JoinScreen() override;

  // Tests replace the route opener (the router's push by default) and the Zwift ID dialog.
  void setOpenRoute(OpenRoute open) { openRoute_ = std::move(open); }
  void setPickZwiftId(PickZwiftId pick) { pickZwiftId_ = std::move(pick); }

  QCoro::Task<> apply(JoinTeam team);
  QCoro::Task<> withdraw(MyApplication application);
  QCoro::Task<> linkZwift();
  QCoro::Task<> open(QString route);
  // Shows the spinner and loads again.
  void retry();

  const std::optional<QString>& withdrawnTeamName() const { return withdrawnTeamName_; }

 protected:
  QCoro::Task<JoinView> fetchData(LoadOptions options) override;
  void showContent() override;
  // While loading: a centred progress ring in the primary colour, nothing else.
  QWidget* createLoadingView() override;

 private:
  QCoro::Task<> loadSilently();
  QWidget* buildBody();
  QWidget* buildError();
  QWidget* buildEmpty();
  QWidget* buildTitleBar();

  std::shared_ptr<JoinApi> api_;
  OpenRoute openRoute_;
  PickZwiftId pickZwiftId_;
  std::optional<QString> withdrawnTeamName_;
  QPointer<InviteAskSection> asks_;
  bool withdrawnNoteShown_ = false;
  void holdApplies(bool hold);

  bool writing_ = false;               // an apply or withdraw is on its way, until the screen shows its answer
  // The Zwift ID of a link that failed, offered again in the dialog.
  std::optional<qint64> failedZwiftId_;
  // What each team card showed last, so a change animates.
  QHash<QString, JoinTeamCard::State> shownCards_;
};

}  // namespace qor
