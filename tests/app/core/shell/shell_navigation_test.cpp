// The side navigation stays in place while the user moves through the app:
// its scroll position and focus survive navigations and changes of the admin
// tab, the team context and the palette; the active entry is scrolled into
// view; a list that outgrows its height scrolls without its bar covering the
// entries or pushing them off the column's centre.
#include "tests/app/core/shell/app_shell_fixture.h"

#include "app/core/theme/qor_theme_changes.h"
#include "app/core/shell/shell_sidebar.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QUrlQuery>

namespace qor {
namespace {

class ShellNavigationTest : public AppShellTest {
 protected:
  QRect rectIn(QWidget* w, QWidget* ancestor) const { return {w->mapTo(ancestor, QPoint(0, 0)), w->size()}; }
  // The tiles under `prefix` whose whole height lies in the list's view.
  QList<QWidget*> tilesInView(const QString& prefix, QScrollArea* list) const {
    QList<QWidget*> shown;
    for (QWidget* w : list->widget()->findChildren<QWidget*>())
      if (w->isVisible() && w->objectName().startsWith(prefix) &&
          list->viewport()->rect().contains(rectIn(w, list->viewport())))
        shown << w;
    return shown;
  }
  bool inView(QWidget* tile, QScrollArea* list) const {
    return list->viewport()->rect().contains(rectIn(tile, list->viewport()));
  }
};

TEST_F(ShellNavigationTest, TheSidebarKeepsItsPlaceAndFocusAndShowsTheActiveTile) {
  TeamContextService::instance().contextNotifier().setValue(context(true));
  open(1280, QStringLiteral("/admin?tab=home"), 520);
  QPointer<QWidget> sidebar = find("shell-sidebar");
  auto* list = qobject_cast<QScrollArea*>(find("shell-sidebar-list"));
  ASSERT_NE(list, nullptr);
  QPointer<QScrollBar> bar = list->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 100) << "the admin list outgrows a short window";

  // The user scrolls part-way down and puts the focus on a tile in view.
  bar->setValue(bar->maximum() * 3 / 4);
  const QList<QWidget*> shown = tilesInView(QStringLiteral("shell-side-/admin?tab="), list);
  ASSERT_GE(shown.size(), 2);
  QPointer<QWidget> focused = shown.first();
  focused->setFocus();
  const int scrolled = bar->value();
  auto routeOf = [](QWidget* tile) { return tile->objectName().mid(QStringLiteral("shell-side-").size()); };
  const QString next = routeOf(shown.last());
  const QString tab = QUrlQuery(routeOf(shown.at(shown.size() - 2)).section(QLatin1Char('?'), 1))
                          .queryItemValue(QStringLiteral("tab"));

  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"a navigation to a tile in view", [&] { router->go(next); }},
      {"the admin tab", [&] { adminShownTab().setValue(tab); }},
      {"the team context", [&] {
         TeamContext c = context(true);
         c.displayName = QStringLiteral("Ana Ruiz-Vega");
         TeamContextService::instance().contextNotifier().setValue(c);
       }},
      {"the palette", [&] { qorThemeChanges().notify(); }},
  };
  for (const Step& step : steps) {
    step.change();
    settle();
    EXPECT_EQ(find("shell-sidebar"), sidebar.data()) << step.name;
    ASSERT_TRUE(bar) << step.name;
    EXPECT_EQ(bar->value(), scrolled) << step.name;
    ASSERT_TRUE(focused) << step.name;
    EXPECT_EQ(window->top->focusWidget(), focused.data()) << step.name;
  }
  EXPECT_TRUE(find("shell-side-/admin?tab=" + tab)->property("active").toBool());

  // A tile out of view that becomes active is scrolled into view.
  QWidget* mail = find("shell-side-/mail");
  ASSERT_NE(mail, nullptr);
  ASSERT_FALSE(inView(mail, list));
  router->go(QStringLiteral("/mail"));
  settle();
  EXPECT_TRUE(find("shell-side-/mail")->property("active").toBool());
  EXPECT_TRUE(inView(mail, list)) << "the active tile is in view";
  EXPECT_EQ(find("shell-sidebar"), sidebar.data());
}

// A start opens the sidebar at its top, Home in view under the season bar,
// at a laptop's heights, whatever size the window was first laid out at (a
// host's window takes its restored size after the first layout) and whether
// the list overflows or not.
TEST_F(ShellNavigationTest, TheSidebarOpensAtItsTopWithHomeInView) {
  for (const bool staff : {false, true}) {
    for (const int first : {0, 40, 200, 720, 800}) {
      for (const int height : {720, 800}) {
        SCOPED_TRACE(testing::Message() << "staff " << staff << ", first " << first << " px, then " << height);
        TeamContextService::instance().contextNotifier().setValue(context(staff));
        open(1280, QStringLiteral("/"), first);
        window->top->resize(1280, height);
        settle();
        auto* list = qobject_cast<QScrollArea*>(find("shell-sidebar-list"));
        ASSERT_NE(list, nullptr);
        QWidget* home = find("shell-side-/");
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(list->verticalScrollBar()->value(), 0) << "the list opens at its top";
        EXPECT_TRUE(inView(home, list)) << "Home is in view";
        EXPECT_TRUE(home->property("active").toBool());
        window.reset();
        router.reset();
        settle();
      }
    }
  }
}

TEST_F(ShellNavigationTest, AScrollingColumnKeepsItsEntriesCentredAndClearOfTheBar) {
  TeamContextService::instance().contextNotifier().setValue(context(true));
  struct Case {
    const char* name;
    int width;
    const char* column;
    const char* prefix;
    bool collapse;
  };
  const Case cases[] = {
      {"the narrow sidebar", 1280, "shell-sidebar", "shell-side-", true},
      {"the rail", 800, "shell-rail", "shell-rail-", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.width, QStringLiteral("/admin?tab=seasons"), 360);
    if (c.collapse) click("shell-sidebar-collapse");
    QWidget* column = find(c.column);
    ASSERT_NE(column, nullptr);
    QScrollArea* list = nullptr;
    for (QScrollArea* area : column->findChildren<QScrollArea*>())
      if (area->isVisible()) list = area;
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0) << "the list scrolls";
    QWidget* shownBar = nullptr;
    for (QScrollBar* b : column->findChildren<QScrollBar*>())
      if (b->isVisible() && b->orientation() == Qt::Vertical) shownBar = b;
    ASSERT_NE(shownBar, nullptr) << "a bar shows while there is something to scroll";
    const QRect barRect = rectIn(shownBar, column);
    int tiles = 0;
    for (QWidget* w : list->widget()->findChildren<QWidget*>()) {
      if (!w->isVisible() || !w->objectName().startsWith(QString::fromLatin1(c.prefix))) continue;
      ++tiles;
      const QRect tile = rectIn(w, column);
      EXPECT_EQ(tile.left(), column->width() - 1 - tile.right()) << "centred: " << w->objectName().toStdString();
      // The pill is the tile less two pixels a side at most.
      EXPECT_FALSE(tile.adjusted(2, 0, -2, 0).intersects(barRect)) << w->objectName().toStdString();
    }
    EXPECT_GE(tiles, 4);
    window.reset();
    router.reset();
  }
}

}  // namespace
}  // namespace qor
