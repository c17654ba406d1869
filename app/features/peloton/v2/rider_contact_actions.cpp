/*
 * Builds the row of buttons for contacting or comparing a rider and runs what they start. The row
 * is thrown away and laid out again by rebuild() whenever something it depends on changes: the
 * social controls, the owned club, the league flag, the busy flag or the width class. The rules
 * for who sees which button are free functions without widget state, so rebuild() only asks them
 * and places the result. Network work runs in detached coroutines that hold the row through a
 * QPointer and check it after each wait, since the sheet can close meanwhile.
 */
#include "app/features/peloton/v2/rider_contact_actions.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/mail_dm/mail_dm_api.h"
#include "app/features/peloton/v2/peloton_person_menu.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/flow_layout.h"

#include <QPushButton>

#include <algorithm>
#include <QResizeEvent>
#include <QUrl>

namespace qor {

namespace {

constexpr char16_t kIconMail = 0xe0be;
constexpr char16_t kIconHandshake = 0xf06e;
constexpr char16_t kIconColumns = 0xe8ec;
constexpr char16_t kIconMoreVert = 0xe5d4;
constexpr int kWideWindow = 480;

// Returns a reference to the one shared builder, so the setter and rebuild() work on the same
// object. It starts empty, which rebuild() tests before calling it.
RiderSignOnBuilder& signOnBuilder() {
  static RiderSignOnBuilder builder;
  return builder;
}

// The button comes back without a parent; the caller must give it one before placing it in the
// flow.
QPushButton* actionButton(const QString& text, const QString& key, char16_t icon, QorButtonKind kind) {
  auto* button = new QPushButton(text);
  button->setObjectName(key);
  qorSetButtonKind(button, kind);
  button->setMinimumSize(44, 44);
  setMaterialButtonIcon(button, icon, 18, kind == QorButtonKind::filled ? QorColors::onPrimary() : QorColors::primary());
  return button;
}

// The id is percent-encoded so that its characters cannot end or split the query: "a&b" becomes
// "thread=a%26b".
QString threadRoute(const QString& conversation) {
  return QStringLiteral("/mail?thread=") + QString::fromUtf8(QUrl::toPercentEncoding(conversation));
}

QString conversationFailure(const QString& shortName) {
  return QStringLiteral("Could not open a conversation with ") + shortName + u'.';
}

}  // namespace

// Rows already on screen pick up a new builder at their next rebuild; an empty one takes the
// action away.
void setRiderSignOnBuilder(RiderSignOnBuilder builder) { signOnBuilder() = std::move(builder); }

RiderSheetActions riderSheetActions(const std::optional<QString>& viewerId, bool outsideLeague,
                                    const std::optional<QString>& ownedClubId, const QString& riderId,
                                    const std::optional<QString>& riderTeamId) {
  RiderSheetActions out;
  const bool other = viewerId && !viewerId->isEmpty() && *viewerId != riderId;
  out.message = other;
  // Both teams are optionals, so a rider without a team differs from any owned club and can get an
  // offer. With owned club "A", a rider of "A" gives false, while a rider of "B" or of none gives
  // true.
  out.offer = other && ownedClubId && !ownedClubId->isEmpty() && riderTeamId != ownedClubId && !outsideLeague;
  return out;
}

bool riderSignOnMayInvite(const std::optional<TeamContext>& context) {
  if (!context) return false;
  const std::optional<QString> team = context->ownTeamId();
  if (!team || team->isEmpty() || context->viewAsTeamId) return false;
  if (context->capabilitiesLoaded) return context->capabilitiesFor(team).contains(QStringLiteral("roster.invite"));
  return true;
}

// The arguments are taken by value because the coroutine still needs them after the caller's own
// copies may be gone.
QCoro::Task<std::optional<QString>> staffDmRoute(std::optional<QString> viewerId, OpenConversation openOrCreate,
                                                 std::optional<QString> riderId) {
  if (!riderId || riderId->isEmpty() || riderId == viewerId || !openOrCreate) co_return std::nullopt;
  const QString conversation = co_await openOrCreate(*riderId);
  co_return threadRoute(conversation);
}

RiderContactActions::RiderContactActions(RiderContactInputs inputs, RiderSocialControls social, QWidget* parent)
    : RiderSocialRow(parent), inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("rider-contact-actions"));
  auto* flow = new ui::FlowLayout(this);
  flow->setSpacings(8, 8);
  flow->setContentsMargins(0, 8, 0, 0);
  flow_ = flow;
  // flow_ must be set by now, because setSocial() ends in rebuild(), which empties and fills that
  // layout.
  setSocial(std::move(social));
  startDetached(loadOwnedClub(QPointer<RiderContactActions>(this)));
}

