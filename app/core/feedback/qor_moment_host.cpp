/*
 * Shows what the moment ledger holds above the app's own content, with a big moment, a toast and a
 * sound invite on separate layers. Ledger notifications lead to onCurrentChanged() and
 * onToastChanged(), which compare the request with the view on show and hand a replacement to a
 * layer switcher when they differ. Closing goes the other way: a view's callback dismisses its
 * request in the ledger, and the host reacts to the change reported there.
 */
#include "app/core/feedback/qor_moment_host.h"

#include "app/core/feedback/moment_hero_views.h"
#include "app/core/feedback/moment_layer_switcher.h"
#include "app/core/feedback/qor_big_moment.h"
#include "app/core/feedback/qor_moment_toast.h"
#include "app/core/feedback/sound_invite_layer.h"
#include "app/core/moments/moment_ledger.h"
#include "lib/routing/back_dispatcher.h"
#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/motion/motion.h"

#include <QVBoxLayout>

#include <algorithm>

using namespace std::chrono_literals;

namespace qor {

namespace {

// Above the shell's own Back rule, which may be added after the host's.
constexpr int kBackPriority = 100;
constexpr int kToastTop = 8;
constexpr int kToastSide = 8;

// A hidden, empty box that stands for a layer with nothing in it.
void markEmpty(QPointer<QWidget>& marker, QWidget* host, const QString& name, bool empty) {
  if (!empty) {
    // Deleting the widget also clears the QPointer, so a new marker can be made when the layer
    // empties again.
    delete marker.data();
    return;
  }
  if (marker) return;
  marker = new QWidget(host);
  marker->setObjectName(name);
  marker->hide();
}

// A view that is on its way out (its timer, a late click) must not close
// the one that replaced it: each closes only what it shows.
bool dismissIfCurrent(const QString& onceKey) {
  MomentLedger& ledger = MomentLedger::instance();
  if (!ledger.current() || ledger.current()->onceKey != onceKey) return false;
  ledger.dismissCurrent();
  // The result tells a task callback whether it may still navigate.
  return true;
}

bool dismissToastIfCurrent(const QString& key) {
  MomentLedger& ledger = MomentLedger::instance();
  if (!ledger.toast().value() || ledger.toast().value()->key != key) return false;
  ledger.dismissToast();
  return true;
}

}  // namespace

MomentFrame qorMomentPopupTransition(double t, bool entering) {
  const double a = std::clamp(t, 0.0, 1.0);
  const double v = entering ? CubicBezier::emphasizedDecelerate()(a) : CubicBezier::emphasizedAccelerate()(a);
  // Opacity follows a without easing, while the other two values follow v: at v 0.5 they are 0.96
  // and 12, and at v 1 they settle at 1 and 0.
  return {a, 0.92 + 0.08 * v, (1.0 - v) * 24.0};
}

QorMomentHost::QorMomentHost(QWidget* child, Navigate navigate, routing::BackDispatcher* back, QWidget* parent)
    : QWidget(parent), navigate_(std::move(navigate)), back_(back), layout_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("moment-host"));
  installMomentHeroViews();
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  moments_ = new MomentLayerSwitcher(this, qorMomentPopupTransition, [this](QWidget* w) { w->setGeometry(rect()); });
  toasts_ = new MomentLayerSwitcher(
      this,
      [](double t, bool entering) {
        const QorToastFrame f = qorToastTransition(t, entering);
        return MomentFrame{f.opacity, 1.0, f.offsetY};
      },
      [this](QWidget* w) { placeToast(w); });
  invite_ = new SoundInviteLayer(this);
  // Has to follow the creation of the three layers, because setChild() ends by raising them.
  setChild(child);

  MomentLedger& ledger = MomentLedger::instance();
  ledger.setHostReady(true);
  connect(&ledger.currentChanged(), &Notifier::changed, this, [this] { onCurrentChanged(); });
  connect(&ledger.toast(), &Notifier::changed, this, [this] { onToastChanged(); });
  connect(invite_, &SoundInviteLayer::sizeChanged, this, [this] { placeInvite(); });
  // The connections report only later changes, so a moment or toast already in the ledger is
  // picked up by calling both handlers once.
  onCurrentChanged();
  onToastChanged();
}

QorMomentHost::~QorMomentHost() {
  MomentLedger::instance().setHostReady(false);
  // The dispatcher is passed in and may outlive the host, so the handler is taken off here.
  setBackHandler(false);
}

void QorMomentHost::setChild(QWidget* child) {
  if (!child || child == child_) return;
  if (child_) {
    layout_->removeWidget(child_);
    // Deferred, so a child whose own event led to this call can finish handling it.
    child_->deleteLater();
  }
  child_ = child;
  layout_->addWidget(child);
  // A newly added child is stacked above its older siblings and would cover the layers.
  stackLayers();
}

