/*
 * Reads one team's step-up status, draws it as a card and, once the user has confirmed, asks for
 * the step-up. The constructor and setTeam start load, whose fetch coroutine stores the answer in
 * status_ and calls rebuild. The button starts stepUp, which runs through the dialog, the request
 * and stepUpEnded, and a success reads the status again. rebuild draws from status_, busy_ and
 * error_, so a change to one of them shows only after a rebuild. The coroutines hold the card by
 * QPointer and test it after a wait, because the card can be destroyed while they are suspended.
 */
#include "app/features/qualification/views/step_up_card.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/qualification/services/qualification_service.h"
#include "app/features/qualification/views/card_frame.h"
#include "app/features/qualification/views/qual_button.h"
#include "app/features/qualification/views/qual_text.h"
#include "app/features/qualification/views/team_change.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>

#include <QVBoxLayout>
#include <utility>

namespace qor {

StepUpCard::StepUpCard(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("step-up-card-view"));
  outer_ = new QVBoxLayout(this);
  outer_->setSpacing(0);
  outer_->setContentsMargins(0, 0, 0, 0);
  // Colours and fonts are handed to the labels while the card is built, so a theme change builds
  // it anew.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  load();
}

void StepUpCard::setTeam(const QString& teamId, int reloadRevision) {
  // followTeam writes the new team and revision into options_ through its references, so load
  // below already uses them. The same team going from revision 3 to 4 gives reload, and the old
  // status stays on screen until the answer arrives.
  const TeamChange change = followTeam(options_.teamId, options_.reloadRevision, teamId, reloadRevision);
  if (change == TeamChange::none) return;
  if (change == TeamChange::newTeam) {
    // One team's status and error must not stand under another team while its own read is running.
    status_ = StepUpStatus();
    error_.reset();
    rebuild();
  }
  load();
}

// A failed read goes to the log only: error_ stays as it was and the card keeps showing its last
// status.
void StepUpCard::logReadFailure(const std::exception& e) {
  qor::log("Qualification", QStringLiteral("step-up status read failed: ") + errorText(e));
}

void StepUpCard::load() {
  startDetached(fetch(QPointer<StepUpCard>(this), options_.teamId));
}

QCoro::Task<> StepUpCard::fetch(QPointer<StepUpCard> self, QString teamId) {
  try {
    StepUpStatus status = co_await QualificationService::instance().stepUpStatus(teamId);
    // The team may have changed during the wait. An answer for team A that arrives after setTeam
    // moved on to B is dropped here, so it can't overwrite B's status.
    if (!self || self->options_.teamId != teamId) co_return;
    self->status_ = std::move(status);
    self->rebuild();
    // Emitted after rebuild, so a listener finds the new content already in place.
    Q_EMIT self->statusShown();
  } catch (const std::exception& e) {
    // The read can fail after the card is gone; the logger is static and needs no card.
    logReadFailure(e);
  }
}

namespace {

// The confirmation's title and text (built outside the coroutines: their
// frames keep no string temporaries).
std::pair<QString, QString> confirmationTexts(const StepUpStatus& status) {
  const QString name = status.targetName();
  const QString title = QStringLiteral("Step up to ") + name + QStringLiteral("?");
  // With a cost of 30, a balance of 50 and no season name this reads "This spends 30 of your 50
  // qualification points and moves your team into X for the next season."
  const QString body = QStringLiteral("This spends ") + QString::number(status.cost) + QStringLiteral(" of your ") +
                       QString::number(status.balance) +
                       QStringLiteral(" qualification points and moves your team into ") + name +
                       QStringLiteral(" for ") + status.seasonName.value_or(QStringLiteral("the next season")) +
                       QStringLiteral(". It cannot be undone.");
  return {title, body};
}

// The builder keeps its own copy of the status, so a read that finishes while the dialog is open
// doesn't alter its text. The buttons hold a reference to the modal, so the body must not outlive
// it.
QorModal::Builder confirmationBuilder(const StepUpStatus& status) {
  return [status](QorModal& modal) { return stepUpConfirmationBody(status, [&modal](bool yes) { modal.close(yes); }); };
}

}  // namespace

