#include "app/features/onboarding/screens/onboarding_screen.h"

#include "app/core/account/views/sign_out_control.h"
#include "app/core/config/app_flags.h"
#include "app/core/invites/pending_invite_store.h"
#include "app/core/invites/supabase_invite_service.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/widgets/backdrop/qor_app_backdrop.h"
#include "app/core/widgets/qor_surface.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/auth/auth_api.h"
#include "app/features/onboarding/onboarding_api.h"
#include "app/features/onboarding/services/zwift_lookup.h"
#include "app/features/onboarding/views/onboarding_page.h"
#include "app/features/onboarding/views/onboarding_pager.h"
#include "app/features/onboarding/views/rider_name_step.h"
#include "app/features/onboarding/views/specialty_card.h"
#include "app/features/onboarding/views/specialty_pick_step.h"
#include "app/features/onboarding/views/welcome_pane.h"
#include "app/features/onboarding/views/zwift_link_step.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QLineEdit>
#include <QPushButton>

namespace qor {

namespace {

QCoro::Task<std::optional<QString>> readPendingCode() {
  co_return co_await SharedPrefsPendingInviteStore::read();
}

QCoro::Task<InvitePreview> previewInvite(QString code) {
  co_return co_await SupabaseInviteService().preview(code);
}

// After the welcome steps: the Intervals link.
QString nextStep() {
  return QStringLiteral("/onboarding/intervals");
}

// A page's content on the content surface: none of the backdrop's motion
// runs through its text, fields and buttons.
OnboardingPage* framed(QWidget* content, int maxWidth) {
  auto* page = new OnboardingPage(maxWidth);
  page->setContent(new QorSurface(content));
  return page;
}

}  // namespace

OnboardingInvites OnboardingInvites::supabase() {
  return {&readPendingCode, &previewInvite};
}

OnboardingScreen::OnboardingScreen(std::shared_ptr<OnboardingApi> api, OnboardingInvites invites, QWidget* parent)
    : QWidget(parent), api_(std::move(api)) {
  setObjectName(QStringLiteral("onboarding-screen"));
  backdrop_ = new QorAppBackdrop(this);
  signOut_ = authkit::button(QStringLiteral("Sign out"), QStringLiteral("onboarding-sign-out"), QorButtonKind::text);
  connect(signOut_, &QPushButton::clicked, this, [this] { startDetached(runSignOut(this, api_)); });
  followSignOut(signOut_);
  indicator_ = new OnboardingStepIndicator(OnboardingStepIndicator::kTotalSteps, step_);

  welcome_ = new WelcomePane(std::nullopt, [this] {
    if (step_ == welcome) next();
  });
  riderName_ = new RiderNameStep(std::nullopt, std::nullopt, [this](QString name) {
    if (step_ == riderName) acceptName(name);
  });
  specialty_ = new SpecialtyPickStep(
      [this](QString key) {
        if (step_ != specialty || savingSpecialty_) return;
        savingSpecialty_ = true;
        startDetached(pickSpecialty(this, api_, key));
      },
      [this] {
        if (step_ == specialty && !savingSpecialty_) next();
      });
  ZwiftLinkStep::Actions actions;
  actions.link = [this](qint64 zwiftId) { return finish(this, api_, chosenName_, zwiftId, inviteCode_); };
  actions.skip = [this] { return finish(this, api_, chosenName_, std::nullopt, inviteCode_); };
  actions.recordConsent = [api = api_] { return api->recordZwiftLinkConsent(); };
  if (AppFlags::instance().isOn(AppFlag::zwiftFetcherLive))
    actions.lookup = [this](QString name) { startDetached(showZwiftLookupDialog(this, name)); };
  zwift_ = new ZwiftLinkStep(std::move(actions), std::nullopt, std::nullopt);

  pager_ = new OnboardingPager;
  pager_->addPage(framed(welcome_, 420));
  pager_->addPage(framed(riderName_, 420));
  pager_->addPage(framed(specialty_, 480));
  pager_->addPage(framed(zwift_, 420));
  connect(pager_, &OnboardingPager::arrived, this, [this](int index) { focusPage(index); });

  using namespace ui;
  Column{padding(16, 8, 16, 0), gap(8), align(new QorSurface(signOut_, QMargins()), Qt::AlignRight), indicator_,
         grow(pager_)}
      .into(this);

  // Tab follows the pages' order; the hidden pages drop out of it.
  QList<QWidget*> order{signOut_, welcome_->nextButton(), riderName_->field()->edit(), riderName_->continueButton()};
  for (SpecialtyCard* card : specialty_->cards()) order.append(card);
  order << specialty_->continueButton() << specialty_->skipButton() << zwift_->field()->edit();
  if (zwift_->lookupButton()) order << zwift_->lookupButton();
  order << zwift_->linkButton() << zwift_->skipButton();
  authkit::chainTabOrder(order);

  startDetached(loadName(this, api_));
  startDetached(readInvite(this, std::move(invites)));
}

OnboardingScreen::~OnboardingScreen() = default;

void OnboardingScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (focused_) return;
  focused_ = true;
  authkit::focusOnArrival(welcome_->nextButton());
}

void OnboardingScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  backdrop_->setGeometry(rect());
  backdrop_->lower();
}

void OnboardingScreen::next() {
  if (step_ >= zwiftLink) return;
  ++step_;
  indicator_->setCurrent(step_);
  QorMoments::fire(this, moment::onboardingStep);
  if (qorAnimate(this))
    pager_->slideTo(step_);
  else
    pager_->jumpTo(step_);
}

void OnboardingScreen::acceptName(const QString& name) {
  chosenName_ = name;
  nameError_.reset();
  riderName_->setServerError(std::nullopt);
  refreshHandedValues();
  next();
}

void OnboardingScreen::refuseName(const QString& message) {
  nameError_ = message;
  step_ = riderName;
  indicator_->jumpTo(step_);
  riderName_->setServerError(message);
  pager_->jumpTo(step_);
}

std::optional<QString> OnboardingScreen::lookupName() const {
  if (!chosenName_.isEmpty()) return chosenName_;
  return storedName_;
}

void OnboardingScreen::refreshHandedValues() {
  riderName_->setInitialName(lookupName());
  zwift_->setLookupName(lookupName());
  zwift_->setNote(zwiftNote());
  welcome_->setInvitedBy(inviteTeamName_);
}

std::optional<QString> OnboardingScreen::zwiftNote() const {
  if (!inviteCode_) return std::nullopt;
  if (leagueTeam_)
    return inviteTeamName_.value_or(QStringLiteral("This team")) +
           QStringLiteral(
               " races the League, so you need your Zwift ID to apply. Add it now, or later in Settings → "
               "Zwift Athlete ID. It is visible to everyone in the league.");
  return QStringLiteral(
      "Optional for now — needed before you can be picked for ZRL. Add it any time in Settings → Zwift Athlete ID. It "
      "is visible to everyone in the league.");
}

void OnboardingScreen::focusPage(int index) {
  QWidget* first = nullptr;
  switch (index) {
    case welcome:
      first = welcome_->nextButton();
      break;
    case riderName:
      first = riderName_->field()->edit();
      break;
    case specialty:
      first = specialty_->cards().value(specialty_->selected().value_or(0));
      break;
    case zwiftLink:
      first = zwift_->field()->edit();
      break;
  }
  if (first) authkit::focusOnArrival(first);
}

QCoro::Task<> OnboardingScreen::loadName(QPointer<OnboardingScreen> self, std::shared_ptr<OnboardingApi> api) {
  std::optional<QString> name;
  try {
    name = co_await api->currentName();
  } catch (...) {
    co_return;  // the page works without it
  }
  if (!self) co_return;
  self->storedName_ = name;
  self->refreshHandedValues();
}

QCoro::Task<> OnboardingScreen::readInvite(QPointer<OnboardingScreen> self, OnboardingInvites invites) {
  std::optional<QString> code;
  try {
    code = co_await invites.readCode();
  } catch (...) {
    code.reset();
  }
  if (!code || !self) co_return;
  self->inviteCode_ = code;
  self->refreshHandedValues();
  InvitePreview preview;
  try {
    preview = co_await invites.preview(*code);
  } catch (...) {
    co_return;  // the code still leads to the invite page
  }
  if (!preview.valid || !self) co_return;
  self->inviteTeamName_ = preview.name;
  self->leagueTeam_ = preview.isLeagueTeam();
  self->refreshHandedValues();
}

QCoro::Task<> OnboardingScreen::pickSpecialty(QPointer<OnboardingScreen> self, std::shared_ptr<OnboardingApi> api,
                                              QString key) {
  co_await api->saveSpecialty(key);
  if (!self) co_return;
  self->savingSpecialty_ = false;
  self->next();
}

QCoro::Task<> OnboardingScreen::finish(QPointer<OnboardingScreen> self, std::shared_ptr<OnboardingApi> api,
                                       QString name, std::optional<qint64> zwiftId, std::optional<QString> inviteCode) {
  try {
    co_await api->complete(name, zwiftId);
  } catch (...) {
    // A refused name is fixed where it was typed; the Zwift-link page shows the rest.
    const QString raw = serverRawMessage(std::current_exception());
    if (!self || !raw.contains(QStringLiteral("rider name"))) throw;
    self->refuseName(raw);
    co_return;
  }
  if (!self) co_return;
  MomentTrigger::instance().markOnboarded(name);
  authkit::go(self, inviteCode ? QStringLiteral("/invite/") + *inviteCode : nextStep());
}

QCoro::Task<> OnboardingScreen::runSignOut(QPointer<OnboardingScreen> self, std::shared_ptr<OnboardingApi> api) {
  try {
    // The auth listener and the router take the rider to the sign-in page.
    co_await api->signOut();
  } catch (...) {
    if (self) showSnackBar(self, QStringLiteral("Could not sign out. Try again."));
  }
}

}  // namespace qor
