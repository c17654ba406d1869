/*
 * Turns one decision into either a quiet note or a celebrating card, and swaps that body when the
 * welcome has been visited. The moment ledger holds what was already seen: its answer picks the
 * accepted card's button while the body is built. Pressing the button either emits seeTeam or runs
 * the welcome and then builds the body again, which reads the ledger afresh. The decision itself
 * does not change during the widget's life.
 */
#include "app/features/joining/views/application_decision_card.h"

#include "app/core/feedback/qor_check_ring.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_quiet_note.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/moment_builders.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/features/joining/views/decision_chip.h"
#include "app/features/joining/views/join_box.h"
#include "app/features/joining/views/join_text.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

QColor acceptedBorder() {
  QColor c = QorColors::success();
  c.setAlphaF(0.6);
  return c;
}

}  // namespace

// The layout has to exist before build() runs, because build() adds the body to it. The members
// are read there too, not the moved-from parameter.
ApplicationDecisionCard::ApplicationDecisionCard(MyDecision decision, int recruitingTeams, QWidget* parent)
    : QWidget(parent), decision_(std::move(decision)), recruitingTeams_(recruitingTeams) {
  setObjectName(QStringLiteral("application-decision"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  build();
}

ApplicationDecisionCard::~ApplicationDecisionCard() = default;

// Keyed by team, while the celebration is keyed by application: a second accepted application to
// the same team celebrates again but finds the welcome already seen. Before `::` C++ looks up only
// namespaces and types, so `moment` here is the namespace and not the method moment().
QString ApplicationDecisionCard::welcomeKey() const {
  return moment::welcome.onceKey(decision_.teamId);
}

QString ApplicationDecisionCard::celebrationKey() const {
  return moment::applicationAccepted.onceKey(decision_.applicationId);
}

// False for a declined decision, since only buildAccepted() sets `moment_`.
bool ApplicationDecisionCard::celebrating() const {
  return moment_ && moment_->isPlaying();
}

// The count picks the grammar: 1 gives "1 team is recruiting below.", 3 gives "3 teams are
// recruiting below.". Zero or less takes the general sentence, so the text doesn't point at an
// empty list.
QString ApplicationDecisionCard::declinedText(const QString& teamName, int recruitingTeams) {
  QString text = teamName + QStringLiteral(" said no this time. ");
  if (recruitingTeams <= 0) return text + QStringLiteral("Keep looking: teams open up often.");
  return text + QStringLiteral("Keep looking: ") + QString::number(recruitingTeams) + QStringLiteral(" team") +
         (recruitingTeams == 1 ? QStringLiteral(" is") : QStringLiteral("s are")) +
         QStringLiteral(" recruiting below.");
}

// Called from the constructor and again after the welcome. The old body goes through deleteLater()
// because the rebuild can be reached from a click on a button inside it, and deleting that button
// while its signal is still being delivered would crash.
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

// The returned widget is the small moment wrapped around the card, not the card, so that becomes
// the body to replace on a rebuild.
QWidget* ApplicationDecisionCard::buildAccepted() {
  using namespace ui;
  const QString announcement = decision_.teamName + QStringLiteral(" accepted you. You're on the team.");
  auto* card = new JoinBox(acceptedBorder);
  card->setObjectName(QStringLiteral("application-accepted"));
  card->setAccessibleName(announcement);

  // The ring, the chip and the title time themselves on the moment's clock;
  // outside the moment (later visits, reduced motion) they show their end state.
  auto* ring = new QorCheckRing(32, QorColors::success(), card);
  auto* chip = new DecisionChip(card);
  auto* title =
      joinLabel(decision_.teamName + QStringLiteral(" accepted you"), QorType::bodyStyle(std::nullopt, 800), card);
  title->setObjectName(QStringLiteral("application-accepted-title"));
  auto* rise = new QorMomentRise(title, 0.35, 0.75, card);
  auto* line = joinLabel(QStringLiteral("You're on the team"), QorType::bodyStyle(QorColors::textSecondary()), card);

  // Read once, so that the button's label, object name, style and action agree with each other.
  // The button does not follow later ledger changes; a new build() is what updates it.
  const bool seen = MomentLedger::instance().isSeen(welcomeKey());
  auto* button = new QPushButton(seen ? QStringLiteral("See your team") : QStringLiteral("Open your welcome"), card);
  button->setObjectName(seen ? QStringLiteral("application-see-team") : QStringLiteral("application-open-welcome"));
  qorSetButtonKind(button, seen ? QorButtonKind::outlined : QorButtonKind::filled);
  button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  if (seen) {
    connect(button, &QPushButton::clicked, this, [this] { Q_EMIT seeTeam(); });
  } else {
    // A click handler cannot await, so the coroutine is started detached and has to guard its own
    // lifetime.
    connect(button, &QPushButton::clicked, this, [this] { startDetached(openWelcome()); });
  }

  // The column takes `rise` rather than `title`, because the title is already wrapped inside it.
  Column{padding(QorSpace::card),
         Row{gap(QorSpace::s12), align(ring, Qt::AlignTop),
             grow(Column{gap(QorSpace::s4), align(chip, Qt::AlignLeft), rise, line}, 1)},
         Space{QorSpace::s16}, Row{Stretch{}, button}}
      .into(card);

  // Plays once per decision and user: a rebuilt card, or a later visit, finds
  // the once-key claimed and stays still.
  auto* celebration = new QorSmallMoment(card,
                                         QorSmallMoment::Options{.spec = moment::applicationAccepted,
                                                                 .active = true,
                                                                 .announce = announcement,
                                                                 .onceKey = celebrationKey(),
                                                                 .ribbonRadius = int(QorRadius::lg),
                                                                 .ribbon = true},
                                         this);
  // Held in a QPointer, so it turns null by itself when the body is deleted.
  moment_ = celebration;
  return celebration;
}

// The big moment can outlast this card, for instance when the screen reloads, so a QPointer is
// checked before `this` is touched again. A failure is logged and does not leave the coroutine;
// the card is rebuilt either way, and the ledger then decides whether the button offers the
// welcome again or the team.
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
