/*
 * Keeps one list of held overlays with their closers and one count of ended sessions, both shared
 * by the whole run. Ending a session raises the count, runs the held closers, then closes the
 * layers of each top-level window that has a stack.
 */
#include "app/core/widgets/overlay/session_overlays.h"

#include "app/core/widgets/overlay/overlay_stack.h"
#include "app/core/widgets/qor_sheet.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace qor {

namespace {

struct Held {
  QPointer<QWidget> overlay;
  std::function<void()> close;
};

std::vector<Held>& held() {
  static std::vector<Held> list;
  return list;
}

int& ended() {
  static int count = 0;
  return count;
}

}  // namespace

void holdForSession(QWidget* overlay, std::function<void()> close) {
  if (!overlay || !close) return;
  std::vector<Held>& list = held();
  // Entries whose overlay has been destroyed are dropped on each new hold, so the list does not
  // grow with dead ones.
  std::erase_if(list, [](const Held& h) { return !h.overlay; });
  list.push_back({overlay, std::move(close)});
}

int sessionsEnded() {
  return ended();
}

void closeSessionOverlays() {
  // Raised before any closer runs, so code called from one already sees the new count.
  ++ended();
  // Taken first: a close may open or hold something else.
  std::vector<Held> list = std::exchange(held(), {});
  for (Held& h : list)
    if (h.overlay) h.close();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    OverlayStack* stack = OverlayStack::find(top);
    if (!stack) continue;
    // Topmost first, as the user would close them.
    QList<QPointer<QorModal>> layers;
    // Guarded pointers, since closing one layer may destroy another that is still in this list.
    for (QorModal* layer : stack->layers()) layers.prepend(layer);
    for (const QPointer<QorModal>& layer : layers)
      if (layer && !layer->isClosing()) layer->close();
  }
}

}  // namespace qor
