#pragma once

#include "app/core/widgets/overlay/overlay_hold.h"
#include "app/core/widgets/overlay/overlay_stack.h"
#include "lib/base/async.h"
#include "lib/ui/motion/animation.h"
#include "lib/ui/motion/cubic_bezier.h"

#include <QPointer>
#include <QRect>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>
#include <type_traits>

class QScrollArea;

namespace qor {

// How overlays come and go: in over 250 ms decelerating, out over 150 ms
// accelerating; no time at all while motion is reduced.
struct QorOverlayAnimation {
  std::chrono::milliseconds inDuration;
  CubicBezier inCurve;
  std::chrono::milliseconds outDuration;
  CubicBezier outCurve;
};
QorOverlayAnimation qorOverlayAnimation(const QWidget* context);

// One layer of the window's overlay stack (OverlayStack): a scrim over the
// whole window and a panel — a bottom sheet, a draggable sheet, a dialog, a
// pop-over or the drawer at an edge of the window. It comes in over 250 ms
// and leaves over 150 ms on the frame ticker (at once while motion is
// reduced), keeps Tab inside its panel, and answers with the value it was
// closed with (none when dismissed). It deletes itself once it has gone.
//
// Every way the user dismisses it — a tap on the scrim, Escape, Back,
// dragging a bottom sheet down, a close button — goes through dismiss(): it
// does nothing while the layer is held (OverlayHold), and otherwise asks the
// unsaved-changes guards inside the layer once before it closes.
class QorModal : public QWidget {
  Q_OBJECT
 public:
  enum class Kind { sheet, draggableSheet, dialog, popover, drawer };
  using Builder = std::function<QWidget*(QorModal& modal)>;

  struct Options {
    Kind kind = Kind::sheet;
    // A tap on the scrim dismisses; a dialog without it ignores Escape and Back too.
    bool barrierDismissible = true;
    QColor barrier = QColor(0, 0, 0, 140);  // black at 55 %
    // Pop-overs: the rectangle to sit under (a zero-height rectangle or a
    // point), in the window's coordinates, and the width range.
    QRect anchor;
    int minWidth = 220;
    int maxWidth = 320;
    // The drawer's width, and its edge: the start edge (beside a navigation
    // rail it belongs to) or the end edge.
    int drawerWidth = 280;
    bool drawerAtStart = false;
    // The panel draws a thin border.
    bool outlined = false;
  };

  // What dismissed a layer.
  enum class DismissBy { barrier, escape, back, drag, closeButton };

  // Opens an overlay over the window of `context`.
  static QorModal* open(QWidget* context, Builder builder, Options options);
  ~QorModal() override;

  // Closes with `value` (after the out animation); none when dismissed.
  // The content's own answer: neither a hold nor a guard stops it.
  void close(std::optional<QVariant> value = std::nullopt);
  // The user's dismissal: nothing while held, leaving or not dismissible
  // that way; else the guards inside are asked once, then it closes with none.
  void dismiss(DismissBy by);
  // Completes once the overlay has gone, with the value it was closed with.
  QCoro::Task<std::optional<QVariant>> result() const { return done_.future(); }
  bool isClosing() const { return closing_; }
  bool isHeld() const { return holds_ > 0; }

  QWidget* panel() const { return panel_; }
  QWidget* content() const { return content_; }
  // Puts new content in the panel (the old one is deleted later).
  void setContent(QWidget* content);
  Kind kind() const { return options_.kind; }
  // The in/out progress 0..1 (1 when fully shown).
  double shown() const;
  // A draggable sheet's height as a share of the window (0.5 .. 0.95).
  double sheetFraction() const { return fraction_; }
  void setSheetFraction(double fraction);

  // The topmost open overlay of `window`, if any.
  static QorModal* topmost(const QWidget* window);
  // The layer that `widget` sits in (itself when it is one); null outside overlays.
  static QorModal* of(const QWidget* widget);

 Q_SIGNALS:
  void heldChanged(bool held);

 protected:
  QorModal(QWidget* window, Options options);
  // Puts `content` into the panel, joins the window's stack on top, starts
  // the in motion and moves focus into the panel.
  void present(QWidget* content);
  // Where the panel rests when fully shown, in an overlay of `area`.
  virtual QRect restRect(QSize area);
  // Called once the layer has gone, before the result completes.
  virtual void gone(const std::optional<QVariant>& value) { Q_UNUSED(value); }

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class OverlayHold;
  friend class OverlayStack;
  static QCoro::Task<> askThenClose(QPointer<QorModal> layer);
  void place();
  // Puts content_ into the panel (into its scroll area for sheets and dialogs).
  void hostContent();
  void finishClose();
  void hold(int delta);
  bool dismissible(DismissBy by) const;

  Options options_;
  QWidget* panel_ = nullptr;
  QWidget* content_ = nullptr;
  QScrollArea* body_ = nullptr;
  Animation motion_;
  bool presented_ = false;
  bool placeQueued_ = false;
  bool closing_ = false;
  bool asking_ = false;
  int holds_ = 0;
  enum class Drag { none, resize, dismiss } drag_ = Drag::none;
  double dragStartY_ = 0;
  double dragStartFraction_ = 0;
  int dragOffset_ = 0;
  double fraction_ = 0.9;
  std::optional<QVariant> value_;
  QPointer<QWidget> previousFocus_;
  QPointer<OverlayStack> stack_;
  Completer<std::optional<QVariant>> done_;
};

QCoro::Task<std::optional<QVariant>> showQorSheetValue(QWidget* context, QorModal::Builder builder);
QCoro::Task<std::optional<QVariant>> showQorDraggableSheetValue(QWidget* context, QorModal::Builder builder);
QCoro::Task<std::optional<QVariant>> showQorDialogValue(QWidget* context, QorModal::Builder builder,
                                                        bool barrierDismissible);

namespace detail {
template <class T>
QCoro::Task<std::optional<T>> typed(QCoro::Task<std::optional<QVariant>> answer) {
  const std::optional<QVariant> value = co_await std::move(answer);
  if constexpr (std::is_same_v<T, QVariant>) {
    co_return value;
  }
  if (!value || !value->canConvert<T>()) co_return std::nullopt;
  co_return value->template value<T>();
}
}  // namespace detail

// A bottom sheet on the surface colour with 16 px top corners over a scrim;
// completes with the value the sheet is closed with (modal.close(value)).
template <class T = QVariant>
QCoro::Task<std::optional<T>> showQorSheet(QWidget* context, QorModal::Builder builder, bool useRootNavigator = false) {
  Q_UNUSED(useRootNavigator);  // every overlay sits on the window
  return detail::typed<T>(showQorSheetValue(context, std::move(builder)));
}

// A sheet that starts at 0.9 of the window's height and is dragged by its
// top edge between 0.5 and 0.95; the builder draws its background.
inline QCoro::Task<std::optional<QVariant>> showQorDraggableSheet(QWidget* context, QorModal::Builder builder) {
  return showQorDraggableSheetValue(context, std::move(builder));
}

// A centred modal dialog; a tap on the scrim closes it unless
// `barrierDismissible` is false (then Escape does not either: the dialog must be answered).
template <class T = QVariant>
QCoro::Task<std::optional<T>> showQorDialog(QWidget* context, QorModal::Builder builder,
                                            bool barrierDismissible = true) {
  return detail::typed<T>(showQorDialogValue(context, std::move(builder), barrierDismissible));
}

}  // namespace qor
