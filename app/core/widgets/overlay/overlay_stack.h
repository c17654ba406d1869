#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;

namespace qor {

namespace routing {
class Router;
}

class QorModal;

// The overlays of one window, bottom first: sheets, dialogs, pop-overs and
// the shell's drawer are layers of it. The window owns it (a child object,
// made when the first layer opens). It keeps the layers' order (a new layer
// goes on top), hands Escape and Back to the topmost layer only — also when
// focus has strayed to a widget under the layers, and when Back comes
// through the window's router — and gives focus back as layers close. While
// a layer is open, Alt+Left, the Back key and the mouse's Back button do
// nothing anywhere in the window.
class OverlayStack : public QObject {
  Q_OBJECT
 public:
  // The stack of the window of `widget`, made on first use; null without a widget.
  static OverlayStack* of(QWidget* widget);
  // The stack of the window of `widget` if it has one.
  static OverlayStack* find(const QWidget* widget);
  // Escape or Back for the window of `widget`: true when a layer was open
  // to take it (also when the layer is held or must be answered).
  static bool backIn(const QWidget* widget);

  QWidget* window() const { return window_; }
  // Every layer still on screen, bottom first (leaving ones included).
  QList<QorModal*> layers() const;
  // The topmost layer that is not leaving; null when none.
  QorModal* topmost() const;
  // The topmost layer is asked to dismiss itself (it may be held, or ask
  // its unsaved-changes guards first). True when a layer was open.
  bool back();

 Q_SIGNALS:
  // A layer came or went.
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class QorModal;
  explicit OverlayStack(QWidget* window);
  void add(QorModal* layer);
  // `restoreFocus` false while the layer is being destroyed with its window.
  void remove(QorModal* layer, bool restoreFocus = true);
  void followRouter();

  QWidget* window_;
  std::vector<QPointer<QorModal>> layers_;
  QPointer<routing::Router> router_;
  int backHandler_ = 0;
  bool filtering_ = false;
};

}  // namespace qor
