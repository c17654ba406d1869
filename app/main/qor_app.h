#pragma once

#include <QWidget>

namespace qor {

class QorPaletteScope;
namespace routing {
class RouterView;
}

// The root of the view tree: shows the app router (created on first use)
// in English, inside the app-wide layers every routed page sits in, from the
// outside in: the palette scope (which follows the theme mode, the platform
// brightness and the accent, and repaints everything below at once when one
// changes), the auth-state listener, the welcome moment and the moment host.
// Start-up creates it once, as its last step.
//
// Object names: "qor-app"; the layers "auth-state-listener",
// "welcome-moment" and "moment-host"; the router's view "qor-app-router".
class QorApp : public QWidget {
  Q_OBJECT
 public:
  explicit QorApp(QWidget* parent = nullptr);
  ~QorApp() override;

  routing::RouterView* routerView() const { return routerView_; }
  QorPaletteScope* paletteScope() const { return scope_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QorPaletteScope* scope_;
  routing::RouterView* routerView_ = nullptr;
};

}  // namespace qor
