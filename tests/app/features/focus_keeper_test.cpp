// A control that goes away while it holds the keyboard focus (it gives way
// to what its press brought, it is disabled while its press works, its card
// is rebuilt) hands the focus to its page or to what replaces it, on every
// page: never to the next check box or button, where a second Space would
// tick a setting the user never chose. Tab still walks the page in order.
#include "app/core/widgets/focus_keeper.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/settings/screens/settings_screen.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/features/module_app_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

class FocusKeeperTest : public ModuleAppTest {
 protected:
  void SetUp() override {
    ModuleAppTest::SetUp();
    installFocusKeeper(QCoreApplication::instance());
    setUrlLauncherForTesting(&links);
  }
  void TearDown() override {
    setUrlLauncherForTesting(nullptr);
    removeFocusKeeperForTesting();
    ModuleAppTest::TearDown();
  }
  void showApp(const char* email, const QString& route) {
    signInAs(email);
    useAppRouter(route);
    openWindow({1280, 900});
    showAppRouter();
    settle();
  }
  void letTimeRun() {
    for (int i = 0; i < 8; ++i) {
      clock.advance(100ms);
      pumpEvents();
    }
    settle();
  }
  // Every checkable control of the window and its state.
  QHash<QString, bool> ticks() const {
    QHash<QString, bool> out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
      if (b->isCheckable() && b->isVisible()) out.insert(b->objectName() + u'#' + b->text(), b->isChecked());
    return out;
  }
  static QString nameOf(const QWidget* w) { return w ? w->objectName() : QStringLiteral("(none)"); }

  RecordingUrlLauncher links;
};

// Settings > Mail & Discord: "Connect Discord", pressed with Space, gives
// way to the waiting card; a second Space ticks none of the mail pop-up
// switches below it ("Contracts" first) and presses nothing else.
TEST_F(FocusKeeperTest, ConnectDiscordHandsTheFocusToItsPageNotToTheContractsPopUp) {
  showApp("rider@demo.qorvane.test", QStringLiteral("/settings"));
  ASSERT_TRUE(waitFor([&] { return window->findChild<SettingsScreen*>() != nullptr; }));
  auto* screen = window->findChild<SettingsScreen*>();
  ASSERT_TRUE(waitFor([&] { return screen->section(QStringLiteral("settings-group-discord")) != nullptr; }));
  QorCollapsibleSection* section = screen->section(QStringLiteral("settings-group-discord"));
  if (!section->isOpen()) section->toggle();
  letTimeRun();
  ASSERT_TRUE(waitFor([&] { return shown<QAbstractButton>(QStringLiteral("discord-connect-btn")) != nullptr; }));
  auto* connect = shown<QAbstractButton>(QStringLiteral("discord-connect-btn"));
  connect->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(connect->hasFocus());
  const QHash<QString, bool> before = ticks();
  QTest::keyClick(connect, Qt::Key_Space);
  letTimeRun();
  EXPECT_TRUE(shown(QStringLiteral("discord-cancel-btn"))) << "the waiting card shows";
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr) << "the focus stays in the window";
  EXPECT_FALSE(qobject_cast<QAbstractButton*>(focus)) << "the focus fell to " << nameOf(focus).toStdString();
  QTest::keyClick(focus, Qt::Key_Space);
  letTimeRun();
  EXPECT_EQ(ticks(), before) << "a second Space changed a setting (focus on " << nameOf(focus).toStdString() << ")";
  EXPECT_EQ(links.opened().size(), 1) << "the one press opened the browser once";
}

// The keyboard's own way through a page is Qt's: Tab from a control that
// stays goes to the next one.
TEST_F(FocusKeeperTest, TabStillWalksThePageInOrder) {
  showApp("rider@demo.qorvane.test", QStringLiteral("/settings"));
  ASSERT_TRUE(waitFor([&] { return window->findChild<SettingsScreen*>() != nullptr; }));
  letTimeRun();
  QAbstractButton* first = nullptr;
  for (QAbstractButton* b : window->findChild<SettingsScreen*>()->findChildren<QAbstractButton*>())
    if (b->isVisible() && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus)) {
      first = b;
      break;
    }
  ASSERT_NE(first, nullptr);
  first->setFocus(Qt::TabFocusReason);
  QWidget* next = first->nextInFocusChain();
  while (next && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled()))
    next = next->nextInFocusChain();
  QTest::keyClick(first, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), next) << nameOf(QApplication::focusWidget()).toStdString();
}

// The same rule on a plain page, for each way a control goes: hidden,
// disabled, or rebuilt (hidden, then a new one put in its place).
TEST_F(FocusKeeperTest, AHiddenDisabledOrRebuiltControlHandsTheFocusToItsPage) {
  openWindow({600, 400});
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  auto* go = new QPushButton(QStringLiteral("Go"));
  auto* box = new QCheckBox(QStringLiteral("Contracts"));
  column->addWidget(go);
  column->addWidget(box);
  place(page);
  settle();
  for (const std::string how : {"hidden", "disabled", "rebuilt"}) {
    SCOPED_TRACE(how);
    go->show();
    go->setEnabled(true);
    go->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(go->hasFocus());
    if (how == "hidden") {
      go->hide();
    } else if (how == "disabled") {
      go->setEnabled(false);
    } else {
      go->hide();
      auto* fresh = new QPushButton(QStringLiteral("Go"));
      column->insertWidget(0, fresh);
      go->deleteLater();
      settle();
      go = fresh;
    }
    EXPECT_FALSE(box->hasFocus()) << "the focus fell to the check box";
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Space);
    EXPECT_FALSE(box->isChecked());
  }
}

}  // namespace
}  // namespace qor::test
