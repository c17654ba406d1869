#include "app/features/discord/screens/discord_onboarding_screen.h"

#include "app/core/account/sign_out.h"
#include "app/core/account/views/sign_out_control.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/auth/auth_api.h"
#include "app/features/onboarding/onboarding_api.h"
#include "lib/base/async.h"
#include "lib/base/notifier.h"
#include "lib/base/time_limit.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>

namespace qor {

namespace {

const QString kDefaultName = QStringLiteral("your Discord account");

// The link step's panel: the surface at 92 % over the photo, a border, 12 px corners.
class StepPanel : public QWidget {
 public:
  explicit StepPanel(QWidget* parent = nullptr) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    QColor fill = QorColors::surface();
    fill.setAlphaF(0.92);
    p.fillPath(path, fill);
    p.setPen(QPen(QorColors::border(), 1));
    p.drawPath(path);
  }
};

}  // namespace

DiscordOnboardingScreen::DiscordOnboardingScreen(DiscordLinkOpener openUrl, Micros readLimit,
                                                 SupabaseDiscordService* api, QWidget* parent)
    : QWidget(parent), openUrl_(std::move(openUrl)), readLimit_(readLimit), api_(api) {
  using namespace ui;
  setObjectName(QStringLiteral("discord-onboarding-screen"));
  QPushButton* signOutButton = qorTextButton(QStringLiteral("Sign out"), QStringLiteral("onboarding-sign-out"));
  signOut_ = signOutButton;
  connect(signOutButton, &QPushButton::clicked, this, [this] { startDetached(signOut(this)); });
  followSignOut(signOutButton);
  auto* dots = new OnboardingStepIndicator(OnboardingStepIndicator::kTotalSteps,
                                           OnboardingStepIndicator::kTotalSteps - 1);
  dots->setObjectName(QStringLiteral("onboarding-step-indicator"));

  spinner_ = new QorSpinner(28);
  spinner_->setObjectName(QStringLiteral("onboarding-discord-spinner"));

  // The link step.
  auto* panel = new StepPanel;
  panel->setObjectName(QStringLiteral("onboarding-discord-panel"));
  panel->setMaximumWidth(480);
  heading_ = qorPlainLabel(QStringLiteral("Connect Discord"), QorType::headingStyle(QorColors::textPrimary(), 800),
                           QStringLiteral("onboarding-discord-title"));
  why_ = qorFlowLabel(
      QStringLiteral("Team chat, voice and league channels live on the Qorvane Dizuro Discord server. Link once and your "
                     "direct messages and alerts reach you there too — on your phone, even when Qorvane Dizuro is "
                     "closed.\nOptional — you can do this later in Settings."),
      QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("onboarding-discord-why"));
  auto* heading = heading_;
  auto* why = why_;

  linking_ = new QWidget;
  DiscordLinkCardOptions card;
  card.api = api_;
  card.openUrl = openUrl_;
  card.pollEveryMs = 3000;
  card.giveUpAfterMs = 600000;
  QPointer<DiscordOnboardingScreen> self(this);
  card.onLinked = [self] {
    if (self) startDetached(onLinked(self));
  };
  card.showTitle = false;
  QPushButton* later = qorTextButton(QStringLiteral("Later"), QStringLiteral("onboarding-discord-later"),
                                     kQorTextButtonTapStyle);
  connect(later, &QPushButton::clicked, this, [this] { home(); });
  Column{new DiscordLinkCard(std::move(card)), Space{QorSpace::s8}, align(later, Qt::AlignRight)}.into(linking_);

  connected_ = new QWidget;
  connectedLine_ = qorFlowLabel(QString(), QorType::bodyStyle(QorColors::success(), 600),
                                QStringLiteral("onboarding-discord-connected"));
  QPushButton* next =
      qorButton(QStringLiteral("Continue"), QStringLiteral("onboarding-discord-continue"), QorButtonKind::filled);
  connect(next, &QPushButton::clicked, this, [this] { home(); });
  Column{connectedLine_, Space{QorSpace::s16}, align(next, Qt::AlignRight)}.into(connected_);

  Column{padding(QorSpace::s16), heading, Space{QorSpace::s8}, why, Space{QorSpace::s16}, linking_, connected_}.into(
      panel);

  step_ = new QWidget;
  auto* stepBody = new QWidget;
  stepBody->setAttribute(Qt::WA_TranslucentBackground);
  // The panel takes the width up to 480 px; the rest is shared either side.
  panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  Row{padding(QorSpace::s24), Stretch{}, grow(align(panel, Qt::AlignTop), 1000), Stretch{}}.into(stepBody);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("onboarding-discord-scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setAutoFillBackground(false);
  stepBody->setAutoFillBackground(false);
  scroll->setWidget(stepBody);
  Column{scroll}.into(step_);

  Column{padding(QorSpace::s16, QorSpace::s8, QorSpace::s16, 0),
         align(signOutButton, Qt::AlignRight),
         align(dots, Qt::AlignHCenter),
         grow(Column{Stretch{}, align(spinner_, Qt::AlignCenter), Stretch{}}.widget()),
         grow(step_)}
      .into(this);
  update();
  restyle();
  // The texts take their colours when styled: a palette switch styles them again.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { restyle(); });
  startDetached(decide(this));
}

void DiscordOnboardingScreen::restyle() {
  QorType::bodyStyle(QorColors::textMuted()).applyTo(signOut_);
  QorType::headingStyle(QorColors::textPrimary(), 800).applyTo(heading_);
  QorType::bodyStyle(QorColors::textSecondary()).applyTo(why_);
  QorType::bodyStyle(QorColors::success(), 600).applyTo(connectedLine_);
  QWidget::update();
}

DiscordOnboardingScreen::~DiscordOnboardingScreen() = default;

SupabaseDiscordService& DiscordOnboardingScreen::api() const {
  return api_ ? *api_ : SupabaseDiscordService::instance();
}

void DiscordOnboardingScreen::update() {
  spinner_->parentWidget()->setVisible(!ready_);
  step_->setVisible(ready_);
  linking_->setVisible(!connectedName_);
  connected_->setVisible(connectedName_.has_value());
  connectedLine_->setText(QStringLiteral("Connected as ") + connectedName_.value_or(QString()));
}

void DiscordOnboardingScreen::home() {
  appRouter().go(QStringLiteral("/"));
}

QCoro::Task<> DiscordOnboardingScreen::decide(QPointer<DiscordOnboardingScreen> self) {
  Settled<DiscordLinkStatus> read = co_await settle(withTimeLimit(
      self->api().myLink(), self->readLimit_, QStringLiteral("The Discord link status did not come in time")));
  if (!self) co_return;
  if (!read.failure && read.value->available && !read.value->linked) {
    self->ready_ = true;
    self->update();
    co_return;
  }
  self->home();
}

QCoro::Task<> DiscordOnboardingScreen::onLinked(QPointer<DiscordOnboardingScreen> self) {
  QString name = kDefaultName;
  Settled<DiscordLinkStatus> read = co_await settle(withTimeLimit(
      self->api().myLink(), self->readLimit_, QStringLiteral("The Discord link status did not come in time")));
  if (!read.failure && read.value->username) name = *read.value->username;
  if (!self) co_return;
  self->connectedName_ = name;
  self->update();
}

QCoro::Task<> DiscordOnboardingScreen::signOut(QPointer<DiscordOnboardingScreen> self) {
  Settled<void> done = co_await settle(signOutUser());
  if (done.failure && self) showSnackBar(self, QStringLiteral("Could not sign out. Try again."));
}

const QImage& DiscordOnboardingScreen::photo() {
  const QString asset = QString::fromLatin1(windowClass(this) == WindowClass::compact ? kMobilePhoto : kDesktopPhoto);
  const QSize size = this->size() * devicePixelRatioF();
  if (asset == photoAsset_ && photo_.size() == size) return photo_;
  photoAsset_ = asset;
  photo_ = authRoadCover(asset, size, devicePixelRatioF());
  return photo_;
}

void DiscordOnboardingScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QorColors::background());
  const QImage& cover = photo();
  if (cover.isNull()) return;
  p.drawImage(QPointF(0, 0), cover);
  p.fillRect(rect(), QorColors::photoVeil(QColor::fromRgba(0x99000000)));
}

}  // namespace qor
