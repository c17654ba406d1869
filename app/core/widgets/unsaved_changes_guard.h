#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace qor {

// Wraps an editing form so that popping its page (Back, Escape, an app-bar
// back button) first asks "Discard unsaved changes?" while the form is
// dirty; only "Discard" lets the page go. The shell's own controls (the
// sidebar, the rail, the phone bar, the mode switch) ask the pages on show
// through confirmLeave() before they navigate; another "go" through the
// router and closing the window are not held up: screens that leave through
// the router call confirmLeave().
// Inside an overlay the layer's every close path (the scrim, Escape, Back,
// the close button, a drag) asks instead. Per page or layer one question is
// asked for all its guards, and at most one is open at a time.
class UnsavedChangesGuard : public QWidget {
  Q_OBJECT
 public:
  explicit UnsavedChangesGuard(QWidget* child, QWidget* parent = nullptr);
  ~UnsavedChangesGuard() override;

  void setDirty(bool dirty) { dirty_ = dirty; }
  bool isDirty() const { return dirty_; }
  QWidget* child() const { return child_; }

  // True when the caller may leave the page that holds `context` (no dirty
  // guard there, or the user chose "Discard").
  static QCoro::Task<bool> confirmLeave(QPointer<QWidget> context);
  // Shows the question; true for "Discard", false for "Keep editing" or a dismissal.
  static QCoro::Task<bool> confirmDiscardChanges(QPointer<QWidget> context);
  // What the guards of `widget` guard together: the overlay layer that holds
  // it (its close path asks them), else the page (the widget a navigator
  // shows); null outside both.
  static QWidget* pageOf(const QWidget* widget);

 protected:
  bool event(QEvent* event) override;

 private:
  void registerWithRouter();
  static QCoro::Task<bool> ask(QPointer<UnsavedChangesGuard> guard);

  QPointer<QWidget> child_;
  bool dirty_ = false;
  int guardId_ = -1;
  QPointer<QObject> router_;
};

}  // namespace qor
