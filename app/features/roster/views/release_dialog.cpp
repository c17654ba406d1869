/*
 * Asks for confirmation before a rider is released, sends the release and closes its layer with
 * the outcome. Two coroutines, one reading the preview and one releasing, change the loading,
 * preview, error and releasing state, and rebuild then makes the whole body anew from it. A change
 * to that state therefore shows only after a call to rebuild. Both coroutines run detached and
 * hold the dialog in a QPointer, because it can be destroyed while they wait.
 */
#include "app/features/roster/views/release_dialog.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/economy/economy_api.h"
#include "app/features/roster/services/roster_management_api.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

ReleaseDialog::ReleaseDialog(QorModal& modal, RosterManagementApi& api, QString teamId, QString riderId,
                             QString riderName)
    : modal_(modal),
      api_(api),
      teamId_(std::move(teamId)),
      riderId_(std::move(riderId)),
      riderName_(std::move(riderName)) {
  setObjectName(QStringLiteral("release-dialog"));
  setMinimumWidth(360);
  setMaximumWidth(520);
  // The layout has to exist before rebuild, which adds the body to it. `loading_` starts as true,
  // so the first body is the reading line with a Cancel button.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  rebuild();
  startDetached(loadPreview(QPointer<ReleaseDialog>(this)));
}

ReleaseDialog::~ReleaseDialog() = default;

// Static with a QPointer, since a member coroutine would resume on a raw `this`. The first use of
// `self` needs no test: the task runs at once, from the constructor, up to its first wait.
QCoro::Task<> ReleaseDialog::loadPreview(QPointer<ReleaseDialog> self) {
  RosterManagementApi& api = self->api_;
  // Local copies keep the ids valid for the request even if the dialog is destroyed meanwhile.
  const QString team = self->teamId_;
  const QString rider = self->riderId_;
  try {
    auto preview = co_await api.releasePreview(team, rider);
    if (!self) co_return;
    self->preview_ = std::move(preview);
    // An answer without a preview counts as a failure too, and leaves Release hidden.
    if (!self->preview_) self->error_ = QStringLiteral("Could not read the contract. Try again later.");
  } catch (const std::exception& e) {
    if (!self) co_return;
    self->error_ = QStringLiteral("Could not read the contract: ") + friendlyErrorText(e);
  }
  self->loading_ = false;
  self->rebuild();
}

// The `releasing_` test stops a second release from starting while one runs, besides the disabled
// button.
QCoro::Task<> ReleaseDialog::runRelease(QPointer<ReleaseDialog> self) {
  if (!self || self->releasing_) co_return;
  // A release cannot be taken back: the dialog stays until it has the answer.
  WriteInFlight write(self, &self->releasing_);
  self->error_.reset();
  // Runs after the hold has begun, so the new body shows "Releasing…" with both buttons disabled.
  self->rebuild();
  RosterManagementApi& api = self->api_;
  // Taken before the wait, because afterwards the dialog may be gone and its `modal_` reference
  // with it.
  QPointer<QorModal> modal(&self->modal_);
  try {
    co_await api.release(self->teamId_, self->riderId_);
    // The hold goes before the layer closes with the outcome.
    write.succeeded();
    if (modal) modal->close(QVariant(true));
    co_return;
  } catch (const std::exception& e) {
    if (!self) co_return;
    self->error_ = QStringLiteral("Could not release: ") + friendlyErrorText(e);
  }
  // The hold ends before the rebuild, which reads `releasing_` to enable the buttons again. The
  // preview is kept, so the user can try once more.
  write.end();
  self->rebuild();
}

void ReleaseDialog::rebuild() {
  using namespace ui;
  if (body_) {
    body_->hide();
    // Deleted later, not at once: a click on Release runs into this method synchronously, and the
    // clicked button belongs to the old body. Hiding it first keeps the two bodies from showing
    // together.
    body_->deleteLater();
  }
  body_ = new QWidget(this);
  layout()->addWidget(body_);
  // The name from the preview, once there is one, wins over the name the caller passed.
  const QString name = preview_ && preview_->riderName ? *preview_->riderName : riderName_;
  const bool mayRelease = preview_ && preview_->canRelease;
  std::vector<Item> lines;
  const QFont body = QorType::font(14);
  // Three exclusive states: loading, refused and releasable. A failed read matches none of them
  // and leaves just the error line below, while a failed release shows the consequences and the
  // error together.
  if (loading_) {
    lines.push_back(Item(economyParagraph(QStringLiteral("Reading the contract\u2026"), body, &QorColors::textSecondary)));
  } else if (preview_ && !preview_->canRelease) {
    lines.push_back(Item(economyParagraph(preview_->refusal.value_or(QStringLiteral("You cannot release this rider.")),
                                          body, &QorColors::textSecondary, QStringLiteral("release-refusal"))));
  } else if (preview_) {
    const QStringList sentences = releaseConsequences(*preview_);
    for (int i = 0; i < sentences.size(); ++i) {
      lines.push_back(Item(Row{gap(0), economyLine(QStringLiteral("\u2022  "), body, &QorColors::textMuted),
                               grow(economyParagraph(sentences[i], body, &QorColors::textSecondary,
                                                     QStringLiteral("release-line-%1").arg(i)))}));
    }
  }
  if (error_)
    lines.push_back(Item(economyParagraph(*error_, QorType::captionStyle().font, &QorColors::error,
                                          QStringLiteral("release-error"))));
  // "Close" appears when there is nothing to call off, after a refusal or a failed read.
  auto* cancel = economyButton(loading_ || mayRelease ? QStringLiteral("Cancel") : QStringLiteral("Close"),
                               QStringLiteral("release-cancel"), QorButtonKind::text);
  cancel->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  cancel->setEnabled(!releasing_);
  // Closing goes through a guarded pointer, so a click after the layer has gone does nothing.
  QPointer<QorModal> modal(&modal_);
  connect(cancel, &QPushButton::clicked, this, [modal] {
    if (modal) modal->close(QVariant(false));
  });
  QPushButton* confirm = nullptr;
  if (mayRelease) {
    confirm = economyButton(releasing_ ? QStringLiteral("Releasing\u2026") : QStringLiteral("Release"),
                            QStringLiteral("release-confirm"), QorButtonKind::filled, QorButtonTone::danger);
    confirm->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    confirm->setEnabled(!releasing_);
    connect(confirm, &QPushButton::clicked, this,
            [this] { startDetached(runRelease(QPointer<ReleaseDialog>(this))); });
  }
  Column{padding(QorSpace::s24),
         gap(QorSpace::s8),
         economyParagraph(QStringLiteral("Release ") + name + QStringLiteral("?"), QorType::headingStyle().font,
                          &QorColors::textPrimary, QStringLiteral("release-title")),
         Item(std::move(lines)),
         Space{QorSpace::s8},
         new QorDialogActions({cancel, confirm})}
      .into(body_);
  body_->show();
}

QCoro::Task<bool> showReleaseRiderDialog(QWidget* context, RosterManagementApi& api, QString riderId,
                                         QString riderName, QString teamId) {
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  RosterManagementApi* calls = &api;
  QorModal::Builder builder = [calls, riderId, riderName, teamId](QorModal& modal) -> QWidget* {
    return new ReleaseDialog(modal, *calls, teamId, riderId, riderName);
  };
  auto shown = showQorDialog<bool>(context, std::move(builder));
  const auto answer = co_await std::move(shown);
  // A layer closed without an answer counts as not released.
  co_return answer.value_or(false);
}

}  // namespace qor
