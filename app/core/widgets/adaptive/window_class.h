#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QResizeEvent;

namespace qor {

// How much width a view gets, narrowest first.
enum class WindowClass { compact, medium, expanded };

// Below 600 logical pixels compact, below 1024 medium, else expanded.
WindowClass windowClassForWidth(double logicalWidth);

// An area that reports the class of the width it actually gets, so that the
// views inside lay themselves out for that width rather than the window's
// (the shell's content area, a pane of the adaptive scaffold). It holds one
// child that fills it, and sizes itself by that child. The class is taken
// before the child is resized, so a view that reads it while it lays itself
// out (in its resizeEvent) already sees the new class.
class WindowClassScope : public QWidget {
  Q_OBJECT
 public:
  explicit WindowClassScope(QWidget* child = nullptr, QWidget* parent = nullptr);

  // A scope around the child, measuring the width offered to it.
  static WindowClassScope* measure(QWidget* child, QWidget* parent = nullptr);
  // The nearest scope above the view (not the view itself), or null.
  static WindowClassScope* maybeOf(const QWidget* view);

  // Read from the width it has now, also before it is shown.
  WindowClass windowClass() const { return windowClassForWidth(width()); }
  QWidget* child() const { return child_.data(); }
  void setChild(QWidget* child);
  // Hands the child back without deleting it (it keeps its state and is no longer ours).
  QWidget* takeChild();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 Q_SIGNALS:
  // Emitted only when the class differs from the previous one.
  void windowClassChanged(qor::WindowClass windowClass);

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void remeasure();

  QPointer<QWidget> child_;
  WindowClass class_;
};

// The class of a view: the nearest scope's, else from its window's width.
// A null view reads as compact.
WindowClass windowClass(const QWidget* view);
bool isCompact(const QWidget* view);
bool isExpanded(const QWidget* view);

// Calls `changed` whenever the scope `view` sits in changes its class (which
// need not resize `view` itself). It follows the scope the view has each time
// it is shown; it lives as long as the view.
void followWindowClass(QWidget* view, std::function<void()> changed);

}  // namespace qor
