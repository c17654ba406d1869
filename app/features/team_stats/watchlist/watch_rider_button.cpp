/*
 * A self-painted toggle button whose watched state may start out unknown. While it is unknown the
 * button is disabled and check() asks the service; a tap then runs toggle(), which changes the
 * shown state only after the service has answered. Both requests run detached, holding the button
 * weakly together with the generation they began in, so answers for a deleted button or a former
 * rider are dropped. refresh() has to follow changes of watched_ and busy_, since it derives the
 * enabled state, texts and size from them.
 */
#include "app/features/team_stats/watchlist/watch_rider_button.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/team_stats/watchlist/watch_texts.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {

constexpr char16_t kBookmarkAdd = 0xe598;    // bookmark_add
constexpr char16_t kBookmarkAdded = 0xe599;  // bookmark_added
constexpr int kTarget = 44;
constexpr int kFullIcon = 16;

// Shared by sizeHint() and paintEvent(), so that the measured label width fits the drawn text.
QFont fullFont() {
  return QorType::font(14, 600);
}

}  // namespace

// watched_ reads args_ because the parameter has been moved from by then; this needs args_ to be
// declared before watched_.
WatchRiderButton::WatchRiderButton(WatchRiderButtonArgs args, QWidget* parent)
    : QAbstractButton(parent), args_(std::move(args)), watched_(args_.watched) {
  setObjectName(QStringLiteral("watch-rider-") + args_.riderId);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(this, &QAbstractButton::clicked, this, [this] { tapped(); });
  refresh();
  if (!watched_) check();
}

void WatchRiderButton::setInputs(WatchRiderButtonArgs args) {
  const bool other = args.riderId != args_.riderId || args.teamId != args_.teamId;
  const std::optional<bool> previous = args_.watched;
  args_ = std::move(args);
  setObjectName(QStringLiteral("watch-rider-") + args_.riderId);
  if (other) {
    // Another rider's button: nothing of the last one's state or answers carries over.
    ++generation_;
    // Reset by hand, since the dropped requests return before clearing these flags. A checking_
    // left set would also make check() below return at once.
    busy_ = false;
    checking_ = false;
    watched_ = args_.watched;
    refresh();
    if (!watched_) check();
    return;
  }
  // A given state counts only when it differs from the last given one. If the owner gave false,
  // the user switched to true and the owner passes false again, the button stays at true. During a
  // toggle the toggle's own result decides.
  if (args_.watched && args_.watched != previous && !busy_) {
    watched_ = args_.watched;
    refresh();
  }
}

WatchRiderButton::Look WatchRiderButton::look() const {
  // An unknown state looks like not watched; only the disabled dimming sets it apart.
  return watched_.value_or(false) ? Look::watched : Look::notWatched;
}

QString WatchRiderButton::toolTipText() const {
  return look() == Look::watched ? QStringLiteral("Watching — tap to remove from your watchlist")
                                 : QStringLiteral("Watch: add to your watchlist");
}

QString WatchRiderButton::label() const {
  return look() == Look::watched ? QStringLiteral("Watching") : QStringLiteral("Watch");
}

void WatchRiderButton::refresh() {
  // Held while the state is unknown and while a toggle runs.
  setEnabled(watched_.has_value() && !busy_);
  setPlainToolTip(this, toolTipText());
  // The compact form draws no text, so its accessible name is the full tool tip.
  setAccessibleName(args_.compact ? toolTipText() : label());
  // The full form changes its width between "Watch" and "Watching", so the layout has to ask for
  // the size again.
  updateGeometry();
  update();
}

void WatchRiderButton::tapped() {
  if (busy_ || !watched_) return;
  toggle();
}

void WatchRiderButton::check() {
  if (checking_) return;
  checking_ = true;
  refresh();
  startDetached(runCheck(QPointer<WatchRiderButton>(this), generation_, args_.riderId, args_.teamId));
}

// The ids are copies, because setInputs() may replace args_ during the wait.
QCoro::Task<> WatchRiderButton::runCheck(QPointer<WatchRiderButton> self, int generation, QString riderId,
                                         QString teamId) {
  const Settled<bool> answer =
      co_await settle(watchlistServiceProvider().isWatched(std::move(riderId), std::move(teamId)));
  if (!self || self->generation_ != generation) co_return;
  self->checking_ = false;
  // Any failure counts as not watched.
  self->watched_ = answer.value.value_or(false);
  self->refresh();
  Q_EMIT self->settled();
}

