#include "app/features/intervals/screens/intervals_onboarding_screen.h"

#include "app/core/account/sign_out.h"
#include "app/core/account/views/sign_out_control.h"
#include "app/core/rider/intervals_site.h"
#include "app/features/intervals/views/intervals_connect_card.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/auth/auth_api.h"
#include "app/features/onboarding/onboarding_api.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>

namespace qor {

namespace {

// The step's panel: the surface at 92 % over the photo, a border, 12 px corners.
class IntervalsStepPanel : public QWidget {
 public:
  explicit IntervalsStepPanel(QWidget* parent = nullptr) : QWidget(parent) {}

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

IntervalsOnboardingScreen::IntervalsOnboardingScreen(QWidget* parent, SupabaseIntervalsService* api) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("intervals-onboarding-screen"));
  QPointer<IntervalsOnboardingScreen> self(this);
  QPushButton* signOutButton = qorTextButton(QStringLiteral("Sign out"), QStringLiteral("onboarding-sign-out"));
  QorType::bodyStyle(QorColors::textMuted()).applyTo(signOutButton);
  connect(signOutButton, &QPushButton::clicked, this, [self] {
    if (self) startDetached(signOut(self));
  });
  followSignOut(signOutButton);
  auto* dots = new OnboardingStepIndicator(OnboardingStepIndicator::kTotalSteps, 4);
  dots->setObjectName(QStringLiteral("onboarding-step-indicator"));

  auto* panel = new IntervalsStepPanel;
  panel->setObjectName(QStringLiteral("onboarding-intervals-panel"));
  panel->setMaximumWidth(480);
  QLabel* heading = qorPlainLabel(QStringLiteral("Connect ") + intervalsServiceName(),
                                  QorType::headingStyle(QorColors::textPrimary(), 800), QStringLiteral("onboarding-intervals-title"));
  QLabel* why = qorFlowLabel(QStringLiteral("Your fitness, form and power profile in Qorvane Dizuro.\n"
                                            "Optional — you can do this later under your profile.\n"
                                            "Paste your personal API key; Qorvane Dizuro copies your training data once a day."),
                             QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("onboarding-intervals-why"));
  IntervalsConnectCard::Options o;
  o.api = api;
  o.compact = true;
  o.showTitle = false;
  o.onConnected = [self] {
    if (self) self->next();
  };
  o.onSkip = [self] {
    if (self) self->next();
  };
  auto* card = new IntervalsConnectCard(std::move(o));
  card->setObjectName(QStringLiteral("onboarding-intervals-card"));
  Column{padding(QorSpace::s16), heading, Space{6}, why, Space{QorSpace::s12}, card}.into(panel);

  auto* stepBody = new QWidget;
  stepBody->setAttribute(Qt::WA_TranslucentBackground);
  panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  Row{padding(QorSpace::s24), Stretch{}, grow(align(panel, Qt::AlignTop), 1000), Stretch{}}.into(stepBody);
  QScrollArea* scroll = ui::seeThroughScroll(stepBody);
  scroll->setObjectName(QStringLiteral("onboarding-intervals-scroll"));

  Column{padding(QorSpace::s16, QorSpace::s8, QorSpace::s16, 0), align(signOutButton, Qt::AlignRight),
         align(dots, Qt::AlignHCenter), grow(scroll)}
      .into(this);
}

IntervalsOnboardingScreen::~IntervalsOnboardingScreen() = default;

void IntervalsOnboardingScreen::next() {
  appRouter().go(QString::fromLatin1(kNextStep));
}

QCoro::Task<> IntervalsOnboardingScreen::signOut(QPointer<IntervalsOnboardingScreen> self) {
  Settled<void> done = co_await settle(signOutUser());
  if (done.failure && self) showSnackBar(self, QStringLiteral("Could not sign out. Try again."));
}

QString IntervalsOnboardingScreen::photoAsset() const {
  return QString::fromLatin1(windowClass(this) == WindowClass::compact ? kMobilePhoto : kDesktopPhoto);
}

const QImage& IntervalsOnboardingScreen::photo() {
  const QString asset = photoAsset();
  const QSize size = this->size() * devicePixelRatioF();
  const QString key = asset + QString::number(size.width()) + u'x' + QString::number(size.height());
  if (key == photoKey_) return photo_;
  photoKey_ = key;
  photo_ = authRoadCover(asset, size, devicePixelRatioF());
  return photo_;
}

void IntervalsOnboardingScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QorColors::background());
  const QImage& cover = photo();
  if (cover.isNull()) return;
  p.drawImage(QPointF(0, 0), cover);
  p.fillRect(rect(), QorColors::photoVeil(QColor::fromRgba(0x99000000)));
}

}  // namespace qor