RiderContactActions::~RiderContactActions() = default;

// Static, with a guarded pointer, because the row may be deleted during the wait. A failure or a
// viewer without a club leaves ownedClubId_ unset, so no offer button appears.
QCoro::Task<> RiderContactActions::loadOwnedClub(QPointer<RiderContactActions> self) {
  Settled<std::optional<QString>> answer = co_await settle(TransferService::instance().ownedClubId());
  if (!self || answer.failure || !answer.value || !*answer.value) co_return;
  self->ownedClubId_ = **answer.value;
  self->rebuild();
}

// The previous follow controls are scheduled for deletion here, so the new list must not contain
// any of them. follow_ is refilled before rebuild(), which uses it to tell which widgets to keep.
void RiderContactActions::setSocial(RiderSocialControls controls) {
  for (const QPointer<QWidget>& old : std::as_const(follow_))
    if (old) {
      old->hide();
      old->deleteLater();
    }
  follow_.clear();
  for (QWidget* control : std::as_const(controls.followControls)) {
    control->setParent(this);
    follow_.append(control);
  }
  // Ownership has passed to this row; clearing the list keeps raw pointers that could dangle out
  // of social_.
  controls.followControls.clear();
  social_ = std::move(controls);
  rebuild();
}

void RiderContactActions::markOutsideLeague() {
  if (outsideLeague_) return;
  // Set before rebuild(), which runs the sign-on builder again with a callback leading back here;
  // a repeated report then stops at the check above.
  outsideLeague_ = true;
  rebuild();
}

void RiderContactActions::resizeEvent(QResizeEvent* event) {
  RiderSocialRow::resizeEvent(event);
  // Rebuilds only when the window crosses the limit: 500 to 470 does, 470 to 460 does not.
  if ((window()->width() >= kWideWindow) != wide_) rebuild();
}

void RiderContactActions::rebuild() {
  while (QLayoutItem* item = flow_->takeAt(0)) {
    QWidget* w = item->widget();
    // The follow controls stay until the bar hands over new ones.
    const bool kept = w && std::any_of(follow_.cbegin(), follow_.cend(),
                                       [w](const QPointer<QWidget>& f) { return f.data() == w; });
    if (w && !kept) {
      w->hide();
      // Deletion is deferred because a click on one of these buttons can be what led here, as with
      // message(), and the sender must survive its own signal.
      w->deleteLater();
    }
    // takeAt() hands over the layout item; deleting it leaves the widget alone.
    delete item;
  }
  const std::optional<QString> viewer = SupabaseService::currentUserId();
  const RiderSheetActions allowed =
      riderSheetActions(viewer, outsideLeague_, ownedClubId_, inputs_.riderId, inputs_.teamId);
  for (const QPointer<QWidget>& control : std::as_const(follow_))
    if (control) flow_->addWidget(control);

  if (allowed.message) {
    QPushButton* message = actionButton(QStringLiteral("Message"), QStringLiteral("rider-sheet-message"), kIconMail,
                                        QorButtonKind::outlined);
    // Each rebuild makes a new button, so the disabled state has to be read from busy_ again.
    message->setEnabled(!busy_);
    connect(message, &QPushButton::clicked, this, &RiderContactActions::message);
    message->setParent(this);
    flow_->addWidget(message);
  }
  if (allowed.offer) {
    QPushButton* offer = actionButton(QStringLiteral("Make offer"), QStringLiteral("rider-sheet-make-offer"),
                                      kIconHandshake, QorButtonKind::filled);
    connect(offer, &QPushButton::clicked, this, &RiderContactActions::offer);
    offer->setParent(this);
    flow_->addWidget(offer);
  }
  if (signOnBuilder() && riderSignOnMayInvite(TeamContextService::instance().contextNotifier().value())) {
    RiderSignOnArgs args{inputs_.riderId,
                         formatRiderName(inputs_.riderName),
                         inputs_.avatarUrl,
                         inputs_.teamId,
                         inputs_.teamName,
                         [guard = QPointer<RiderContactActions>(this)] {
                           // The callback may be called after the row has gone, hence the guard.
                           if (guard) guard->markOutsideLeague();
                         }};
    if (QWidget* signOn = signOnBuilder()(args)) {
      signOn->setParent(this);
      flow_->addWidget(signOn);
    }
  }
  // Records the width class this layout is built for, which resizeEvent() compares against.
  wide_ = window()->width() >= kWideWindow;
  QWidget* compare = nullptr;
  if (wide_) {
    QPushButton* button =
        actionButton(inputs_.inCompare ? QStringLiteral("In compare") : QStringLiteral("Compare"),
                     QStringLiteral("rider-sheet-compare"), inputs_.inCompare ? materialicon::checkCircle : kIconColumns,
                     QorButtonKind::outlined);
    connect(button, &QPushButton::clicked, this, [this] {
      if (inputs_.onToggleCompare) inputs_.onToggleCompare();
    });
    compare = button;
  } else {
    compare = TapTarget::icon(
        inputs_.inCompare ? materialicon::checkCircle : kIconColumns,
        [this] {
          if (inputs_.onToggleCompare) inputs_.onToggleCompare();
        },
        inputs_.inCompare ? QStringLiteral("In compare (tap to remove)") : QStringLiteral("Compare"),
        inputs_.inCompare ? QorColors::primary() : QorColors::textSecondary(), QStringLiteral("rider-sheet-compare"));
  }
  compare->setParent(this);
  flow_->addWidget(compare);
  QWidget* more = TapTarget::icon(kIconMoreVert, [this] { openMenu(); }, QStringLiteral("More"), std::nullopt,
                                  QStringLiteral("rider-sheet-more"));
  more->setParent(this);
  flow_->addWidget(more);
  // setParent() hides a widget, and children added to a parent already on screen stay hidden until
  // shown.
  for (int i = 0; i < flow_->count(); ++i)
    if (QWidget* w = flow_->itemAt(i)->widget()) w->show();
  updateGeometry();
}

