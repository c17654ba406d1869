/*
 * Runs the enter and leave animations of one stack of views, kept in entries_ from oldest to
 * newest. switchTo() turns the newest entry into a leaving one and appends the next; each entry's
 * animation then calls step(), which maps its progress through transition_ to a frame on the
 * view's effect. A view that has finished leaving is hidden in step() and removed by drop() one
 * event loop turn later.
 */
#include "app/core/feedback/moment_layer_switcher.h"

#include "lib/ui/motion/animation.h"

#include <algorithm>

namespace qor {

struct MomentLayerSwitcher::Entry {
  QPointer<QWidget> view;
  MomentFrameEffect* effect = nullptr;
  std::unique_ptr<Animation> animation;
  bool entering = true;
  // Where a leaving view started from (a view may leave before it has fully entered).
  double from = 1;
};

MomentLayerSwitcher::MomentLayerSwitcher(QWidget* host, Transition transition, Place place)
    : QObject(host), host_(host), transition_(std::move(transition)), place_(std::move(place)) {}

MomentLayerSwitcher::~MomentLayerSwitcher() = default;

QWidget* MomentLayerSwitcher::current() const {
  // Only the last entry can be entering, since switchTo() marks it as leaving before it adds
  // another. After switchTo(nullptr) the last entry is a leaving one, so the result is null.
  if (entries_.empty() || !entries_.back()->entering) return nullptr;
  return entries_.back()->view;
}

QList<QWidget*> MomentLayerSwitcher::views() const {
  QList<QWidget*> out;
  for (const auto& e : entries_)
    if (e->view) out.append(e->view);
  return out;
}

void MomentLayerSwitcher::placeAll() {
  for (const auto& e : entries_)
    if (e->view) place_(e->view);
}

void MomentLayerSwitcher::raiseAll() {
  for (const auto& e : entries_)
    if (e->view) e->view->raise();
}

void MomentLayerSwitcher::switchTo(QWidget* next, std::chrono::milliseconds duration) {
  if (!entries_.empty() && entries_.back()->entering) {
    Entry* old = entries_.back().get();
    // A view switched away at 0.4 of its entrance leaves from 0.4, so it does not jump to full
    // first; halfway out, step() passes 0.4 * (1 - 0.5) = 0.2.
    old->from = old->animation->isRunning() ? old->animation->linearProgress() : 1.0;
    old->entering = false;
    if (old->view) old->view->setAttribute(Qt::WA_TransparentForMouseEvents);
    old->animation->start(duration, CubicBezier::linear());
  }
  if (!next) return;
  auto entry = std::make_unique<Entry>();
  Entry* e = entry.get();
  e->view = next;
  next->setParent(host_);
  e->effect = new MomentFrameEffect(next);
  next->setGraphicsEffect(e->effect);
  // The callback keeps a raw Entry pointer. It stays valid when entries_ grows or shrinks because
  // the vector holds unique_ptrs and the entries themselves do not move.
  e->animation = std::make_unique<Animation>(next, [this, e] { step(e); });
  entries_.push_back(std::move(entry));
  place_(next);
  next->show();
  next->raise();
  e->animation->start(duration, CubicBezier::linear());
}

void MomentLayerSwitcher::step(Entry* entry) {
  const double t = entry->animation->linearProgress();
  const bool done = !entry->animation->isRunning();
  if (entry->entering) {
    if (done) {
      // At rest the view draws itself: no effect between it and the screen.
      if (entry->view && entry->effect) entry->view->setGraphicsEffect(nullptr);
      // setGraphicsEffect(nullptr) has deleted the effect, so the pointer must go too; a later
      // leave sees null and makes a new one.
      entry->effect = nullptr;
      return;
    }
    entry->effect->setFrame(transition_(t, true));
    return;
  }
  if (done) {
    if (entry->view) entry->view->hide();
    // The finished animation is still calling back: drop it on the next turn.
    QMetaObject::invokeMethod(
        this, [this, entry] { drop(entry); }, Qt::QueuedConnection);
    return;
  }
  const MomentFrame frame = transition_(entry->from * (1.0 - t), false);
  if (!entry->effect && entry->view) {
    entry->effect = new MomentFrameEffect(entry->view);
    entry->view->setGraphicsEffect(entry->effect);
  }
  if (entry->effect) entry->effect->setFrame(frame);
}

void MomentLayerSwitcher::drop(Entry* entry) {
  // Looks the entry up by address without reading it, so a pointer that is no longer in the list
  // is harmless here.
  auto it = std::find_if(entries_.begin(), entries_.end(), [entry](const auto& e) { return e.get() == entry; });
  if (it == entries_.end()) return;
  std::unique_ptr<Entry> gone = std::move(*it);
  entries_.erase(it);
  if (gone->view) gone->view->deleteLater();
}

}  // namespace qor
