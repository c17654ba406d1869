/*
 * Shows how many follow a rider and how many the rider follows, and runs the follow, block and
 * report actions for that rider. The constructor builds the counts and the contact row, then
 * starts the first read; after that, refresh() rewrites the counts and hands the row newly made
 * controls whenever the state changes. Follow and block share one path: the toggle checks that it
 * may run, then a detached coroutine sets acting_, awaits the write through RiderSocialService,
 * reads the facts again and clears acting_. The coroutines hold the bar by QPointer and test it
 * after each wait, since the bar can go meanwhile.
 */
#include "app/features/peloton/v2/rider_social_bar.h"

#include "app/core/errors/error_texts.h"
#include "app/core/moderation/block_rider_dialog.h"
#include "app/core/moderation/report_route.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kIconPersonAdd = 0xe7fe;

QString followFailure(const std::exception_ptr& e) {
  return QStringLiteral("Could not update the follow. ") + friendlyErrorText(e);
}
QString blockFailure(const std::exception_ptr& e) {
  return QStringLiteral("Could not update the block. ") + friendlyErrorText(e);
}
// The flag is the state before the tap: a rider who was followed has just been unfollowed, so true
// picks the first text.
QString followDone(bool unfollowed) {
  return unfollowed ? QStringLiteral("Unfollowed. Their news no longer shows in your Home highlights.")
                    : QStringLiteral("Following. Their results, transfers and milestones will show in your Home "
                                     "highlights.");
}
void logLoadFailure(const std::exception_ptr& e) {
  log("Peloton", QStringLiteral("rider social load failed: ") + friendlyErrorText(e));
}
QString blockName() { return QStringLiteral("this rider"); }

// The write a tap starts (chosen outside the coroutine that awaits it).
QCoro::Task<RiderSocialWrite> followWrite(bool unfollow, const QString& riderId) {
  RiderSocialService& service = RiderSocialService::instance();
  if (unfollow) return service.unfollow(riderId);
  return service.follow(riderId);
}
QCoro::Task<RiderSocialWrite> blockWrite(bool unblock, const QString& riderId) {
  RiderSocialService& service = RiderSocialService::instance();
  if (unblock) return service.unblock(riderId);
  return service.block(riderId);
}

// `number` is an output: it receives the label that refresh() later rewrites. The dash is the text
// countText() gives for a missing count.
QWidget* stat(const QString& label, QLabel*& number, const QString& key, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  number = qorPlainLabel(QStringLiteral("—"), QorTextStyle{QorType::font(18, 800), QorColors::textPrimary(), {}}, key);
  number->setWordWrap(false);
  column->addWidget(number);
  QLabel* caption = qorPlainLabel(label, QorTextStyle{QorType::font(12), QorColors::textMuted(), {}});
  caption->setWordWrap(false);
  column->addWidget(caption);
  return box;
}

// The dialog that says what following does; "Got it" closes it.
QWidget* followExplainer(QorModal& modal) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("follow-explainer"));
  box->setMinimumWidth(320);
  box->setMaximumWidth(440);
  // A plain child QWidget paints no background of its own; auto fill makes it use the Window
  // colour set below.
  box->setAutoFillBackground(true);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Window, QorColors::surface());
  box->setPalette(palette);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(12);
  column->addWidget(qorPlainLabel(QStringLiteral("What Follow does"), QorType::titleStyle(), QStringLiteral("follow-explainer-title")));
  column->addWidget(qorPlainLabel(
      QStringLiteral("Follow a rider to keep up with them: their league results, transfers and milestones show in "
                     "your Home highlights under \"Following\", and they appear under FOLLOWING in the Peloton rider "
                     "list. No notifications are sent; the rider only sees their follower count go up."),
      QorType::bodyStyle(), QStringLiteral("follow-explainer-text")));
  column->addWidget(qorPlainLabel(QStringLiteral("Scouting a rider for your team? Use the Watchlist in My Team; "
                                                 "Follow is just for keeping up with a rider."),
                                  QorType::bodyStyle(QorColors::textMuted())));
  auto* ok = new QPushButton(QStringLiteral("Got it"), box);
  ok->setObjectName(QStringLiteral("follow-explainer-ok"));
  qorSetButtonKind(ok, QorButtonKind::text);
  // The click handler reaches the modal through a QPointer, so a click after the modal has gone
  // does nothing.
  QPointer<QorModal> owner(&modal);
  QObject::connect(ok, &QPushButton::clicked, box, [owner] {
    if (owner) owner->close();
  });
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  actions->addWidget(ok);
  column->addLayout(actions);
  return box;
}

}  // namespace