void RiderContactActions::closeSheet() {
  if (QorModal* sheet = QorModal::of(this)) sheet->close();
}

void RiderContactActions::message() {
  if (busy_) return;
  // Blocks a second request while one is running; the rebuild shows it as a disabled button, and
  // runMessage() clears it.
  busy_ = true;
  rebuild();
  startDetached(runMessage(QPointer<RiderContactActions>(this), SupabaseService::currentUserId(), inputs_.riderId,
                           formatRiderName(inputs_.riderName)));
}

QCoro::Task<> RiderContactActions::runMessage(QPointer<RiderContactActions> self, std::optional<QString> viewer,
                                              QString riderId, QString shortName) {
  // Taken before the sheet closes: the router of the window and a page for
  // the snack bar outlive it.
  QPointer<routing::Router> router(routing::Router::of(self));
  QPointer<QWidget> page(self->window());
  OpenConversation open = [](QString id) { return DmService::instance().openOrCreate(std::move(id)); };
  Settled<std::optional<QString>> route = co_await settle(staffDmRoute(viewer, std::move(open), riderId));
  if (route.failure) {
    // The message appears at the row if it still exists, otherwise at the window; with both gone
    // it is dropped.
    if (page) showSnackBar(self ? static_cast<QWidget*>(self) : page.data(), conversationFailure(shortName));
  } else if (*route.value) {
    if (self) self->closeSheet();
    if (router) router->go(**route.value);
  }
  // Closing the sheet may have deleted the row, so it is checked again before its state is
  // touched.
  if (!self) co_return;
  self->busy_ = false;
  self->rebuild();
}

void RiderContactActions::offer() {
  MakeOfferSheet::Rider rider{inputs_.riderId, inputs_.riderName, inputs_.specialty,
                              inputs_.teamName, inputs_.avatarUrl, inputs_.zrs};
  startDetached(MakeOfferSheet::show(this, std::move(rider)));
}

void RiderContactActions::openMenu() {
  // A missing avatar or team name is passed as an empty string.
  PersonRef person{inputs_.riderId, inputs_.riderName, inputs_.avatarUrl.value_or(QString()),
                   inputs_.teamName.value_or(QString()), {}};
  PersonMenuActions actions;
  actions.onCompare = inputs_.onToggleCompare;
  actions.onReport = social_.onReport;
  actions.onBlock = social_.onToggleBlock;
  actions.blocked = social_.isBlocked;
  openPersonMenu(this, person, actions, true);
}

}  // namespace qor
