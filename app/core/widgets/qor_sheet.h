#pragma once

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

// One overlay inside the window of its context: a scrim over the whole
// window and a panel (a bottom sheet, a draggable sheet, a dialog or a
// pop-over). Escape or a tap on the scrim closes it (unless told not to),
// Tab stays inside the panel, and the overlay answers with the value it was
// closed with (none when dismissed). It deletes itself once it has gone.
class QorModal : public QWidget {
  Q_OBJECT
 public:
  enum class Kind { sheet, draggableSheet, dialog, popover };
  using Builder = std::function<QWidget*(QorModal& modal)>;

  struct Options {
    Kind kind = Kind::sheet;
    bool barrierDismissible = true;
    QColor barrier = QColor(0, 0, 0, 140);  // black at 55 %
    // Pop-overs: the rectangle to sit under (a zero-height rectangle or a
    // point), in the window's coordinates, and the width range.
    QRect anchor;
    int minWidth = 220;
    int maxWidth = 320;
  };

  // Opens an overlay over the window of `context`.
  static QorModal* open(QWidget* context, Builder builder, Options options);

  // Closes with `value` (after the out animation); none when dismissed.
  void close(std::optional<QVariant> value = std::nullopt);
  // Completes once the overlay has gone, with the value it was closed with.
  QCoro::Task<std::optional<QVariant>> result() const { return done_.future(); }
  bool isClosing() const { return closing_; }

  QWidget* panel() const { return panel_; }
  QWidget* content() const { return content_; }
  Kind kind() const { return options_.kind; }
  // The in/out progress 0..1 (1 when fully shown).
  double shown() const;
  // A draggable sheet's height as a share of the window (0.5 .. 0.95).
  double sheetFraction() const { return fraction_; }
  void setSheetFraction(double fraction);

  // The topmost open overlay of `window`, if any.
  static QorModal* topmost(const QWidget* window);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QorModal(QWidget* window, Options options);
  void place();
  void finishClose();

  Options options_;
  QWidget* panel_ = nullptr;
  QWidget* content_ = nullptr;
  Animation motion_;
  bool closing_ = false;
  bool dragging_ = false;
  double dragStartY_ = 0;
  double dragStartFraction_ = 0;
  double fraction_ = 0.9;
  std::optional<QVariant> value_;
  QPointer<QWidget> previousFocus_;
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