QorBigMoment* QorMomentHost::bigMoment() const {
  return qobject_cast<QorBigMoment*>(moments_->current());
}

QorMomentToast* QorMomentHost::toast() const {
  return qobject_cast<QorMomentToast*>(toasts_->current());
}

void QorMomentHost::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (keptOffered_) return;
  keptOffered_ = true;
  // After the first frame: moments kept for this open are offered once.
  QMetaObject::invokeMethod(
      this, [] { MomentLedger::instance().playKept(); }, Qt::QueuedConnection);
}

void QorMomentHost::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The layout holds only the child, so the layers are placed by hand whenever the host changes
  // size.
  moments_->placeAll();
  toasts_->placeAll();
  placeInvite();
}

void QorMomentHost::stackLayers() {
  // The last one raised ends on top: toasts lie over big moments, and the invite lies over both.
  moments_->raiseAll();
  toasts_->raiseAll();
  invite_->raise();
}

void QorMomentHost::setBackHandler(bool on) {
  // backId_ doubles as the on/off state, 0 meaning no handler, so a repeated call neither adds nor
  // removes one twice.
  if (on == (backId_ != 0)) return;
  if (!back_) return;
  if (on) {
    // Back (Escape) closes the big moment, and only that: a toast is no layer
    // to go back from, so with one alone Back reaches the router.
    backId_ = back_->addHandler(this, kBackPriority, [] {
      MomentLedger& ledger = MomentLedger::instance();
      if (!ledger.current()) return false;
      ledger.dismissCurrent();
      return true;
    });
  } else {
    back_->removeHandler(backId_);
    backId_ = 0;
  }
}

void QorMomentHost::onCurrentChanged() {
  const std::optional<QorBigMomentRequest>& current = MomentLedger::instance().current();
  // Comes before the early returns, so the Back handler and the marker follow the ledger even when
  // the card stays.
  setBackHandler(current.has_value());
  markEmpty(noMoment_, this, QStringLiteral("no-moment"), !current);
  QorBigMoment* shown = bigMoment();
  // A repeated notice for the same key keeps the card and does not restart its entrance.
  if (current && shown && shown->request().onceKey == current->onceKey) return;
  if (!current && !shown) return;
  const auto duration = qorAnimate(this) ? 250ms : 0ms;
  // Stays null when nothing is current, which asks the switcher for an empty layer.
  QorBigMoment* card = nullptr;
  if (current) {
    std::function<void()> task;
    if (current->taskRoute) {
      // Captures copies, because the ledger's request may be gone by the time the card is clicked.
      task = [navigate = navigate_, route = *current->taskRoute, key = current->onceKey] {
        // A card already replaced dismisses nothing and must not navigate either.
        if (!dismissIfCurrent(key)) return;
        if (navigate) navigate(route);
      };
    }
    card = new QorBigMoment(
        *current, [key = current->onceKey] { dismissIfCurrent(key); }, std::move(task), this);
  }
  moments_->switchTo(card, duration);
  // A card just created is the topmost child of the host, so the toast and the invite are raised
  // over it again.
  stackLayers();
}

void QorMomentHost::onToastChanged() {
  const std::optional<QorToastRequest>& request = MomentLedger::instance().toast().value();
  markEmpty(noToast_, this, QStringLiteral("no-toast"), !request);
  QorMomentToast* shown = toast();
  // Compares whole requests where big moments compare only keys, so a toast that reuses a key with
  // other contents is shown anew.
  if (request && shown && shown->request() == *request) return;
  if (!request && !shown) return;
  QorMomentToast* next = nullptr;
  if (request) {
    next = new QorMomentToast(
        *request, [key = request->key] { dismissToastIfCurrent(key); },
        [navigate = navigate_, route = request->route, key = request->key] {
          if (!dismissToastIfCurrent(key)) return;
          if (navigate) navigate(route);
        },
        5s, this);
  }
  toasts_->switchTo(next, qorToastDuration(this));
  stackLayers();
}

void QorMomentHost::placeToast(QWidget* toast) {
  // A host 300 px wide leaves 284, placed at x 8, unless kMaxWidth is smaller; the inner max keeps
  // a very narrow host from giving a negative width.
  const int w = std::min(QorMomentToast::kMaxWidth, std::max(0, width() - 2 * kToastSide));
  // Asked only once w is settled, since wrapped text grows taller as it narrows.
  const int h = toast->hasHeightForWidth() ? toast->heightForWidth(w) : toast->sizeHint().height();
  toast->setGeometry((width() - w) / 2, kToastTop, w, h);
}

void QorMomentHost::placeInvite() {
  const QSize size = invite_->preferredSize(width());
  // Centred on the bottom edge: a 200 by 40 invite in a 400 by 600 host lands at x 100, y 560.
  invite_->setGeometry((width() - size.width()) / 2, height() - size.height(), size.width(), size.height());
}

}  // namespace qor
