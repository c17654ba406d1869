/*
 * Shows a team's away kit in a card and lets the user design, edit or remove it through
 * AwayKitService. The constructor starts a read, and the widget stays invisible until that read
 * succeeds and rebuild makes the first body. Each later change of identity, kit or busy state
 * builds the body anew. The coroutines are static and hold the card by QPointer, so they check it
 * after each wait before they touch a member.
 */
#include "app/features/team_look/widgets/away_kit_card.h"

#include "app/core/errors/error_texts.h"
#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/team_look/services/away_kit_service.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kBrushIcon = 0xe3ae;

}  // namespace

AwayKitCard::AwayKitCard(QString teamId, TeamIdentity identity, OpenDesigner openDesigner,
                         std::shared_ptr<bool> hiddenOnPage, QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)), identity_(std::move(identity)),
      openDesigner_(std::move(openDesigner)),
      hiddenOnPage_(hiddenOnPage ? std::move(hiddenOnPage) : std::make_shared<bool>(false)) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 12, 0, 0);
  setVisible(false);
  // Hidden by a failed first read on this opening of the page: no card of it asks again.
  if (*hiddenOnPage_) {
    supported_ = false;
    loaded_ = true;
    return;
  }
  startDetached(load(QPointer<AwayKitCard>(this)));
}

void AwayKitCard::setIdentity(TeamIdentity identity) {
  identity_ = std::move(identity);
  // Before the first read has ended rebuild returns at once; load then builds the card with the
  // identity stored here.
  rebuild();
}

KitSpec AwayKitCard::startKit(const std::optional<KitSpec>& away, const KitSpec& home) {
  if (away) return *away;
  KitSpec kit = home;
  for (KitSponsor& s : kit.sponsors) {
    // A sponsor without a pending PNG stays as it is. For the others the name, zones, permission
    // and team sponsor id carry over and just the kind and the logo change.
    if (!s.pendingPng()) continue;
    s = KitSponsor(s.name(), s.zones(), KitSponsorKind::wordmark, std::nullopt, s.permissionConfirmed(),
                   s.teamSponsorId());
  }
  return kit;
}

QCoro::Task<> AwayKitCard::load(QPointer<AwayKitCard> self) {
  // Copied out of the card, because the log line in the handler may run after the card is gone.
  const QString teamId = self->teamId_;
  std::optional<KitSpec> kit;
  bool failed = false;
  try {
    kit = co_await AwayKitService::instance().fetch(teamId);
  } catch (const AwayKitUnsupported&) {
    // A backend without away kits is an expected answer, so it hides the card without a log line.
    failed = true;
  } catch (const std::exception& e) {
    log("AwayKit", QStringLiteral("away kit of ") + teamId + QStringLiteral(" not read: ") + errorText(e));
    failed = true;
  }
  // The card may have been destroyed during the fetch. Nothing is shared with the page then, not
  // even a failure.
  if (!self) co_return;
  self->loaded_ = true;
  if (failed) {
    // Until the page is opened again.
    self->supported_ = false;
    *self->hiddenOnPage_ = true;
    co_return;
  }
  self->awayKit_ = std::move(kit);
  self->rebuild();
}

QCoro::Task<> AwayKitCard::design(QPointer<AwayKitCard> self) {
  // With no designer to open, or a save under way, a click does nothing.
  if (!self || self->busy_ || !self->openDesigner_) co_return;
  TeamIdentity start =
      self->identity_.copyWith(TeamIdentityChanges{.kit = startKit(self->awayKit_, self->identity_.kit())});
  // A copy, so that the function and what it captured outlive the card while the designer is open.
  const OpenDesigner open = self->openDesigner_;
  const std::optional<TeamIdentity> designed = co_await open(std::move(start));
  if (!self || !designed) co_return;
  co_await store(self, designed->kit(), QStringLiteral("Away kit saved"));
}

