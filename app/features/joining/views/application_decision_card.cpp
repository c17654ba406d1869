#include "app/features/joining/views/application_decision_card.h"

#include "app/core/feedback/qor_quiet_note.h"
#include "app/core/moments/moment_builders.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/features/joining/views/decision_chip.h"
#include "app/features/joining/views/join_badges.h"
#include "app/features/joining/views/join_box.h"
#include "app/features/joining/views/join_text.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace std::chrono_literals;

namespace qor {

namespace {

// How long the celebration's clock runs from 0 to 1.
constexpr auto kCelebration = 1400ms;

QColor acceptedBorder() {
  QColor c = QorColors::success();
  c.setAlphaF(0.6);
  return c;
}

}  // namespace

ApplicationDecisionCard::ApplicationDecisionCard(MyDecision decision, int recruitingTeams, QWidget* parent)
    : QWidget(parent),
      decision_(std::move(decision)),
      recruitingTeams_(recruitingTeams),
      clock_(this, [this] { followClock(); }) {
  setObjectName(QStringLiteral("application-decision"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  build();
}

ApplicationDecisionCard::~ApplicationDecisionCard() = default;

QString ApplicationDecisionCard::welcomeKey() const {
  return moment::welcome.onceKey(decision_.teamId);
}

QString ApplicationDecisionCard::celebrationKey() const {
  return moment::applicationAccepted.onceKey(decision_.applicationId);
}

QString ApplicationDecisionCard::declinedText(const QString& teamName, int recruitingTeams) {
  QString text = teamName + QStringLiteral(" said no this time. ");
  if (recruitingTeams <= 0) return text + QStringLiteral("Keep looking: teams open up often.");
  return text + QStringLiteral("Keep looking: ") + QString::number(recruitingTeams) + QStringLiteral(" team") +
         (recruitingTeams == 1 ? QStringLiteral(" is") : QStringLiteral("s are")) +
         QStringLiteral(" recruiting below.");
}

void ApplicationDecisionCard::build() {
  if (body_) body_->deleteLater();
  QWidget* body = nullptr;
  if (decision_.accepted) {
    body = buildAccepted();
  } else {
    auto* note = new QorQuietNote(
        {.title = QStringLiteral("Not this time"), .body = declinedText(decision_.teamName, recruitingTeams_)}, this);
    note->setObjectName(QStringLiteral("application-declined"));
    body = note;
  }
  body_ = body;
  layout()->addWidget(body);
}

QWidget* ApplicationDecisionCard::buildAccepted() {
  using namespace ui;
  auto* card = new JoinBox(acceptedBorder, this);
  card->setObjectName(QStringLiteral("application-accepted"));
  card->setAccessibleName(decision_.teamName + QStringLiteral(" accepted you. You're on the team."));

  auto* ring = new JoinCheckRing(32, card);
  ring_ = ring;
  auto* chip = new DecisionChip(card);
  chip_ = chip;
  auto* title =
      joinLabel(decision_.teamName + QStringLiteral(" accepted you"), QorType::bodyStyle(std::nullopt, 800), card);
  title->setObjectName(QStringLiteral("application-accepted-title"));
  auto* rise = new QGraphicsOpacityEffect(title);
  rise->setOpacity(1);
  title->setGraphicsEffect(rise);
  rise_ = rise;
  auto* line = joinLabel(QStringLiteral("You're on the team"), QorType::bodyStyle(QorColors::textSecondary()), card);

  const bool seen = MomentLedger::instance().isSeen(welcomeKey());
  auto* button = new QPushButton(seen ? QStringLiteral("See your team") : QStringLiteral("Open your welcome"), card);
  button->setObjectName(seen ? QStringLiteral("application-see-team") : QStringLiteral("application-open-welcome"));
  qorSetButtonKind(button, seen ? QorButtonKind::outlined : QorButtonKind::filled);
  button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  if (seen) {
    connect(button, &QPushButton::clicked, this, [this] { Q_EMIT seeTeam(); });
  } else {
    connect(button, &QPushButton::clicked, this, [this] { startDetached(openWelcome()); });
  }

  Column{padding(QorSpace::card),
         Row{gap(QorSpace::s12), align(ring, Qt::AlignTop),
             grow(Column{gap(QorSpace::s4), align(chip, Qt::AlignLeft), title, line}, 1)},
         Space{QorSpace::s16}, Row{Stretch{}, button}}
      .into(card);
  if (clock_.isRunning()) followClock();
  return card;
}

void ApplicationDecisionCard::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  if (decision_.accepted) playCelebration();
}

void ApplicationDecisionCard::playCelebration() {
  // The small moment's own host will take this over; until then the card
  // fires the moment and runs its clock itself, once per decision and user.
  if (!MomentLedger::instance().claimOnce(celebrationKey())) return;
  QorMoments::fire(this, moment::applicationAccepted,
                   decision_.teamName + QStringLiteral(" accepted you. You're on the team."));
  clock_.start(qorMotion(this, kCelebration), CubicBezier::linear());
  followClock();
}

void ApplicationDecisionCard::followClock() {
  const bool playing = clock_.isRunning();
  const double t = clock_.linearProgress();
  if (chip_) chip_->setClock(playing ? std::optional<double>(t) : std::nullopt);
  if (ring_) ring_->setProgress(playing ? std::min(1.0, t / 0.35) : 1.0);
  // The title rises in over 0.35 to 0.75 of the clock.
  if (rise_) rise_->setOpacity(playing ? std::clamp((t - 0.35) / 0.4, 0.0, 1.0) : 1.0);
}

QCoro::Task<> ApplicationDecisionCard::openWelcome() {
  QPointer<ApplicationDecisionCard> self(this);
  WelcomeMomentOptions options;
  options.competition = decision_.divisionName;
  try {
    co_await MomentLedger::instance().requestBig(welcomeMoment(decision_.teamId, decision_.teamName, options));
  } catch (...) {
    qor::log("JoinScreen", "welcome moment failed");
  }
  if (!self) co_return;
  build();
}

}  // namespace qor
