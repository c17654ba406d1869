#pragma once

#include "lib/routing/navigator.h"
#include "lib/routing/page_transition.h"
#include "lib/routing/route.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace qor::routing {

class Navigator;
class Router;

namespace detail {
struct PageEntry;
}

// Shows one navigator's page stack: the top page, with the pages under it
// kept alive but hidden (ticker mode off). Page widgets are built only when
// they come to the top. Pages that leave the stack are hidden and deleted
// once their exit transition is over (deleted later, so a page may pop
// itself from its own event handlers).
class NavigatorView : public QWidget {
  Q_OBJECT
 public:
  NavigatorView(Router* router, Navigator* navigator, QWidget* parent = nullptr);
  ~NavigatorView() override;

  Navigator* navigator() const { return navigator_; }
  // The page shown on top; null when the navigator is empty.
  QWidget* currentPage() const { return shown_; }

  // Lets go of the navigator: the pages forget their widgets (another view
  // may build them anew) and this view follows the navigator no more.
  void detach();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Page {
    std::weak_ptr<detail::PageEntry> entry;
    QPointer<QWidget> widget;
  };

  void sync(TransitionDirection direction);
  void syncOnce(TransitionDirection direction);
  void finishTransition();
  void endTransition();
  bool holds(const QWidget* widget) const;

  QPointer<Router> router_;
  QPointer<Navigator> navigator_;
  std::vector<Page> pages_;
  QPointer<QWidget> shown_;
  PageKind shownKind_ = PageKind::instant;
  std::unique_ptr<TransitionRun> run_;
  bool transitionActive_ = false;
  QPointer<QWidget> transitionFrom_;
  bool transitionFromLeaves_ = false;
  bool syncing_ = false;
  bool syncAgain_ = false;
};

}  // namespace qor::routing