QCoro::Task<> AwayKitCard::store(QPointer<AwayKitCard> self, std::optional<KitSpec> kit, QString message) {
  // One save at a time: busy_ is set before the wait and cleared after it, on success and on
  // failure alike.
  if (!self || self->busy_) co_return;
  self->busy_ = true;
  // Builds the body again with its buttons disabled for the time of the save.
  self->rebuild();
  // Taken before the wait. The window is held by QPointer because it may close while the save
  // runs.
  QPointer<QWidget> page = self->window();
  const QString teamId = self->teamId_;
  std::optional<KitSpec> stored;
  std::exception_ptr error;
  try {
    stored = co_await AwayKitService::instance().save(teamId, kit);
  } catch (...) {
    // Kept until the card is known to be alive and busy_ is cleared, so both outcomes share the
    // steps below.
    error = std::current_exception();
  }
  if (!self) co_return;
  self->busy_ = false;
  if (error) {
    // awayKit_ is left alone here, so after a failed save the card still shows the kit it had
    // before.
    showSnackBar(page, QStringLiteral("Could not save the away kit. ") + friendlyErrorText(error));
  } else {
    // The card shows what the answer holds: an answer without the kit shows none.
    self->awayKit_ = stored;
    showSnackBar(page, message);
  }
  self->rebuild();
}

void AwayKitCard::rebuild() {
  if (!loaded_ || !supported_) return;
  if (body_) {
    layout()->removeWidget(body_);
    // Deleted later, not at once: a click on a button in this body can lead straight through store
    // to here, and the button must survive until its own signal has returned.
    body_->deleteLater();
  }
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(16);
  if (awayKit_) {
    // The swatch draws a whole identity, so the away kit is put into a copy of it; identity_ keeps
    // the home kit.
    const TeamIdentity shown = identity_.copyWith(TeamIdentityChanges{.kit = *awayKit_});
    row->addWidget(new KitSwatch(shown, KitSwatchSize::m), 0, Qt::AlignTop);
  }
  auto* texts = new QVBoxLayout;
  texts->setSpacing(6);
  texts->addWidget(qorParagraph(QStringLiteral("Away kit"), QorType::font(15, 700), &QorColors::textPrimary));
  texts->addWidget(qorParagraph(
      awayKit_ ? QStringLiteral("Shown in your riders' wardrobes next to the home kit.")
               : QStringLiteral("Optional: a second kit for when yours clashes with another team. Saved on its own."),
      QorType::bodyStyle().font, &QorColors::textMuted));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  QPushButton* designButton =
      qorButton(awayKit_ ? QStringLiteral("Edit the away kit…") : QStringLiteral("Design the away kit…"),
                QStringLiteral("look-away-design"), QorButtonKind::outlined, QorButtonTone::accent, kBrushIcon);
  designButton->setMinimumHeight(44);
  designButton->setEnabled(!busy_);
  QPointer<AwayKitCard> self(this);
  // design takes the pointer by value, so the coroutine has its own copy once this button and its
  // lambda are deleted by a rebuild.
  connect(designButton, &QPushButton::clicked, this, [self] { startDetached(design(self)); });
  // Without a designer to open there is no way to design it here.
  designButton->setVisible(static_cast<bool>(openDesigner_));
  buttons->addWidget(designButton);
  if (awayKit_) {
    QPushButton* remove = qorButton(QStringLiteral("Remove"), QStringLiteral("look-away-remove"), QorButtonKind::text);
    remove->setMinimumSize(44, 44);
    remove->setEnabled(!busy_);
    // Saving no kit is how the away kit is removed.
    connect(remove, &QPushButton::clicked, this,
            [self] { startDetached(store(self, std::nullopt, QStringLiteral("Away kit removed"))); });
    buttons->addWidget(remove);
  }
  buttons->addStretch(1);
  texts->addLayout(buttons);
  row->addLayout(texts, 1);
  body_ = new QorCard(content);
  body_->setObjectName(QStringLiteral("look-away-kit"));
  layout()->addWidget(body_);
  // The one place that shows the card, reached after a successful read.
  setVisible(true);
}

}  // namespace qor
