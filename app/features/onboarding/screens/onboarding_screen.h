#pragma once

#include "app/core/invites/invite_records.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace qor {

class OnboardingApi;
class OnboardingPager;
class OnboardingStepIndicator;
class QorAppBackdrop;
class RiderNameStep;
class SpecialtyPickStep;
class WelcomePane;
class ZwiftLinkStep;

// Where the screen learns of a team invite that brought the rider here: the
// code kept on this device, and what the code leads to.
struct OnboardingInvites {
  std::function<QCoro::Task<std::optional<QString>>()> readCode;
  std::function<QCoro::Task<InvitePreview>(QString code)> preview;

  // The pending-invite store and the invite procedures.
  static OnboardingInvites supabase();
};

// The page of "/onboarding": welcome, rider name, specialty and Zwift link,
// in that order. Finishing stores the name and the Zwift ID, ends onboarding
// and goes on to the invite that brought the rider, or else to the next
// onboarding step that is built (the Intervals link, the Discord link) and,
// with none, home.
class OnboardingScreen : public QWidget {
  Q_OBJECT
 public:
  enum Step { welcome = 0, riderName = 1, specialty = 2, zwiftLink = 3 };

  OnboardingScreen(std::shared_ptr<OnboardingApi> api, OnboardingInvites invites, QWidget* parent = nullptr);
  ~OnboardingScreen() override;

  int step() const { return step_; }
  // The note the Zwift-link page shows for the invite found (none: its own).
  std::optional<QString> zwiftNote() const;
  const std::optional<QString>& inviteCode() const { return inviteCode_; }

  WelcomePane* welcomePage() const { return welcome_; }
  RiderNameStep* riderNamePage() const { return riderName_; }
  SpecialtyPickStep* specialtyPage() const { return specialty_; }
  ZwiftLinkStep* zwiftPage() const { return zwift_; }
  OnboardingStepIndicator* indicator() const { return indicator_; }
  OnboardingPager* pager() const { return pager_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static QCoro::Task<> loadName(QPointer<OnboardingScreen> self, std::shared_ptr<OnboardingApi> api);
  static QCoro::Task<> readInvite(QPointer<OnboardingScreen> self, OnboardingInvites invites);
  static QCoro::Task<> pickSpecialty(QPointer<OnboardingScreen> self, std::shared_ptr<OnboardingApi> api, QString key);
  static QCoro::Task<> finish(QPointer<OnboardingScreen> self, std::shared_ptr<OnboardingApi> api, QString name,
                              std::optional<qint64> zwiftId, std::optional<QString> inviteCode);
  static QCoro::Task<> runSignOut(QPointer<OnboardingScreen> self, std::shared_ptr<OnboardingApi> api);

  void next();
  void acceptName(const QString& name);
  void refuseName(const QString& message);
  void refreshHandedValues();
  std::optional<QString> lookupName() const;
  void focusPage(int index);

  std::shared_ptr<OnboardingApi> api_;
  int step_ = welcome;
  std::optional<QString> storedName_;
  QString chosenName_;
  std::optional<QString> nameError_;
  std::optional<QString> inviteCode_;
  std::optional<QString> inviteTeamName_;
  bool leagueTeam_ = false;
  bool savingSpecialty_ = false;
  bool focused_ = false;

  QorAppBackdrop* backdrop_;
  QPushButton* signOut_;
  OnboardingStepIndicator* indicator_;
  OnboardingPager* pager_;
  WelcomePane* welcome_;
  RiderNameStep* riderName_;
  SpecialtyPickStep* specialty_;
  ZwiftLinkStep* zwift_;
};

}  // namespace qor
