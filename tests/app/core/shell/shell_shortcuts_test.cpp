/*
 * Checks the shell's keyboard shortcuts at two levels: the plain functions that map a described
 * key to a shortcut, and the object that hears key events in a window and calls back. The
 * fixture's callbacks append to one string log, so a test compares what fired and in which order.
 * Time is virtual: the gap between two keys is made by advancing the clock, never by waiting. Some
 * tests skip the events and call handle() themselves, because its return value tells whether the
 * key was taken.
 */
#include "app/core/shell/shell_shortcuts.h"

#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace qor {
namespace {

using namespace std::chrono_literals;

// Alt, meta, keypad and scan code are left at their defaults; a row that needs one of them sets it
// on a named key before the table.
ShortcutKey key(int k, QString text = {}, bool ctrl = false, bool shift = false) {
  ShortcutKey s;
  s.key = k;
  s.text = std::move(text);
  s.ctrl = ctrl;
  s.shift = shift;
  return s;
}

// Rows differ in as little as one field, so a failure points at the rule that broke. The same "1"
// gives nav1 with typing false and nothing with typing true, while Ctrl+1 gives nav1 even while
// typing.
TEST(ShellShortcutRules, TheShortcutTable) {
  struct Case {
    const char* name;
    ShortcutKey key;
    bool typing;
    std::optional<ShellShortcut> expected;
  };
  ShortcutKey keypad3 = key(Qt::Key_3, "3");
  keypad3.keypad = true;
  ShortcutKey divide = key(Qt::Key_Slash, "/");
  divide.keypad = true;
  // On AZERTY the unshifted first key of the top row types "&", so neither the key nor the text
  // says 1. Its position is left to tell it, and that is a platform number: 2 on Windows, 10 in
  // the other branch.
  ShortcutKey azerty1 = key(Qt::Key_Ampersand, "&");
  azerty1.scanCode =
#if defined(Q_OS_WIN)
      2;
#else
      10;
#endif
  ShortcutKey alt1 = key(Qt::Key_1, "1");
  alt1.alt = true;
  ShortcutKey metaK = key(Qt::Key_K, "k");
  metaK.meta = true;
  // Alt alone rules a digit out, as the Alt+1 row shows, but with Ctrl held as well the key still
  // counts as Ctrl+2.
  ShortcutKey ctrlAlt2 = key(Qt::Key_2, "", true);
  ctrlAlt2.alt = true;
  const Case cases[] = {
      {"Ctrl+K", key(Qt::Key_K, "", true), false, ShellShortcut::search},
      {"Ctrl+K while typing", key(Qt::Key_K, "", true), true, ShellShortcut::search},
      {"Ctrl+F while typing", key(Qt::Key_F, "", true), true, ShellShortcut::findOnPage},
      {"Ctrl+1 while typing", key(Qt::Key_1, "", true), true, ShellShortcut::nav1},
      {"Ctrl+Alt+2", ctrlAlt2, false, ShellShortcut::nav2},
      {"1", key(Qt::Key_1, "1"), false, ShellShortcut::nav1},
      {"5", key(Qt::Key_5, "5"), false, ShellShortcut::nav5},
      {"6", key(Qt::Key_6, "6"), false, std::nullopt},
      {"keypad 3", keypad3, false, ShellShortcut::nav3},
      {"top-row 1 on AZERTY", azerty1, false, ShellShortcut::nav1},
      {"1 while typing", key(Qt::Key_1, "1"), true, std::nullopt},
      {"/", key(Qt::Key_Slash, "/"), false, ShellShortcut::search},
      {"keypad divide", divide, false, ShellShortcut::search},
      {"Shift+/ as Key_Question", key(Qt::Key_Question, "?", false, true), false, ShellShortcut::help},
      {"Shift+/ as slash", key(Qt::Key_Slash, "", false, true), false, ShellShortcut::help},
      {"? while typing", key(Qt::Key_Question, "?"), true, std::nullopt},
      {"Alt+1", alt1, false, std::nullopt},
      {"Meta+K", metaK, false, std::nullopt},
      {"Shift+1", key(Qt::Key_Exclam, "!", false, true), false, std::nullopt},
      {"x", key(Qt::Key_X, "x"), false, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(shellShortcutFor(c.key, c.typing), c.expected) << c.name;
}

// Leaving out search drops one row of the eleven, and Ctrl+F becomes the first. The go letters
// match in either case; home comes back as a name, the others checked as a path or as nothing for
// an unknown letter.
TEST(ShellShortcutRules, HelpRowsAndGoRoutes) {
  const auto rows = shortcutHelpRows();
  ASSERT_EQ(rows.size(), 11);
  EXPECT_EQ(rows[0].keys, QStringLiteral("Ctrl+K  or  /"));
  EXPECT_EQ(rows[2].keys, QStringLiteral("Ctrl+1 \u2026 Ctrl+5  or  1 \u2026 5"));
  EXPECT_EQ(rows[3].keys, QStringLiteral("g then h"));
  EXPECT_EQ(rows[6].what, QStringLiteral("Peloton (riders and teams)"));
  EXPECT_EQ(rows[10].keys, QStringLiteral("Esc"));
  const auto withoutSearch = shortcutHelpRows(false);
  ASSERT_EQ(withoutSearch.size(), 10) << "no row for a search that is not there";
  EXPECT_EQ(withoutSearch[0].keys, QStringLiteral("Ctrl+F"));
  EXPECT_EQ(goShortcutRoute("H"), QStringLiteral("home"));
  EXPECT_EQ(goShortcutRoute("t"), QStringLiteral("/standings"));
  EXPECT_EQ(goShortcutRoute("x"), std::nullopt);
}

// Key events sent through the application filter to a window.
class ShellShortcutsTest : public test::VirtualTimeTest {
 protected:
  // The order at the end matters: the window is shown and made active before a widget is focused,
  // since focus in an inactive window does not make it the application's focus widget. The plain
  // widget gets the focus, not the line edit, so that tests start outside typing.
  void SetUp() override {
    VirtualTimeTest::SetUp();
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    field = new QLineEdit(window.get());
    other = new QWidget(window.get());
    other->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(field);
    layout->addWidget(other);
    ShellShortcuts::Callbacks cb;
    cb.destination = [this](int i) { log << QStringLiteral("bar %1").arg(i); };
    cb.route = [this](const QString& r) { log << QStringLiteral("go ") + r; };
    cb.search = [this] { log << QStringLiteral("search"); };
    cb.help = [this] { log << QStringLiteral("help"); };
    cb.focusSearchTarget = [this] { return searchTargetTakesFocus; };
    cb.isTopmost = [this] { return topmost; };
    shortcuts = new ShellShortcuts(window.get(), cb);
    window->show();
    QApplication::setActiveWindow(window.get());
    other->setFocus();
    test::pumpEvents();
  }
  // The window goes before the fixture's members do: the callbacks hold `this` and use the log and
  // the flags, which are declared after the window and so would be destroyed ahead of it.
  void TearDown() override { window.reset(); }

  // Presses and releases a key at the focused widget; returns whether the press was handled.
  void press(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, QString text = {}) {
    // With no focused widget the window itself receives the key. sendEvent delivers at once, so
    // what a key fires is in the log when press() returns.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QKeyEvent down(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(target, &up);
  }

  std::unique_ptr<QWidget> window;
  QLineEdit* field = nullptr;
  QWidget* other = nullptr;
  ShellShortcuts* shortcuts = nullptr;
  QStringList log;
  // The callbacks read these two flags when they are called, so a test may flip them between two
  // presses without building the shortcuts anew.
  bool topmost = true;
  bool searchTargetTakesFocus = false;
};

// Each case presses its steps in turn and compares the whole log, so a key that fires something
// extra fails it as well.
TEST_F(ShellShortcutsTest, TwoKeySequencesWithinTheWindow) {
  struct Step {
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
    // Virtual time that passes ahead of this key, counted from the key before it.
    std::chrono::milliseconds before;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    QStringList expected;
  };
  // A "g" still counts after 1.5 s and no longer after 2 s. A second "g" starts the wait again, a
  // digit after "g" acts as a digit, and a finished pair is used up: in g, t, s the last key does
  // nothing. Shift spoils the "g" but not the letter after it. Destinations count from zero, so
  // "4" logs "bar 3".
  const Case cases[] = {
      {"g m", {{Qt::Key_G, {}, "g", 0ms}, {Qt::Key_M, {}, "m", 300ms}}, {"go /mail"}},
      {"g m at 1.5 s", {{Qt::Key_G, {}, "g", 0ms}, {Qt::Key_M, {}, "m", 1500ms}}, {"go /mail"}},
      {"g m 2 s apart", {{Qt::Key_G, {}, "g", 0ms}, {Qt::Key_M, {}, "m", 2000ms}}, {}},
      {"g g h", {{Qt::Key_G, {}, "g", 0ms}, {Qt::Key_G, {}, "g", 100ms}, {Qt::Key_H, {}, "h", 100ms}}, {"go home"}},
      {"g 1", {{Qt::Key_G, {}, "g", 0ms}, {Qt::Key_1, {}, "1", 100ms}}, {"bar 0"}},
      {"Shift+G h", {{Qt::Key_G, Qt::ShiftModifier, "G", 0ms}, {Qt::Key_H, {}, "h", 100ms}}, {}},
      {"g Shift+H", {{Qt::Key_G, {}, "g", 0ms}, {Qt::Key_H, Qt::ShiftModifier, "H", 100ms}}, {"go home"}},
      {"g t then s alone",
       {{Qt::Key_G, {}, "g", 0ms}, {Qt::Key_T, {}, "t", 100ms}, {Qt::Key_S, {}, "s", 100ms}},
       {"go /standings"}},
      {"Ctrl+K, ?, 4",
       {{Qt::Key_K, Qt::ControlModifier, "", 0ms},
        {Qt::Key_Question, Qt::ShiftModifier, "?", 10ms},
        {Qt::Key_4, {}, "4", 10ms}},
       {"search", "help", "bar 3"}},
  };
  for (const Case& c : cases) {
    log.clear();
    clock.advance(5s);  // any earlier "g" has lapsed
    for (const Step& s : c.steps) {
      clock.advance(s.before);
      press(s.key, s.mods, s.text);
    }
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

// Three reasons for silence, one after another: a text field has the focus, the shell is not
// topmost, the key is an auto-repeat. Ctrl+2 in the field still fires, which shows that typing
// holds back the plain keys and not the Ctrl ones.
TEST_F(ShellShortcutsTest, TypingCoveredShellsAndRepeatsFireNothing) {
  field->setFocus();
  press(Qt::Key_1, {}, "1");
  press(Qt::Key_G, {}, "g");
  press(Qt::Key_M, {}, "m");
  press(Qt::Key_Slash, {}, "/");
  EXPECT_TRUE(log.isEmpty());
  EXPECT_EQ(field->text(), QStringLiteral("1gm/")) << "the keys reach the field";
  press(Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(log, QStringList{"bar 1"});

  other->setFocus();
  log.clear();
  topmost = false;
  press(Qt::Key_K, Qt::ControlModifier);
  press(Qt::Key_1, {}, "1");
  EXPECT_TRUE(log.isEmpty());
  // Set back before the repeat is sent, so that the repeat flag alone can account for the empty
  // log.
  topmost = true;

  // The last argument marks the press as an auto-repeat, as from a key held down.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1", true);
  QApplication::sendEvent(other, &repeat);
  EXPECT_TRUE(log.isEmpty());
}

// Uses a second object with its own callbacks, called directly. Availability is asked again for a
// later key: after the flag turns true the same object takes both search keys. The fixture sets no
// searchAvailable callback and its Ctrl+K still searches, so leaving it out counts as available.
TEST_F(ShellShortcutsTest, SearchKeysAreNotTheShellsWhileNoSearchIsInstalled) {
  bool available = false;
  ShellShortcuts::Callbacks cb;
  cb.search = [this] { log << QStringLiteral("search"); };
  cb.searchAvailable = [&available] { return available; };
  ShellShortcuts keys(window.get(), cb);
  EXPECT_FALSE(keys.handle(key(Qt::Key_K, "", true), false)) << "Ctrl+K goes on to the focused widget";
  EXPECT_FALSE(keys.handle(key(Qt::Key_Slash, "/"), false));
  EXPECT_TRUE(log.isEmpty());
  available = true;
  EXPECT_TRUE(keys.handle(key(Qt::Key_K, "", true), false));
  EXPECT_TRUE(keys.handle(key(Qt::Key_Slash, "/"), false));
  EXPECT_EQ(log, (QStringList{"search", "search"}));
}

// The result of the focusSearchTarget callback becomes the result of handle(). When no field took
// the focus, Ctrl+F is reported as not handled.
TEST_F(ShellShortcutsTest, FindOnPageIsHandledOnlyWhenASearchFieldTookTheFocus) {
  EXPECT_FALSE(shortcuts->handle(key(Qt::Key_F, "", true), false));
  searchTargetTakesFocus = true;
  EXPECT_TRUE(shortcuts->handle(key(Qt::Key_F, "", true), false));
}

}  // namespace
}  // namespace qor
