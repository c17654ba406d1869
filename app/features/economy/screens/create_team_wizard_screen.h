#pragma once

#include "app/core/league/records/team_requirement.h"
#include "app/core/moments/qor_big_moment_request.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/economy/rider_stub.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace qor {

class CreateTeamFounderSearch;
class QorTextLine;

// The line shown for a failed create: a connection line for anything that
// is not a refusal of the backend, "Could not create the team." for a bare
// refusal, else the refusal in words (the season-preparation line when no
// season is open for rosters).
QString createTeamErrorMessage(const std::exception_ptr& error);
// The refusal says the user already owns a team.
bool isAlreadyOwnerRefusal(const std::exception_ptr& error);
// The full-screen moment of a founding, once per team.
QorBigMomentRequest teamFoundedMoment(int founderCount, const TeamIdentity& identity, const QString& teamId,
                                      const QString& teamName);

// "/economy/create-team" behind its gate: four steps (identity, roster,
// team look, confirm), then the team is founded with its invitations, its
// look saved, the team data, team context and journey refreshed, the team
// opened and the founding celebrated. A team that exists once the backend
// answered is never reported as not founded: what failed after it (the
// requirements, the look, the logo) is said in a snack bar. A user who
// already owns a team is taken there instead.
// View keys "create-team-wizard", "wizard-step-indicator", "wizard-error",
// "team-name", "team-tag", "commitment-<level>", "requirement-<key>",
// "roster-invite-note", "roster-search", "roster-summary", "roster-empty",
// "roster-searching", "roster-<rider id>", "roster-sub-<rider id>",
// "wizard-confirm-<line>", "wizard-look-summary",
// "wizard-invite-note", "wizard-manager-note", "wizard-back", "wizard-next",
// "wizard-submit", "wizard-open-team" and "wizard-info".
class CreateTeamWizardScreen : public QWidget {
  Q_OBJECT
 public:
  explicit CreateTeamWizardScreen(QWidget* parent = nullptr);
  ~CreateTeamWizardScreen() override;

  int step() const { return step_; }
  const std::optional<QString>& error() const { return error_; }
  const std::optional<QString>& createdTeam() const { return createdTeam_; }
  bool submitting() const { return submitting_; }
  const TeamIdentity& identity() const { return identity_; }
  const std::optional<QByteArray>& logo() const { return logo_; }
  QList<RiderStub> founders() const;
  CreateTeamFounderSearch* search() const { return search_; }
  // What the look editor reports.
  void setIdentity(const TeamIdentity& identity);
  void setLogo(std::optional<QByteArray> png);

 private:
  QWidget* stepIdentity();
  QWidget* stepRoster();
  QWidget* stepLook();
  QWidget* stepConfirm();
  void next();
  void back();
  bool validateIdentity();
  void setError(std::optional<QString> error);
  void showStep();
  void refreshButtons();
  void refreshResults();
  void toggleFounder(const RiderStub& rider, bool picked);
  static QCoro::Task<> submit(QPointer<CreateTeamWizardScreen> self);
  static QCoro::Task<std::optional<QString>> alreadyOwnedTeam(std::exception_ptr error);
  static QCoro::Task<> defaultRefresh();
  void openTeam(const QString& teamId);
  QString trimmedName() const;
  QString tagUpper() const;
  TeamIdentity identityToSave() const;

  int step_ = 0;
  QString commitment_ = QStringLiteral("regular");
  std::vector<RiderStub> founders_;  // in the order picked
  QList<TeamRequirement> requirements_;
  TeamIdentity identity_;
  std::optional<QByteArray> logo_;
  bool submitting_ = false;
  std::optional<QString> error_;
  std::optional<QString> createdTeam_;

  CreateTeamFounderSearch* search_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* tag_ = nullptr;
  QLineEdit* query_ = nullptr;
  QWidget* indicator_ = nullptr;
  QorTextLine* errorLine_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QWidget* lookPage_ = nullptr;
  QWidget* confirmPage_ = nullptr;
  QVBoxLayout* results_ = nullptr;
  QorTextLine* summary_ = nullptr;
  std::vector<QPushButton*> commitmentChips_;
  QPushButton* backButton_ = nullptr;
  QPushButton* nextButton_ = nullptr;
  QPushButton* submitButton_ = nullptr;
  QPushButton* openButton_ = nullptr;
};

}  // namespace qor