void WatchRiderButton::toggle() {
  if (busy_ || !watched_) return;
  // Set before the request starts: it blocks a second tap until the answer is in.
  busy_ = true;
  refresh();
  startDetached(runToggle(QPointer<WatchRiderButton>(this), generation_, *watched_, args_.riderId, args_.teamId,
                          args_.riderName));
}

QCoro::Task<> WatchRiderButton::runToggle(QPointer<WatchRiderButton> self, int generation, bool wasWatched,
                                          QString riderId, QString teamId, QString riderName) {
  // The page for the message, taken before the wait: the button may go meanwhile.
  QPointer<QWidget> page(self ? self->window() : nullptr);
  Settled<void> done;
  if (wasWatched)
    done = co_await settle(watchlistServiceProvider().remove(std::move(teamId), std::move(riderId)));
  else
    done = co_await settle(watchlistServiceProvider().add(std::move(riderId), std::move(teamId)));
  // If the button is gone or shows another rider, the callback and the message are skipped, but
  // the service's change stands.
  if (!self || self->generation_ != generation) co_return;
  self->busy_ = false;
  // watched_ is untouched here, so the button returns to its former state and can be tapped again.
  // The owner is not called.
  if (done.failure) {
    self->refresh();
    if (page) showSnackBar(page, watchToggleErrorMessage(done.failure));
    Q_EMIT self->settled();
    co_return;
  }
  self->watched_ = !wasWatched;
  self->refresh();
  // A copy: the owner may rebuild its list, and this button with it, from the callback.
  const std::function<void(bool)> onChange = self->args_.onChange;
  if (onChange) onChange(!wasWatched);
  // Uses only page and the copied name, as the callback may have deleted the button; the signal
  // below tests self for the same reason.
  if (page) showSnackBar(page, watchToggleMessage(riderName, !wasWatched));
  if (self) Q_EMIT self->settled();
}

QSize WatchRiderButton::sizeHint() const {
  if (args_.compact) return {kTarget, kTarget};
  const QFontMetrics fm(fullFont());
  // The same gaps as in paintEvent(), plus s16 at the right end; change both together or the label
  // gets cut off.
  return {QorSpace::s12 + kFullIcon + QorSpace::s6 + fm.horizontalAdvance(label()) + QorSpace::s16, kTarget};
}

void WatchRiderButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void WatchRiderButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void WatchRiderButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const Look l = look();
  QColor ink = l == Look::watched ? QorColors::accent()
               : args_.compact      ? QorColors::textSecondary()
                                    : QorColors::textPrimary();
  if (!isEnabled()) ink.setAlphaF(0.45);
  const char16_t icon = l == Look::watched ? kBookmarkAdded : kBookmarkAdd;
  // Half a pixel in, so that a 1 px pen covers whole pixels and stays inside the widget: at height
  // 44 the box runs from 0.5 to 43.5.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (hovered_ && isEnabled()) {
    QColor tint = QorColors::accent();
    tint.setAlphaF(0.07);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(box, QorRadius::md, QorRadius::md);
  }
  if (hasFocus()) {
    p.setPen(QPen(QorColors::accent(), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(1, 1, -1, -1), QorRadius::md, QorRadius::md);
  }
  if (args_.compact) {
    drawMaterialIcon(p, QRectF(rect()), icon, 22, ink);
    return;
  }
  QColor border = l == Look::watched ? QorColors::accent() : QorColors::border();
  if (!isEnabled()) border.setAlphaF(0.45);
  p.setPen(QPen(border, 1));
  p.setBrush(Qt::NoBrush);
  // The outline is lower than the clickable area: at height 44 it runs from 4.5 to 39.5.
  p.drawRoundedRect(box.adjusted(0, 4, 0, -4), QorRadius::md, QorRadius::md);
  const QRectF iconBox(QorSpace::s12, (height() - kFullIcon) / 2.0, kFullIcon, kFullIcon);
  drawMaterialIcon(p, iconBox, icon, kFullIcon, ink);
  p.setFont(fullFont());
  p.setPen(ink);
  // QRectF's right() is exactly left plus width, without the off-by-one of QRect, so the text
  // starts s6 after the icon.
  const QRectF textBox(iconBox.right() + QorSpace::s6, 0, width() - iconBox.right() - QorSpace::s6, height());
  p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, label());
}

// The button is made without a parent, so the caller must give it one or delete it.
QWidget* makeWatchRiderButton(const WatchRiderButtonArgs& args) {
  return new WatchRiderButton(args);
}

}  // namespace qor
