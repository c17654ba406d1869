#pragma once

#include <QWidget>

class QResizeEvent;

namespace qor {

// How much width a view gets, narrowest first.
enum class WindowClass { compact, medium, expanded };

// Below 600 logical pixels compact, below 1024 medium, else expanded.
WindowClass windowClassForWidth(double logicalWidth);

// An area that reports the class of the width it actually gets, so that the
// views inside lay themselves out for that width rather than the window's
// (the shell's content area, a pane of the adaptive scaffold). It holds one
// child that fills it.
class WindowClassScope : public QWidget {
  Q_OBJECT
 public:
  explicit WindowClassScope(QWidget* child = nullptr, QWidget* parent = nullptr);

  // A scope around the child, measuring the width offered to it.
  static WindowClassScope* measure(QWidget* child, QWidget* parent = nullptr);
  // The nearest scope above the view (not the view itself), or null.
  static WindowClassScope* maybeOf(const QWidget* view);

  WindowClass windowClass() const { return class_; }
  QWidget* child() const { return child_; }
  void setChild(QWidget* child);

 Q_SIGNALS:
  // Emitted only when the class differs from the previous one.
  void windowClassChanged(qor::WindowClass windowClass);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void remeasure();

  QWidget* child_ = nullptr;
  WindowClass class_;
};

// The class of a view: the nearest scope's, else from its window's width.
// A null view reads as compact.
WindowClass windowClass(const QWidget* view);
bool isCompact(const QWidget* view);
bool isExpanded(const QWidget* view);

}  // namespace qor
