#pragma once

#include "app/core/routing/route_arguments.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/team_look/team_identity_editor.h"
#include "app/core/team_look/league_sponsor_deal.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QPushButton;
class QStackedLayout;

namespace qor {

class QorSaveBar;
class UnsavedChangesGuard;

// The page on which team staff edit the team's whole look in the team
// identity editor and save it in one step ("/my-team/look/:teamId"). A
// complete save closes the page with true; a failed save keeps every edit
// and the picked logo. The editor is held still while a save runs, so
// nothing edited meanwhile is lost to the saved look.
class TeamLookScreen : public QWidget {
  Q_OBJECT

 public:
  TeamLookScreen(QString teamId, std::optional<TeamLookPreview> preview, QWidget* parent = nullptr);

  bool isLoading() const { return loading_; }
  bool isSaving() const { return saving_; }
  // A new logo waits, or the working look differs from the loaded one.
  bool isDirty() const;
  const std::optional<TeamIdentity>& workingIdentity() const { return working_; }
  const std::optional<QByteArray>& pendingLogo() const { return pendingLogo_; }

  // The editor's two callbacks, as the page hands them down.
  void setWorkingIdentity(TeamIdentity identity);
  void setPendingLogo(std::optional<QByteArray> png);
  void save();

  // The active deals of the team's sponsor contracts, in listed order.
  static QCoro::Task<QList<LeagueSponsorDeal>> leagueDealsOf(QString teamId);
  // Whether the page offers league deals (a team known to race in the league).
  bool offersLeagueDeals() const { return bool(leagueSponsors_); }

 Q_SIGNALS:
  void loaded();
  void saveEnded();

 private:
  static QCoro::Task<> load(QPointer<TeamLookScreen> self);
  // Hands the league sponsor loader to the editor once the team is known to
  // race in the league; any failure leaves it none.
  static QCoro::Task<> resolveLeagueSponsors(QPointer<TeamLookScreen> self, QString teamId);
  static QCoro::Task<> runSave(QPointer<TeamLookScreen> self);
  void rebuild();
  void refreshBar();
  TeamIdentityEditor::View* editorFor(const TeamIdentity& identity);
  QWidget* kitExtras(const TeamIdentity& identity);
  void close(bool saved);

  QString teamId_;
  std::optional<TeamLookPreview> preview_;
  std::optional<TeamIdentity> loadedIdentity_;
  std::optional<TeamIdentity> working_;
  std::optional<QByteArray> pendingLogo_;
  bool loading_ = true;
  bool saving_ = false;
  std::optional<QString> loadError_;
  LeagueSponsorLoader leagueSponsors_;
  // Set by the away kit card's failed first read: its cards stay hidden
  // until the page is opened again.
  std::shared_ptr<bool> awayKitHidden_ = std::make_shared<bool>(false);

  QorSaveBar* saveBar_ = nullptr;
  UnsavedChangesGuard* guard_ = nullptr;
  QStackedLayout* stack_ = nullptr;
  QWidget* body_ = nullptr;
  QPointer<TeamIdentityEditor::View> editor_;
};

}  // namespace qor
