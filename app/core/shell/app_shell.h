#pragma once

#include "app/core/navigation/app_mode.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/shell/shell_actions.h"
#include "lib/base/clock.h"
#include "lib/routing/shell_context.h"
#include "lib/ui/motion/animated_value.h"

#include <QHash>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace qor {

class ShellShortcuts;

// The frame around every signed-in page. It picks its navigation form from
// the whole window's width (below 600 the phone bar, below 1024 the rail
// with the management drawer, else the sidebar), lays the page card out
// (connection banner, profile-load banner, top tab bar, maintenance and
// announcement rows, then the current branch measured for its own width),
// lets the mode follow the route, remembers each route's top tab and each
// main branch's page, answers the shell's keyboard shortcuts and starts the
// services that live while a signed-in user works (the first time it is shown).
//
// The navigation form's widget (sidebar, rail or phone bar) lives until the
// form changes; every other change brings it up to date in place.
//
// Object names: "app-shell", the card "shell-page-card", the drawer
// "shell-management-drawer", the mode cue "mode-cue" with "mode-cue-text"
// and "mode-cue-back".
class AppShell : public QWidget {
  Q_OBJECT
 public:
  static constexpr Micros kStaleDetail = std::chrono::seconds(900);

  explicit AppShell(routing::ShellContext& shell, QWidget* parent = nullptr);
  ~AppShell() override;

  // Tests build the shell without its background services.
  static void setStartServicesForTesting(bool start);
  // True while the last navigation came from the shell's own controls.
  static bool& navigatedFromChrome();

  routing::ShellContext* shell() const { return shell_; }
  // The one way the shell's controls navigate: a main route switches to its
  // branch (back to its first page when it is the branch shown, or when its
  // detail page was left 900 s ago or more); any other route is a "go".
  void goFromChrome(const QString& route);
  void switchMode(AppMode mode);
  bool staleDetail(int branch) const;

  AppMode effectiveMode() const { return mode_; }
  QStringList barRoutes() const { return barRoutes_; }
  WindowClass navigationClass() const { return class_; }
  bool isSidebarExpanded() const { return sidebarExpanded_; }
  // Flips the sidebar between its wide and narrow forms; the width moves
  // over 220 ms (at once while motion is reduced).
  void toggleSidebar();
  // The sidebar's width now (it moves while the form changes).
  double sidebarWidth() const { return sideWidth_.value(); }
  bool isSidebarMoving() const { return sideWidth_.isAnimating(); }
  bool isDrawerOpen() const;
  void openDrawer();
  void closeDrawer();
  // The shell's Back rule; true when it took the request.
  bool handleBack();
  // The shell is the topmost thing in its window (no sheet, dialog or page above it).
  bool isTopmost() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void startServices();
  // What the shell starts once its first frame is on screen.
  void startAfterFirstFrame();
  void attachUserServices();
  void detachUserServices();
  static QCoro::Task<> reloadTeamContext(QPointer<AppShell> shell);
  // After the first frame: the update check, then the what's-new and the
  // consent prompts, one at a time through the prompt queue.
  static QCoro::Task<> runStartPrompts(QPointer<AppShell> shell);
  void routeChanged();
  void rebuildChrome();
  // The navigation form's widget: made when the form changes, else brought up to date in place.
  void placeNavigation(const QString& path);
  // A palette, accent or season change: the chrome and what holds colours of its own.
  void restyleChrome();
  void rebuildTabBar();
  void place();
  int arrivalTab(const QString& route);
  void afterFrame(std::function<void()> step);
  void followModeOfRoute(std::optional<AppMode> routeMode, AppMode stored, bool offered);
  // "Opened in <mode> · Back": Back goes down to the page under this one and
  // stores the previous mode, or, with nothing under it, switches to the
  // previous mode. It does not time out; the next snack bar takes its place.
  void showModeCue(AppMode now, AppMode previous);
  QWidget* drawerContent();
  ShellActions actions();
  QString currentPath() const;

  QPointer<routing::ShellContext> shell_;
  // Made first: the first Tab stop of the window.
  QWidget* backdrop_;
  // Between the backdrop and the page card: opaque where the card is (see PageCardShield).
  QWidget* shield_;
  QWidget* card_;
  QVBoxLayout* cardLayout_;
  QWidget* tabSlot_;
  QPointer<QWidget> side_;
  QPointer<QWidget> bottom_;
  QPointer<QWidget> drawer_;  // a layer of the window's overlay stack
  QPointer<QWidget> cue_;
  ShellShortcuts* shortcuts_;
  AppMode mode_ = AppMode::manager;
  QStringList barRoutes_;
  WindowClass class_ = WindowClass::expanded;
  bool sidebarExpanded_ = true;
  AnimatedValue<double> sideWidth_;
  bool started_ = false;
  bool startedAfterFirstFrame_ = false;
  // The user services are still to attach after the first frame.
  bool attachPending_ = false;
  TimerHandle firstFrameFallback_;
  QString lastRoute_;
  bool onStartRoute_ = false;  // still on the first route the shell showed
  QString lastUri_;
  QHash<QString, int> tabByRoute_;
  QHash<int, QString> routeByBranch_;
  QHash<int, UtcTime> branchLeftAt_;
  std::optional<int> currentBranch_;
  TimerHandle prefetchTimer_;
  std::vector<TimerHandle> frameSteps_;
};

}  // namespace qor
