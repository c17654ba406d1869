#include "app/core/widgets/outside_link.h"

#include "app/core/widgets/qor_sheet.h"
#include "lib/routing/router.h"
#include "lib/routing/router_config.h"
#include "lib/routing/router_view.h"

#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace qor {
namespace {

// The message of a link that did not open goes with the page or sheet it was
// raised for: the next page shown in its place, or the sheet closed, takes it
// away; another page's sheet opening over it does not.
class OutsideLinkTest : public test::ThemeStateTest {
 protected:
  void SetUp() override {
    test::ThemeStateTest::SetUp();
    clock.install();
    window.resize(480, 360);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    routing::RouterConfig config;
    for (const char* path : {"/", "/next"}) {
      const QString name = QString::fromLatin1(path);
      config.routes.push_back(routing::Route{
          name,
          [name](const routing::RouteState&) -> QWidget* {
            auto* pageWidget = new QWidget;
            pageWidget->setObjectName(QStringLiteral("page") + name);
            auto* inside = new QVBoxLayout(pageWidget);
            auto* button = new QPushButton(QStringLiteral("Open"), pageWidget);
            button->setObjectName(QStringLiteral("open") + name);
            inside->addWidget(button);
            return pageWidget;
          },
          {}, routing::PageKind::instant});
    }
    router = std::make_unique<routing::Router>(std::move(config));
    view = new routing::RouterView(router.get());
    column->addWidget(view);
    window.show();
    router->start();
    settle();
  }
  void TearDown() override {
    delete view;
    router.reset();
    test::pumpEvents();
    test::ThemeStateTest::TearDown();
  }
  void settle() {
    for (int i = 0; i < 3; ++i) {
      test::pumpEvents();
      clock.advance(std::chrono::milliseconds(400));
    }
    test::pumpEvents();
  }
  QWidget* bar() const {
    for (QWidget* w : window.findChildren<QWidget*>(QStringLiteral("snack-bar"), Qt::FindDirectChildrenOnly))
      if (w->isVisible()) return w;
    return nullptr;
  }
  QWidget* find(const QString& name) const { return window.findChild<QWidget*>(name); }

  VirtualClock clock;
  QWidget window;
  std::unique_ptr<routing::Router> router;
  routing::RouterView* view = nullptr;
  const QUrl address = QUrl(QStringLiteral("https://example.test/page"));
};

TEST_F(OutsideLinkTest, TheMessageGoesWithThePageOrTheSheetItWasRaisedFor) {
  // Raised by a page's control (and for the window showing that page): the next page takes it away.
  for (const bool byWindow : {false, true}) {
    SCOPED_TRACE(byWindow);
    router->go(QStringLiteral("/"));
    settle();
    QWidget* from = find(QStringLiteral("open/"));
    ASSERT_NE(from, nullptr);
    showOutsideLinkFailure(byWindow ? &window : from, address, QStringLiteral("the page"));
    settle();
    ASSERT_NE(bar(), nullptr);
    router->go(QStringLiteral("/next"));
    settle();
    EXPECT_EQ(bar(), nullptr) << "gone with its page";
  }

  // Raised in a sheet: closing the sheet takes it away, the page stays.
  router->go(QStringLiteral("/"));
  settle();
  QPointer<QPushButton> inSheet;
  QorModal* layer = QorModal::open(&window, [&inSheet](QorModal&) -> QWidget* {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    inSheet = new QPushButton(QStringLiteral("Open the page"));
    column->addWidget(inSheet);
    return box;
  }, QorModal::Options{});
  settle();
  ASSERT_TRUE(inSheet);
  showOutsideLinkFailure(inSheet, address, QStringLiteral("the page"));
  settle();
  ASSERT_NE(bar(), nullptr);
  layer->close();
  settle();
  EXPECT_EQ(bar(), nullptr) << "gone with its sheet";
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/"));

  // A page's message stays while a sheet opens over that page.
  showOutsideLinkFailure(find(QStringLiteral("open/")), address, QStringLiteral("the page"));
  settle();
  ASSERT_NE(bar(), nullptr);
  layer = QorModal::open(&window, [](QorModal&) -> QWidget* { return new QLabel(QStringLiteral("Over")); },
                         QorModal::Options{});
  settle();
  EXPECT_NE(bar(), nullptr);
  layer->close();
  settle();
  EXPECT_NE(bar(), nullptr);
}

}  // namespace
}  // namespace qor