// The widget is returned without a parent, so the caller has to take ownership of it.
QWidget* stepUpConfirmationBody(const StepUpStatus& status, std::function<void(bool)> answer) {
  using namespace ui;
  const auto [title, body] = confirmationTexts(status);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("step-up-dialog"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  cancel->setObjectName(QStringLiteral("step-up-cancel"));
  qorSetButtonKind(cancel, QorButtonKind::text);
  auto* go = new QPushButton(QStringLiteral("Step up"));
  go->setObjectName(QStringLiteral("step-up-confirm"));
  qorSetButtonKind(go, QorButtonKind::filled);
  // With content as the context object, both connections end when the body is destroyed.
  QObject::connect(cancel, &QPushButton::clicked, content, [answer] { answer(false); });
  QObject::connect(go, &QPushButton::clicked, content, [answer] { answer(true); });
  Column{
      padding(QorSpace::s24), gap(QorSpace::s16),
      qualParagraph(title, QorType::headingStyle().font, QorColors::textPrimary(),
                    QStringLiteral("step-up-dialog-title")),
      qualParagraph(body, QorType::bodyStyle().font, QorColors::textSecondary(), QStringLiteral("step-up-dialog-text")),
      Row{gap(QorSpace::s8), Stretch{}, cancel, go}}
      .into(content);
  return content;
}

QCoro::Task<> StepUpCard::stepUp(QPointer<StepUpCard> self) {
  if (!self) co_return;
  QorModal::Builder builder = confirmationBuilder(self->status_);
  QCoro::Task<std::optional<bool>> answer = showQorDialog<bool>(self.data(), std::move(builder));
  const std::optional<bool> confirmed = co_await std::move(answer);
  // A dialog that closes without an answer counts as a no.
  if (!confirmed.value_or(false) || !self) co_return;
  // Copied into the coroutine's frame, so the request's arguments stay valid even if the card is
  // deleted while it runs.
  const std::optional<QString> seasonId = self->status_.seasonId;
  const QString teamId = self->options_.teamId;
  // Sets busy before the request goes out, so the redrawn button is disabled and can't start a
  // second one.
  self->stepUpStarted();
  std::exception_ptr failure;
  // A missing season becomes a failure like one from the request, which settle hands back as a
  // value instead of throwing. Both therefore reach stepUpEnded, which is what clears busy_.
  if (!seasonId)
    failure = std::make_exception_ptr(noSeasonError());
  else
    failure = (co_await settle(QualificationService::instance().requestStepUp(*seasonId, teamId))).failure;
  if (!self) co_return;
  self->stepUpEnded(failure);
}

Error StepUpCard::noSeasonError() {
  // The backend names the season to step up into; without one there is nothing to ask for.
  return Error(QStringLiteral("StateError"), QStringLiteral("There is no season to step up into yet."));
}

void StepUpCard::stepUpStarted() {
  busy_ = true;
  error_.reset();
  rebuild();
}

// A null failure means success. After a failure the status is left alone and the button, if still
// allowed, is enabled again for another try.
void StepUpCard::stepUpEnded(std::exception_ptr failure) {
  busy_ = false;
  if (failure) {
    qor::log("Qualification", QStringLiteral("step-up failed: ") + friendlyErrorText(failure));
    error_ = friendlyErrorText(failure);
    rebuild();
    Q_EMIT stepUpSettled();
    return;
  }
  // The name is taken before load runs, because the next status may name a different target.
  showSnackBar(this, QStringLiteral("Stepped up to ") + status_.targetName());
  rebuild();
  // The callback belongs to the owner and may delete this card, so nothing after it touches a
  // member until the pointer has been tested.
  QPointer<StepUpCard> self(this);
  if (options_.onSteppedUp) options_.onSteppedUp();
  if (!self) return;
  load();
  Q_EMIT stepUpSettled();
}

void StepUpCard::rebuild() {
  // Deleting the frame clears the QPointer, so a hidden card leaves frame_ null and the next
  // delete does nothing.
  delete frame_;
  if (!status_.visible) {
    // Without the margins a hidden card takes up no room in the page.
    outer_->setContentsMargins(0, 0, 0, 0);
    updateGeometry();
    return;
  }
  using namespace ui;
  const StepUpStatus& s = status_;
  outer_->setContentsMargins(options_.outerPadding);
  auto* frame = new CardFrame(CardFrame::Look::card);
  frame->setObjectName(QStringLiteral("step-up-card"));

  QString heading = QStringLiteral("NEXT SEASON");
  if (s.seasonName) heading += QStringLiteral(" · ") + s.seasonName->toUpper();
  auto* title = qualLine(heading, QorType::bodyStyle(std::nullopt, 800).font, QorColors::textMuted());
  // Ignored keeps a long season name from widening the card.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

  QWidget* placed = nullptr;
  if (s.fromDivision) {
    placed = qualParagraph(QStringLiteral("Placed in ") + s.fromDivision->name + QStringLiteral(" (tier ") +
                               QString::number(s.fromDivision->tier) + QStringLiteral(") · ") +
                               QString::number(s.balance) + QStringLiteral(" qualification points"),
                           QorType::bodyStyle().font, QorColors::textSecondary(), QStringLiteral("step-up-placed"));
  }

  std::vector<Item> action;
  // The card shows either the button or, in its place, the blocked label with one line for each
  // reason; with no reasons the label stands alone.
  if (s.allowed) {
    auto* button = qualButton(s.buttonLabel(), QorButtonKind::filled, QorButtonTone::accent, qualicon::trendingUp);
    button->setObjectName(QStringLiteral("step-up-btn"));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setEnabled(!busy_);
    connect(button, &QPushButton::clicked, this, [this] { startDetached(stepUp(QPointer<StepUpCard>(this))); });
    action.push_back(button);
  } else {
    action.push_back(qualParagraph(s.buttonLabel(), QorType::bodyStyle(std::nullopt, 700).font, QorColors::textMuted(),
                                   QStringLiteral("step-up-blocked")));
    for (int i = 0; i < s.reasons.size(); ++i) {
      action.push_back(Space{QorSpace::s2});
      action.push_back(qualParagraph(QStringLiteral("• ") + s.reasons.at(i), QorType::font(14, 400),
                                     QorColors::warning(), QStringLiteral("step-up-reason-") + QString::number(i)));
    }
  }

  QWidget* error = nullptr;
  if (error_)
    error = qualParagraph(*error_, QorType::bodyStyle().font, QorColors::error(), QStringLiteral("step-up-error"));

  // The placement and error lines are null when there is nothing to say, and their conditions keep
  // them out of the column.
  Column{padding(QorSpace::s16),          gap(QorSpace::s8),         title,
         when(placed != nullptr, placed), Column{std::move(action)}, when(error != nullptr, error)}
      .into(frame);
  frame_ = frame;
  outer_->addWidget(frame);
  updateGeometry();
}

}  // namespace qor
