#pragma once

#include "app/core/invites/invite_records.h"
#include "app/core/invites/supabase_invite_service.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

// What the roster tab knows and gives the invite card.
struct InviteCardInputs {
  QString teamId;
  int rosterSize = 0;
  bool hasCaptain = false;  // some roster rider holds the team role "captain"
  bool hasDs = false;       // ... "directeur_sportif"
  // Whether some roster rider has linked Discord; unknown counts as not yet.
  std::optional<bool> discordLinked;
  // Reloads the roster tab (which then replaces this card with a fresh one).
  std::function<void()> rosterReload;
};

// Where a team's staff bring riders in, on the roster tab. Closed it is one
// line, "Invite riders" ["team-invite-collapsed"]; opened it loads the
// team's invite code (and link, while invite links are live), the riders
// invited by Zwift ID with the team's blocks, and the sign-on requests the
// team sent, and offers copying, pasting Zwift IDs, a new code, removing,
// inviting a blocked rider again and withdrawing a request. The backend
// decides who may do what; a refusal shows as a snack bar.
//
// A team whose card was opened opens again at once in this user's session
// (openedTeams, cleared at sign-out). Every load is numbered and an answer
// of an older load, or for a team the card no longer shows, is dropped. A
// failed invite read hides the card; a failed read of the lists shows an
// error with "Retry" where the list stands, never an empty list. One action
// runs at a time: its buttons are disabled until it returns.
class InviteCard : public QWidget {
  Q_OBJECT
 public:
  explicit InviteCard(InviteCardInputs inputs, QWidget* parent = nullptr);
  ~InviteCard() override;

  // Shows another team: its state starts afresh, open when it was opened before.
  void setTeamId(const QString& teamId);
  // The roster as it stands now (the "Next steps" read it).
  void setRosterFacts(int rosterSize, bool hasCaptain, bool hasDs);
  // What the roster knows about its riders' Discord links (unknown: nullopt).
  void setDiscordLinked(std::optional<bool> linked);

  // Opens the card (remembering the team) and loads.
  void open();
  // Loads invite, expected list and requests (the card shows the outcome).
  QCoro::Task<> load();

  // State, for the view and the tests.
  const QString& teamId() const { return inputs_.teamId; }
  bool isOpen() const { return open_; }
  bool isFailed() const { return failed_; }
  bool isBusy() const { return busy_; }
  const std::optional<TeamInvite>& invite() const { return invite_; }
  const ExpectedList& expected() const { return expected_; }
  const QList<SignOnRequest>& requests() const { return requests_; }
  // The expected rows shown: the list without the rows of sign-on requests.
  ExpectedList shownExpected() const;

  // The teams whose cards were opened in this user's session.
  static QSet<QString>& openedTeams();
  // Sign-out: the next user starts with every card closed.
  static void forgetOpenedTeams();

  // The roster-limit note shown above the opened card; none while nothing is installed.
  using NoteMaker = std::function<QWidget*(const QString& teamId)>;
  static void setRosterLimitNote(NoteMaker maker);

 private:
  enum class Step { renew, paste, remove, liftBlock, withdraw };
  static QCoro::Task<> loadFor(QPointer<InviteCard> self, LoadTicket ticket, QString teamId);
  // Runs one write and what follows it with busy set (see the .cpp).
  static QCoro::Task<> act(QPointer<InviteCard> self, Step step, QString argument);
  static QCoro::Task<> confirmRenew(QPointer<InviteCard> self);
  static QCoro::Task<> askPaste(QPointer<InviteCard> self);
  // Reads the list again after a write; a failure is kept as the list's error.
  static QCoro::Task<> refreshExpected(QPointer<InviteCard> self, QString teamId);
  static QCoro::Task<> refreshRequests(QPointer<InviteCard> self, QString teamId);

  void resetState();
  void rebuild();
  QWidget* collapsedCard();
  QWidget* loadingCard();
  QWidget* loadedCard();
  QWidget* openedView(bool discordLive);
  QWidget* expectedSection();
  QWidget* expectedRow(const ExpectedRider& row);
  QWidget* blockRow(const InviteBlock& block);
  QWidget* requestsSection();
  QWidget* nextSteps(bool discordLive);
  void copyAndTell(const QString& text, const QString& message);
  void navigate(const QString& path);

  InviteCardInputs inputs_;
  SupabaseInviteService service_;
  std::optional<TeamInvite> invite_;
  ExpectedList expected_;
  QList<SignOnRequest> requests_;
  bool failed_ = false;
  bool busy_ = false;
  bool open_ = false;
  LoadTickets loads_;
  int actions_ = 0;  // numbers the actions, so one for an earlier team never clears today's busy flag

  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> content_;
};

}  // namespace qor