// loading_ starts out true, so the first controls() already gives a disabled follow button and no
// block action. The count labels must exist before load() starts: it calls refresh() before its
// first wait, and refresh() uses them without a null check.
RiderSocialBar::RiderSocialBar(QString riderId, RowBuilder rowBuilder, QWidget* parent)
    : QWidget(parent), riderId_(std::move(riderId)), rowBuilder_(std::move(rowBuilder)) {
  setObjectName(QStringLiteral("rider-social-bar"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  auto* counts = new QHBoxLayout;
  counts->setContentsMargins(0, 0, 0, 0);
  counts->setSpacing(24);
  counts->addWidget(stat(QStringLiteral("Followers"), followers_, QStringLiteral("rider-social-followers"), this));
  counts->addWidget(stat(QStringLiteral("Following"), following_, QStringLiteral("rider-social-following"), this));
  counts->addStretch(1);
  layout_->addLayout(counts);
  if (rowBuilder_) {
    row_ = rowBuilder_(controls());
    if (row_) layout_->addWidget(row_);
  }
  // The service's busy state counts in busy(), so a write for this rider started elsewhere also
  // has to redraw the controls. The signal carries a rider id, and other riders' ids are ignored.
  connect(&RiderSocialService::instance(), &RiderSocialService::busyChanged, this, [this](const QString& id) {
    if (id == riderId_) refresh();
  });
  startDetached(load(QPointer<RiderSocialBar>(this)));
}

RiderSocialBar::~RiderSocialBar() = default;

bool RiderSocialBar::busy() const {
  return loading_ || acting_ || RiderSocialService::instance().isBusy(riderId_);
}

// False for a signed-out viewer, so callers that need a signed-in viewer test viewerId() as well.
bool RiderSocialBar::isSelf() const {
  const std::optional<QString> viewer = RiderSocialService::viewerId();
  return viewer && *viewer == riderId_;
}

QString RiderSocialBar::countText(const std::optional<qint64>& count) {
  return count ? QString::number(*count) : QStringLiteral("—");
}

// Replaces facts_ with what the service answers. A failed read is logged and leaves the earlier
// facts standing, so counts already shown stay.
QCoro::Task<> RiderSocialBar::load(QPointer<RiderSocialBar> self) {
  if (!self) co_return;
  const quint64 generation = ++self->loadGeneration_;
  self->loading_ = true;
  self->refresh();
  // Copied out of the bar, so that the argument stays valid if the bar goes during the wait.
  const QString riderId = self->riderId_;
  Settled<RiderSocialFacts> answer = co_await settle(RiderSocialService::instance().load(riderId));
  // Only the newest read may write. If reads 1 and 2 overlap, the answer to 1 finds
  // loadGeneration_ at 2 and returns, leaving both facts_ and loading_ to read 2.
  if (!self || generation != self->loadGeneration_) co_return;
  if (answer.failure) {
    logLoadFailure(answer.failure);
  } else {
    self->facts_ = *answer.value;
  }
  self->loading_ = false;
  self->refresh();
}

void RiderSocialBar::toggleFollow() {
  if (busy() || !RiderSocialService::viewerId() || isSelf()) return;
  // The state before the tap goes along as an argument, because the reload in runFollow() changes
  // facts_ before the closing message is chosen.
  startDetached(runFollow(QPointer<RiderSocialBar>(this), riderId_, facts_.isFollowing));
}

QCoro::Task<> RiderSocialBar::runFollow(QPointer<RiderSocialBar> self, QString riderId, bool wasFollowing) {
  // A QCoro task runs at once up to its first suspension, so when the tap came from the follow
  // button, acting_ is set and the row gets new controls while that button's clicked signal is
  // still being delivered.
  self->acting_ = true;
  self->refresh();
  QCoro::Task<Settled<RiderSocialWrite>> write = settle(followWrite(wasFollowing, riderId));
  Settled<RiderSocialWrite> written = co_await std::move(write);
  if (!self) co_return;
  if (written.failure) {
    self->acting_ = false;
    self->refresh();
    showSnackBar(self, followFailure(written.failure));
    co_return;
  }
  // Any answer other than `written` ends the flow without a reload or a message.
  if (*written.value != RiderSocialWrite::written) {
    self->acting_ = false;
    self->refresh();
    co_return;
  }
  // acting_ stays set during the reload, so busy() holds without a gap and the button is not
  // enabled while it still shows the old state.
  co_await load(self);
  if (!self) co_return;
  self->acting_ = false;
  self->refresh();
  showSnackBar(self, followDone(wasFollowing));
}

void RiderSocialBar::toggleBlock() {
  if (busy() || !RiderSocialService::viewerId() || isSelf()) return;
  startDetached(runBlock(QPointer<RiderSocialBar>(this), riderId_, facts_.isBlocked));
}

// Same course as runFollow(), with a question first when blocking and no message on success.
QCoro::Task<> RiderSocialBar::runBlock(QPointer<RiderSocialBar> self, QString riderId, bool wasBlocked) {
  // Set before the dialog opens, so that a second tap while the question is up fails the busy()
  // test in toggleBlock().
  self->acting_ = true;
  self->refresh();
  // Unblocking goes ahead without a question.
  if (!wasBlocked) {
    const bool confirmed = co_await BlockRiderDialog::ask(self, blockName());
    if (!self) co_return;
    if (!confirmed) {
      self->acting_ = false;
      self->refresh();
      co_return;
    }
  }
  QCoro::Task<Settled<RiderSocialWrite>> write = settle(blockWrite(wasBlocked, riderId));
  Settled<RiderSocialWrite> written = co_await std::move(write);
  if (!self) co_return;
  if (written.failure) {
    self->acting_ = false;
    self->refresh();
    showSnackBar(self, blockFailure(written.failure));
    co_return;
  }
  if (*written.value == RiderSocialWrite::written) co_await load(self);
  // Covers the wait in load() above; after a write that was not carried out it changes nothing.
  if (!self) co_return;
  self->acting_ = false;
  self->refresh();
}

void RiderSocialBar::explainFollow() {
  startDetached(showQorDialog(this, [](QorModal& modal) { return followExplainer(modal); }));
}

void RiderSocialBar::report() {
  const QString route = reportRoute(riderId_, ReportKind::rider);
  // Without a router above the bar the tap has no effect.
  if (routing::Router* router = routing::Router::of(this)) startDetached(router->push(route));
}

// Makes a new follow button and explainer on each call, with no parent; whoever calls it must pass
// them to a row that takes them over. An action left empty in the result is one the row cannot
// offer.
RiderSocialControls RiderSocialBar::controls() {
  RiderSocialControls out;
  out.isBlocked = facts_.isBlocked;
  const bool self = isSelf();
  const bool signedIn = RiderSocialService::viewerId().has_value();
  // Reporting needs neither a signed-in viewer nor an idle bar. The row stores these callbacks,
  // hence the guards.
  if (!self)
    out.onReport = [guard = QPointer<RiderSocialBar>(this)] {
      if (guard) guard->report();
    };
  if (!self && signedIn && !busy())
    out.onToggleBlock = [guard = QPointer<RiderSocialBar>(this)] {
      if (guard) guard->toggleBlock();
    };
  // A blocked pair gets no follow button but keeps onToggleBlock from above, which is the way to
  // unblock.
  if (self || !signedIn || facts_.isBlocked) return out;

  const bool followingNow = facts_.isFollowing;
  const QColor tone = followingNow ? QorColors::success() : QorColors::primary();
  auto* follow = new QPushButton(followingNow ? QStringLiteral("Following") : QStringLiteral("Follow"));
  follow->setObjectName(QStringLiteral("rider-follow-btn"));
  qorSetButtonKind(follow, QorButtonKind::outlined);
  qorSetButtonTone(follow, followingNow ? QorButtonTone::success : QorButtonTone::accent);
  follow->setFont(QorType::font(12, 700));
  setMaterialButtonIcon(follow, followingNow ? materialicon::check : kIconPersonAdd, 16, tone);
  follow->setEnabled(!busy());
  connect(follow, &QPushButton::clicked, this, &RiderSocialBar::toggleFollow);
  out.followControls.append(follow);
  out.followControls.append(TapTarget::icon(
      materialicon::infoOutline,
      [guard = QPointer<RiderSocialBar>(this)] {
        if (guard) guard->explainFollow();
      },
      QStringLiteral("What does Follow do?"), std::nullopt, QStringLiteral("rider-follow-info"), 18));
  return out;
}

void RiderSocialBar::refresh() {
  followers_->setText(countText(facts_.followers));
  following_->setText(countText(facts_.following));
  // controls() is called only when there is a row to own the widgets it makes.
  if (row_) row_->setSocial(controls());
}

}  // namespace qor
