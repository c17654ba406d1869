#pragma once

#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/routing/router.h"
#include "lib/routing/router_config.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/app/features/zrl/home/zrl_board_json.h"

#include <QLabel>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace qor::test {

// The demo league's Harbour Flyers with a small router in the window: "/"
// shows the view under test (built once), every other location a plain page,
// so a test sees where a tap led and what happens when that page closes.
class ZrlHomeViewTest : public ViewWindowTest {
 protected:
  static constexpr const char* kBoardPath = "/rest/v1/rpc/fn_zrl_board";

  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({900, 1000});
  }
  void TearDown() override {
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    closeWindow();
    router.reset();
    QorColors::activate(QorPalette::dark());
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }

  // Puts `make`'s view on the router's home page.
  void host(std::function<QWidget*()> make) {
    routing::RouterConfig config;
    config.routes.push_back(routing::Route{QStringLiteral("/"),
                                           [make](const routing::RouteState&) -> QWidget* {
                                             auto* page = new QWidget;
                                             auto* column = new QVBoxLayout(page);
                                             column->addWidget(make());
                                             column->addStretch();
                                             return page;
                                           },
                                           {}, routing::PageKind::instant});
    config.notFoundBuilder = [](const routing::RouteState&) -> QWidget* {
      return new QLabel(QStringLiteral("elsewhere"));
    };
    router = std::make_unique<routing::Router>(std::move(config));
    place(new routing::RouterView(router.get(), window.get()));
    settle();
  }
  bool backHome() {
    run(router->pop());
    settle();
    return router->currentLocation() == QStringLiteral("/");
  }

  // Every answer of the board procedure is `json` from now on (times: how many).
  void serveBoard(const ZrlBoardJson& json, int times = -1) {
    backend.failWith(QString::fromLatin1(kBoardPath), 200, json.bytes(), times);
  }
  int boardReads() const { return rpcRequests(QStringLiteral("fn_zrl_board")).size(); }

  // The first text shown inside the view under a key (a status line's own text).
  QString textIn(const QString& key) const {
    QWidget* w = shown(key);
    if (!w) return {};
    if (const QString t = textOfView(w); !t.isNull()) return t;
    for (QWidget* child : w->findChildren<QWidget*>())
      if (child->isVisible())
        if (const QString t = textOfView(child); !t.isEmpty()) return t;
    return {};
  }

  void renderAt(const QString& name, QWidget* view) {
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
      QorColors::activate(*palette);
      for (const int width : {600, 900, 1400}) {
        window->resize(width, 1000);
        clock.advance(std::chrono::milliseconds(1500));  // past every entrance
        settle();
        EXPECT_LE(view->width(), width) << name.toStdString();
        grabAsShown(QStringLiteral("%1_%2_%3").arg(name).arg(width).arg(QorColors::isDark() ? "dark" : "light"));
      }
    }
  }

  std::unique_ptr<routing::Router> router;
};

}  // namespace qor::test
