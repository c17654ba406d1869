/*
 * Shows a rider's public listing choice as a switch and saves changes to it. Reading and saving
 * follow the same path: update state_, rebuild, take a ticket, then run a detached coroutine that
 * writes the answer into state_ and rebuilds again. Both take tickets from the same counter, so a
 * reload also overrides a save that is still running. The child widgets are rebuilt from state_
 * and hold no state of their own that must survive.
 */
#include "app/features/team_share/views/public_listing_switch.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_switch.h"
#include "app/features/team_share/services/team_share_service.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace qor {

PublicListingSwitch::PublicListingSwitch(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("privacy-public-listing-box"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  // Texts take their colours when built: a new palette builds them again.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  if (SupabaseService::isInitialized()) {
    userId_ = SupabaseService::currentUserId();
    // The choice is the signed-in rider's: another user's read starts afresh.
    SupabaseService::authStateChanges(this, [this](backend::AuthChange) {
      // Auth events that leave the user id unchanged stop here, so they neither blank the switch
      // nor drop a save in progress.
      const std::optional<QString> now = SupabaseService::currentUserId();
      if (now == userId_) return;
      userId_ = now;
      reload();
    });
  }
  reload();
}

void PublicListingSwitch::reload() {
  // Clearing the whole state also clears busy. A save overtaken by this reload returns early and
  // would never clear it itself.
  state_ = {};
  rebuild();
  startDetached(loadInto(QPointer<PublicListingSwitch>(this), tickets_.take()));
}

// Static, with a QPointer instead of this, because the widget can be destroyed while the service
// call is pending. Nothing may touch self before the check after the await.
QCoro::Task<> PublicListingSwitch::loadInto(QPointer<PublicListingSwitch> self, LoadTicket ticket) {
  Settled<MyPublicListing> read = co_await settle(TeamShareService::instance().myListing());
  if (!self || !ticket.isNewest()) co_return;
  if (read.failure) {
    log(u"TeamShare", u"could not read the public listing: " + errorText(read.failure));
    self->state_.failed = true;
  } else {
    self->state_.listing = read.value;
  }
  self->rebuild();
}

void PublicListingSwitch::set(bool on) {
  // Does nothing before the first successful read, after a failed one, or while another change is
  // being saved, so two saves for the same user never overlap.
  if (!state_.listing || state_.busy) return;
  state_.busy = true;
  state_.error.reset();
  // Runs after busy is set, so the new switch is built disabled, and any old error text goes away.
  rebuild();
  startDetached(saveInto(QPointer<PublicListingSwitch>(this), tickets_.take(), on));
}

QCoro::Task<> PublicListingSwitch::saveInto(QPointer<PublicListingSwitch> self, LoadTicket ticket, bool on) {
  Settled<MyPublicListing> saved = co_await settle(TeamShareService::instance().setMyListing(on));
  if (!self || !ticket.isNewest()) co_return;
  if (saved.failure)
    self->state_.error = friendlyErrorText(saved.failure);
  else
    self->state_.listing = saved.value;
  // Cleared on success and failure alike. On failure the listing still holds the stored choice,
  // which the rebuild then shows beside the error.
  self->state_.busy = false;
  self->rebuild();
}

QString PublicListingSwitch::subtitle() const {
  QString text = QStringLiteral("Only your display name and country, only while your team has a public page.");
  if (state_.listing && state_.listing->on && !state_.listing->teamLists)
    text += QStringLiteral(" Your team does not list names at the moment.");
  return text;
}

void PublicListingSwitch::rebuild() {
  using namespace ui;
  // Deletion is deferred because a rebuild can start in the click handler of the switch inside
  // this body. Deleting it directly would destroy the sender while its signal is still being
  // delivered.
  if (body_) {
    body_->hide();
    body_->deleteLater();
    body_ = nullptr;
  }
  if (state_.failed) return;
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("privacy-public-listing"));
  auto* text = new QWidget;
  auto* column = new QVBoxLayout(text);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s2);
  column->addWidget(qorFlowLabel(QStringLiteral("List my name on my team's public page"),
                                 QorType::bodyStyle(QorColors::textPrimary()),
                                 QStringLiteral("privacy-public-listing-title")));
  column->addWidget(qorFlowLabel(subtitle(), QorTextStyle{QorType::font(14), QorColors::textMuted(), std::nullopt},
                                 QStringLiteral("privacy-public-listing-subtitle")));
  auto* toggle = new QorSwitch;
  toggle->setObjectName(QStringLiteral("privacy-public-listing-switch"));
  toggle->setCheckable(true);
  toggle->setChecked(state_.listing && state_.listing->on);
  toggle->setEnabled(state_.listing.has_value() && !state_.busy);
  toggle->setAccessibleName(QStringLiteral("List my name on my team's public page"));
  // A click has already flipped the checkable button, so it is flipped back before set() runs.
  // setChecked does not emit clicked, so this handler is not entered again.
  connect(toggle, &QAbstractButton::clicked, this, [this, toggle](bool on) {
    // The switch shows the stored choice until the answer brings the new one.
    toggle->setChecked(!on);
    set(on);
  });
  Row{gap(QorSpace::s12), grow(text), align(toggle, Qt::AlignVCenter)}.into(row);
  body_ = new QWidget;
  // The error label's arguments are evaluated even without an error, hence value_or with an empty
  // string.
  Column{padding(20, 0, 20, 0), gap(QorSpace::s4),
         row,
         when(state_.error.has_value(),
              qorFlowLabel(state_.error.value_or(QString()),
                           QorTextStyle{QorType::font(14), QorColors::error(), std::nullopt},
                           QStringLiteral("privacy-public-listing-error")))}
      .into(body_);
  layout_->addWidget(body_);
}

}  // namespace qor
