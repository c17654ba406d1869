/*
 * Checks how a widget learns its window class: from the nearest WindowClassScope above it, or from
 * its window's width when there is none. The tests go from the bare width limits through nested
 * lookups to change notices, and end with replacing a scope's child. Layout results are read after
 * pumping events, since resizes reach the panes through their layouts.
 */
#include "app/core/widgets/adaptive/window_class.h"

#include "tests/support/harness/test_helpers.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(WindowClass, Widths) {
  // Each limit belongs to the class above it: 600 is already medium and 1024 already expanded.
  EXPECT_EQ(windowClassForWidth(0), WindowClass::compact);
  EXPECT_EQ(windowClassForWidth(599.9), WindowClass::compact);
  EXPECT_EQ(windowClassForWidth(600), WindowClass::medium);
  EXPECT_EQ(windowClassForWidth(1023.9), WindowClass::medium);
  EXPECT_EQ(windowClassForWidth(1024), WindowClass::expanded);
  EXPECT_EQ(windowClassForWidth(4000), WindowClass::expanded);
}

TEST(WindowClass, FromTheWindowWithoutScope) {
  QWidget window;
  // No layout resizes inner, so the classes below can come only from the window's width. A null
  // widget reads as compact.
  auto* inner = new QWidget(&window);
  window.resize(599, 400);
  EXPECT_TRUE(isCompact(inner));
  window.resize(600, 400);
  EXPECT_EQ(windowClass(inner), WindowClass::medium);
  window.resize(1024, 400);
  EXPECT_TRUE(isExpanded(inner));
  EXPECT_EQ(windowClass(nullptr), WindowClass::compact);
}

TEST(WindowClass, NearestScopeOverridesTheWindow) {
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* listContent = new QWidget;
  auto* listPane = WindowClassScope::measure(listContent);
  // The fixed 392 px leaves 1500 - 392 = 1108 px for the detail pane, so one window holds a
  // compact and an expanded pane at once.
  listPane->setFixedWidth(392);
  auto* detailContent = new QWidget;
  auto* nested = new QWidget(detailContent);
  auto* detailPane = WindowClassScope::measure(detailContent);
  row->addWidget(listPane);
  row->addWidget(detailPane, 1);
  window.resize(1500, 600);
  window.show();
  test::pumpEvents();

  ASSERT_EQ(detailPane->width(), 1108);
  EXPECT_TRUE(isExpanded(&window));
  EXPECT_EQ(WindowClassScope::maybeOf(listContent), listPane);
  EXPECT_EQ(WindowClassScope::maybeOf(nested), detailPane);
  EXPECT_EQ(WindowClassScope::maybeOf(&window), nullptr);
  EXPECT_EQ(WindowClassScope::maybeOf(listPane), nullptr);  // a scope does not answer for itself
  EXPECT_EQ(windowClass(listContent), WindowClass::compact);
  EXPECT_EQ(windowClass(nested), WindowClass::expanded);  // 1108 px

  QSignalSpy spy(detailPane, &WindowClassScope::windowClassChanged);
  window.resize(1300, 600);  // 908 px: medium
  test::pumpEvents();
  // Must stop the test on failure, because the next line indexes the first recorded signal.
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).value<WindowClass>(), WindowClass::medium);
  EXPECT_EQ(windowClass(nested), WindowClass::medium);
  window.resize(1310, 600);  // still medium: no signal
  test::pumpEvents();
  EXPECT_EQ(spy.count(), 1);
}

// A view that lays itself out by its class as it is resized, as the adaptive table does.
class ClassProbe : public QWidget {
 public:
  std::vector<WindowClass> seen;

 protected:
  // Reads the class in the middle of the resize. A scope that updated its class only after
  // resizing its child would leave the former class as the last entry.
  void resizeEvent(QResizeEvent*) override { seen.push_back(windowClass(this)); }
};

TEST(WindowClass, AChildReadsTheNewClassWhileItIsResizedAndFollowersHearOfIt) {
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  row->setContentsMargins(0, 0, 0, 0);
  auto* probe = new ClassProbe;
  auto* scope = WindowClassScope::measure(probe);
  row->addWidget(scope);
  window.resize(1100, 400);
  window.show();
  test::pumpEvents();
  ASSERT_FALSE(probe->seen.empty());
  EXPECT_EQ(probe->seen.back(), WindowClass::expanded);
  window.resize(700, 400);
  test::pumpEvents();
  EXPECT_EQ(probe->seen.back(), WindowClass::medium) << "the scope took its class before resizing its child";

  // A view of fixed width inside the scope is not resized, but is told.
  auto* fixed = new QWidget(probe);
  fixed->setFixedWidth(100);
  // Going from 700 to 500 px crosses from medium to compact and calls the follower once;
  // registering it does not count as a change.
  int told = 0;
  followWindowClass(fixed, [&] { ++told; });
  fixed->show();
  window.resize(500, 400);
  test::pumpEvents();
  EXPECT_EQ(told, 1);
  window.resize(520, 400);
  test::pumpEvents();
  EXPECT_EQ(told, 1) << "still compact: nothing to tell";
}

TEST(WindowClass, ScopeReplacesItsChild) {
  WindowClassScope scope(new QWidget);
  // QPointer turns null when the widget is destroyed, which shows that setChild disposes of the
  // former child. Events are pumped before that check so a deferred deletion can run.
  QPointer<QWidget> old = scope.child();
  auto* next = new QWidget;
  scope.setChild(next);
  EXPECT_EQ(scope.child(), next);
  EXPECT_EQ(next->parentWidget(), &scope);
  test::pumpEvents();
  EXPECT_TRUE(old.isNull());
}

}  // namespace
}  // namespace qor
