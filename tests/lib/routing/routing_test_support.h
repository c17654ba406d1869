/*
 * Builds the pieces a router test needs: routes, pages, an observer and a window. page() and
 * plainPage() make routes whose builders count into a shared BuildLog and return a new widget.
 * Window shows a RouterView for the router, and shownPage() then finds the page on top by the
 * object name prefix that the page constructors set, so both sides must keep the same prefixes.
 */
#pragma once

#include "lib/routing/route_observer.h"
#include "lib/routing/routed_page.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace qor::routing::test {

// A page that shows its location and takes new states in place.
class TestPage : public QWidget, public RoutedPage {
 public:
  explicit TestPage(const RouteState& state) : label_(new QLabel(this)), edit_(new QLineEdit(this)) {
    // Named by pattern, not location, so updateRoute() can leave the name alone while the pattern
    // stays the same.
    setObjectName(QStringLiteral("page:") + state.pattern);
    label_->setObjectName(QStringLiteral("page-label"));
    edit_->setObjectName(QStringLiteral("page-edit"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(edit_);
    show(state);
  }
  // The constructor goes straight to show(), so updates stays 0 until a state arrives in place.
  void updateRoute(const RouteState& state) override {
    ++updates;
    show(state);
  }
  QString text() const { return label_->text(); }
  QLineEdit* edit() const { return edit_; }

  int updates = 0;
  RouteState last;

 private:
  // Hides QWidget::show() by name: to show the widget itself, call through a QWidget pointer.
  void show(const RouteState& state) {
    last = state;
    label_->setText(state.location);
  }
  QLabel* label_;
  QLineEdit* edit_;
};

// A page that knows nothing of routes: rebuilt when its query changes.
class PlainPage : public QWidget {
 public:
  explicit PlainPage(const RouteState& state) : edit_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("plain:") + state.pattern);
    edit_->setObjectName(QStringLiteral("page-edit"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    // Nothing in the class changes this later, so a new location means a rebuilt page.
    location = state.location;
  }
  QLineEdit* edit() const { return edit_; }
  QString location;

 private:
  QLineEdit* edit_;
};

// Counts builds per pattern.
struct BuildLog {
  QMap<QString, int> builds;
  int total() const {
    int n = 0;
    for (int v : builds) n += v;
    return n;
  }
};

inline Route page(const QString& path, const std::shared_ptr<BuildLog>& log, PageKind kind = PageKind::transition) {
  Route r;
  r.path = path;
  r.kind = kind;
  // Captures the shared pointer by value, so the log lives as long as a copy of the builder does.
  r.builder = [log](const RouteState& s) -> QWidget* {
    // operator[] inserts 0 for a new pattern, so the first build counts as 1.
    ++log->builds[s.pattern];
    return new TestPage(s);
  };
  return r;
}

inline Route plainPage(const QString& path, const std::shared_ptr<BuildLog>& log) {
  Route r;
  r.path = path;
  r.builder = [log](const RouteState& s) -> QWidget* {
    ++log->builds[s.pattern];
    return new PlainPage(s);
  };
  return r;
}

// Writes each observer call as one line.
class RecordingObserver : public RouteObserver {
 public:
  void didPush(const RouteState& route, const RouteState* previous) override {
    events << QStringLiteral("push ") + route.location + QStringLiteral(" over ") + name(previous);
  }
  void didPop(const RouteState& route, const RouteState* previous) override {
    events << QStringLiteral("pop ") + route.location + QStringLiteral(" to ") + name(previous);
  }
  void didReplace(const RouteState& route, const RouteState* old) override {
    events << QStringLiteral("replace ") + name(old) + QStringLiteral(" with ") + route.location;
  }
  void didChangeBranch(const RouteState& route, int from, int to) override {
    // The location is added after both arg() calls, so a percent sign in it is not taken for a
    // place marker. A move from 0 to 1 gives "branch 0->1 " and the location.
    events << QStringLiteral("branch %1->%2 ").arg(from).arg(to) + route.location;
  }
  QStringList events;

 private:
  static QString name(const RouteState* s) { return s ? s->location : QStringLiteral("nothing"); }
};

// A top-level window of a chosen size showing a router.
struct Window {
  explicit Window(Router* router, QSize size = {800, 600}) : top(new QWidget) {
    top->resize(size);
    auto* layout = new QVBoxLayout(top.get());
    layout->setContentsMargins(0, 0, 0, 0);
    view = new RouterView(router, top.get());
    layout->addWidget(view);
    top->show();
    qor::test::pumpEvents();
  }
  // Owns the view as a child widget, so view dangles once top is reset.
  std::unique_ptr<QWidget> top;
  RouterView* view = nullptr;
};

// The page widget shown on top, through the shell.
inline QWidget* shownPage(Router& router, QWidget* root) {
  const QList<QWidget*> all = root->findChildren<QWidget*>();
  for (QWidget* w : all) {
    if (!w->objectName().startsWith(QStringLiteral("page:")) && !w->objectName().startsWith(QStringLiteral("plain:")) &&
        w->objectName() != QStringLiteral("router-not-found"))
      continue;
    // Pages kept alive beneath another can match by name too, so the widget must be both visible
    // and topmost for the router.
    if (w->isVisible() && router.isTopmost(w)) return w;
  }
  return nullptr;
}

}  // namespace qor::routing::test
