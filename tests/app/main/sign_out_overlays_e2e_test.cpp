// A sign-out ends everything its session opened over the pages: the whole
// app over the demo league signs out while a moment (the season opener,
// played to its summary), a sheet or a dialog is open, and the sign-in page
// that follows is the page the user types into: nothing of the session
// covers it or keeps the keyboard.
#include "app/core/account/sign_out.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/broadcast/views/broadcast_page.h"
#include "app/features/broadcast/views/season_opener_card.h"
#include "app/main/qor_app.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/module_app_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

class SignOutOverlaysE2eTest : public ModuleAppTest {
 protected:
  void SetUp() override {
    ModuleAppTest::SetUp();
    useAppRouter();
    run(testTrigger->start());
    openWindow({1400, 900});
    place(new QorApp);
    settle();
  }
  QString path() const { return appRouter().currentLocation().section(QLatin1Char('?'), 0, 0); }
  void letTimeRun(int steps = 20) {
    for (int i = 0; i < steps; ++i) {
      clock.advance(250ms);
      pumpEvents();
    }
    settle();
  }
  // What of the ended session is still over the window.
  QStringList overlaysShown() const {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      if (qobject_cast<QorModal*>(w) || qobject_cast<broadcast::BroadcastPage*>(w)) out << w->objectName();
    }
    return out;
  }
  // The sign-in page takes the pointer and the keyboard: a click on its
  // address field lands there, and what is typed next is in the field.
  void expectTheSignInPageTakesTyping() {
    ASSERT_TRUE(waitFor([&] { return path() == u"/login" && shown<QLineEdit>(QStringLiteral("login-email-input")); }))
        << path().toStdString();
    letTimeRun();
    EXPECT_EQ(overlaysShown(), QStringList());
    auto* address = shown<QLineEdit>(QStringLiteral("login-email-input"));
    ASSERT_NE(address, nullptr);
    address->clear();
    // The window is the one in front, as the user has it: the offscreen
    // platform leaves none active once the Stages page has been shown.
    QApplication::setActiveWindow(window.get());
    const QPoint centre = address->mapTo(window.get(), address->rect().center());
    QWidget* under = window->childAt(centre);
    EXPECT_TRUE(under == address || address->isAncestorOf(under))
        << "the address field is covered by " << (under ? under->objectName().toStdString() : "nothing");
    QTest::mouseClick(address, Qt::LeftButton);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, QStringLiteral("rider@demo"));
    EXPECT_EQ(address->text(), QStringLiteral("rider@demo")) << "typed into " << focus->objectName().toStdString();
  }
};

TEST_F(SignOutOverlaysE2eTest, ASignOutClosesTheSeasonOpenerAndTheSignInPageTakesTyping) {
  ASSERT_TRUE(signInOnThePage(QStringLiteral("manager@demo.qorvane.test")));
  appRouter().go(QStringLiteral("/next-race"));
  settle();
  // The season's opener plays over Stages on the first visit, to its summary.
  ASSERT_TRUE(waitFor([&] { return window->findChild<broadcast::SeasonOpenerCard*>(QStringLiteral("season-opener-card")); }))
      << "the opener plays";
  letTimeRun(80);
  auto* card = window->findChild<broadcast::SeasonOpenerCard*>(QStringLiteral("season-opener-card"));
  ASSERT_NE(card, nullptr);
  card->skip();
  settle();
  auto* close = shown<QAbstractButton>(QStringLiteral("season-opener-close"));
  ASSERT_NE(close, nullptr);
  close->click();
  letTimeRun();
  // (The consent sheet the sign-in brings stays open over the page: the
  // sign-out ends it too.)
  for (auto* page : window->findChildren<broadcast::BroadcastPage*>()) ASSERT_FALSE(page->isVisible()) << "the opener is closed";
  run(signOutUser());
  expectTheSignInPageTakesTyping();
}

TEST_F(SignOutOverlaysE2eTest, ASignOutWhileTheOpenerIsOnScreenClosesIt) {
  ASSERT_TRUE(signInOnThePage(QStringLiteral("manager@demo.qorvane.test")));
  appRouter().go(QStringLiteral("/next-race"));
  settle();
  ASSERT_TRUE(waitFor([&] { return window->findChild<broadcast::SeasonOpenerCard*>(QStringLiteral("season-opener-card")); }));
  letTimeRun(8);
  run(signOutUser());
  expectTheSignInPageTakesTyping();
}

TEST_F(SignOutOverlaysE2eTest, ASignOutClosesTheOpenSheetOrDialog) {
  struct Case {
    const char* kind;
    std::function<void(QWidget*)> open;
  };
  const auto body = [](QorModal&) -> QWidget* {
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("session-field"));
    return field;
  };
  const Case cases[] = {
      {"sheet", [body](QWidget* context) { startDetached(showQorSheet(context, body)); }},
      {"dialog", [body](QWidget* context) { startDetached(showQorDialog(context, body, false)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(signInOnThePage(QStringLiteral("manager@demo.qorvane.test")));
    letTimeRun();
    c.open(window->findChild<QorApp*>());
    letTimeRun(4);
    ASSERT_TRUE(shown<QLineEdit>(QStringLiteral("session-field")));
    shown<QLineEdit>(QStringLiteral("session-field"))->setFocus();
    run(signOutUser());
    expectTheSignInPageTakesTyping();
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("session-field")), nullptr);
  }
}

}  // namespace
}  // namespace qor::test
