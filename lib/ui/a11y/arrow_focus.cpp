/*
 * Moves the keyboard focus among a group's controls through an event filter that is a child of the
 * group. Each handled key press collects the controls afresh, so ones added, hidden or disabled
 * since the last key are accounted for.
 */
#include "lib/ui/a11y/arrow_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QWidget>

namespace qor {

namespace {

class ArrowFocus final : public QObject {
 public:
  ArrowFocus(QWidget* group, Qt::Orientation orientation) : QObject(group), group_(group), orientation_(orientation) {
    setObjectName(QStringLiteral("arrow-focus"));
    group->installEventFilter(this);
  }
  void setOrientation(Qt::Orientation orientation) { orientation_ = orientation; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != group_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad modifier is not in this list, so arrow keys that carry it still work.
    if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const bool vertical = orientation_ == Qt::Vertical;
    const int nextKey = vertical ? Qt::Key_Down : Qt::Key_Right;
    const int previousKey = vertical ? Qt::Key_Up : Qt::Key_Left;
    const int k = key->key();
    if (k != nextKey && k != previousKey && k != Qt::Key_Home && k != Qt::Key_End) return false;

    const QList<QWidget*> stops = focusStops();
    if (stops.isEmpty()) return false;
    // Gives -1 when the focus is on none of the stops, for instance on the group itself; either
    // arrow then starts at the first stop.
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    qsizetype to = 0;
    if (k == Qt::Key_End) {
      to = stops.size() - 1;
    } else if (k == Qt::Key_Home || at < 0) {
      to = 0;
    } else {
      const qsizetype step = k == nextKey ? 1 : -1;
      // Adding the size keeps the left side of % from going negative: with 3 stops, back from 0 is
      // (0 - 1 + 3) % 3 = 2, and forward from 2 is (2 + 1 + 3) % 3 = 0.
      to = (at + step + stops.size()) % stops.size();
    }
    // A move by key is keyboard focus: controls show their focus ring for it.
    stops[to]->setFocus(k == previousKey ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
  }

 private:
  // The group's controls in Tab's order, once round the focus chain.
  QList<QWidget*> focusStops() const {
    QList<QWidget*> stops;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to the
    // group and has to filter out widgets outside it.
    for (QWidget* w = group_->nextInFocusChain(); w && w != group_; w = w->nextInFocusChain()) {
      if (group_->isAncestorOf(w) && w->isVisibleTo(group_) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
        stops.append(w);
    }
    return stops;
  }

  QWidget* group_;
  Qt::Orientation orientation_;
};

}  // namespace

void moveFocusWithArrows(QWidget* group, Qt::Orientation orientation) {
  if (!group) return;
  for (QObject* child : group->children()) {
    // ArrowFocus has no Q_OBJECT, so qobject_cast could not tell it apart. Finding the existing
    // filter keeps one key press from moving the focus twice.
    if (auto* existing = dynamic_cast<ArrowFocus*>(child)) {
      existing->setOrientation(orientation);
      return;
    }
  }
  new ArrowFocus(group, orientation);
}

}  // namespace qor
