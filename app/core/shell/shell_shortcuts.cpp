/*
 * Turns key presses into shell actions. The application filter drops auto-repeats, presses for
 * other windows and repeated deliveries, then reduces the event to a ShortcutKey for handle().
 * There a pending "g" is resolved first, then shellShortcutFor picks a shortcut and the matching
 * callback runs. Returning true consumes the key, while false lets it go on to the focused widget.
 */
#include "app/core/shell/shell_shortcuts.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace qor {

ShortcutKey ShortcutKey::from(const QKeyEvent& event) {
  ShortcutKey k;
  k.key = event.key();
  k.text = event.text();
  const Qt::KeyboardModifiers m = event.modifiers();
  // Qt swaps Control and Meta on macOS; both stand for "the command key" there.
  k.ctrl = m.testFlag(Qt::ControlModifier);
  k.meta = m.testFlag(Qt::MetaModifier);
  k.alt = m.testFlag(Qt::AltModifier);
  k.shift = m.testFlag(Qt::ShiftModifier);
  k.keypad = m.testFlag(Qt::KeypadModifier);
  k.scanCode = event.nativeScanCode();
  return k;
}

std::optional<int> topRowDigit(const ShortcutKey& key) {
  if (key.key >= Qt::Key_1 && key.key <= Qt::Key_5) return key.key - Qt::Key_0;
  if (key.keypad || key.scanCode == 0) return std::nullopt;
    // Layouts that type other characters on the top row (AZERTY types "&" on 1):
    // the physical key decides. X11/evdev numbers them 10..14, Windows 2..6.
#if defined(Q_OS_WIN)
  if (key.scanCode >= 2 && key.scanCode <= 6) return int(key.scanCode) - 1;
#else
  if (key.scanCode >= 10 && key.scanCode <= 14) return int(key.scanCode) - 9;
#endif
  return std::nullopt;
}

namespace {
std::optional<ShellShortcut> navFor(const ShortcutKey& key) {
  std::optional<int> digit;
  // Keypad digits count by their Qt key alone: with Num Lock off the keypad's 1 arrives as Key_End
  // and selects nothing.
  if (key.keypad) {
    if (key.key >= Qt::Key_1 && key.key <= Qt::Key_5) digit = key.key - Qt::Key_0;
  } else {
    digit = topRowDigit(key);
  }
  if (!digit) return std::nullopt;
  // nav1 to nav5 have the values 0 to 4, so digit 3 becomes nav3 with value 2. Reordering the enum
  // would break this cast and the bar index that handle() passes on.
  return static_cast<ShellShortcut>(*digit - 1);
}
}  // namespace

std::optional<ShellShortcut> shellShortcutFor(const ShortcutKey& key, bool textInputFocused) {
  // Tested before the text focus, so Ctrl+K, Ctrl+F and Ctrl+1 to Ctrl+5 also match while the user
  // types in a field.
  if (key.ctrl) {
    if (key.key == Qt::Key_K) return ShellShortcut::search;
    if (key.key == Qt::Key_F) return ShellShortcut::findOnPage;
    return navFor(key);
  }
  if (textInputFocused || key.meta || key.alt) return std::nullopt;
  // The typed character is compared as well as the key, since layouts put "?" on different keys.
  // Help has to come before the shift check below, which would reject it.
  if (key.text == QStringLiteral("?") || key.key == Qt::Key_Question) return ShellShortcut::help;
  if (key.shift && key.key == Qt::Key_Slash) return ShellShortcut::help;
  if (key.key == Qt::Key_Slash && !key.shift) return ShellShortcut::search;  // the keypad's divide is Key_Slash too
  // Past the help check a shifted key means nothing here: Shift+1 ends at this line instead of
  // becoming nav1.
  if (key.shift) return std::nullopt;
  return navFor(key);
}

const QList<GoShortcut>& goShortcuts() {
  static const QList<GoShortcut> list = {
      {QStringLiteral("Home"), QStringLiteral("h"), QStringLiteral("home")},
      {QStringLiteral("Mail"), QStringLiteral("m"), QStringLiteral("/mail")},
      {QStringLiteral("Calendar"), QStringLiteral("c"), QStringLiteral("/calendar")},
      {QStringLiteral("Peloton (riders and teams)"), QStringLiteral("p"), QStringLiteral("/peloton")},
      {QStringLiteral("Standings"), QStringLiteral("t"), QStringLiteral("/standings")},
      {QStringLiteral("Settings"), QStringLiteral("s"), QStringLiteral("/settings")},
  };
  return list;
}

std::optional<QString> goShortcutRoute(const QString& character) {
  const QString lower = character.toLower();
  for (const GoShortcut& g : goShortcuts())
    if (g.letter == lower) return g.route;
  return std::nullopt;
}

bool textInputHasFocus() {
  // Walks up the parents because the focus can sit on a child inside an editor. The first line or
  // text editor met decides, so a read-only one ends the walk with false.
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
    if (auto* line = qobject_cast<QLineEdit*>(w)) return !line->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(w)) return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return !plain->isReadOnly();
    if (qobject_cast<QAbstractSpinBox*>(w)) return true;
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable()) return true;
  }
  return false;
}

QList<ShortcutHelpRow> shortcutHelpRows(bool withSearch) {
  const QString ctrl = QStringLiteral("Ctrl");
  QList<ShortcutHelpRow> rows;
  if (withSearch) rows.append({ctrl + QStringLiteral("+K  or  /"), QStringLiteral("Search riders, teams and races")});
  rows.append({ctrl + QStringLiteral("+F"), QStringLiteral("Jump to this page's search box")});
  rows.append({ctrl + QStringLiteral("+1 \u2026 ") + ctrl + QStringLiteral("+5  or  1 \u2026 5"),
               QStringLiteral("The five pages in the main bar")});
  for (const GoShortcut& g : goShortcuts()) rows.append({QStringLiteral("g then ") + g.letter, g.label});
  rows.append({QStringLiteral("?"), QStringLiteral("This list")});
  rows.append({QStringLiteral("Esc"), QStringLiteral("Close a sheet or dialog")});
  return rows;
}

ShellShortcuts::ShellShortcuts(QWidget* shell, Callbacks callbacks)
    : QObject(shell), shell_(shell), callbacks_(std::move(callbacks)) {
  qApp->installEventFilter(this);
}

ShellShortcuts::~ShellShortcuts() {
  // qApp is null once the application object is gone, and there is no filter left to remove then.
  if (qApp) qApp->removeEventFilter(this);
}

bool ShellShortcuts::handle(const ShortcutKey& key, bool textInputFocused) {
  if (callbacks_.isTopmost && !callbacks_.isTopmost()) return false;
  const bool plain = !textInputFocused && !key.ctrl && !key.meta && !key.alt;
  // Takes and clears the pending "g" whatever this key is, so a sequence has exactly two keys:
  // "g", "x", "m" does not open the mail page.
  const std::optional<Micros> pending = std::exchange(pendingG_, std::nullopt);
  const Micros now = clock().monotonic();
  if (plain && pending && now - *pending <= kSequenceWindow) {
    QString typed = key.text;
    // Without text, the key code stands in for the character. Qt's non-character keys start at
    // 0x01000000; Key_H is 0x48, so it gives "H", which goShortcutRoute lowers to "h".
    if (typed.isEmpty() && key.key > 0 && key.key < 0x01000000) typed = QString(QChar(key.key));
    // A character without a route falls through to the normal rules: "g" then "3" selects the
    // third destination, and a second "g" starts a new window.
    if (const auto route = goShortcutRoute(typed)) {
      if (callbacks_.route) callbacks_.route(*route);
      return true;
    }
  }
  if (plain && !key.shift && key.key == Qt::Key_G) {
    pendingG_ = now;
    return true;
  }
  const auto shortcut = shellShortcutFor(key, textInputFocused);
  if (!shortcut) return false;
  switch (*shortcut) {
    case ShellShortcut::findOnPage:
      // When no field took the focus this is false, and Ctrl+F goes on to the focused widget.
      return callbacks_.focusSearchTarget && callbacks_.focusSearchTarget();
    case ShellShortcut::search:
      if (callbacks_.searchAvailable && !callbacks_.searchAvailable()) return false;
      if (callbacks_.search) callbacks_.search();
      return true;
    case ShellShortcut::help:
      if (callbacks_.help) callbacks_.help();
      return true;
    // Only the nav members get here, and their value 0 to 4 is the bar index.
    default:
      if (callbacks_.destination) callbacks_.destination(static_cast<int>(*shortcut));
      return true;
  }
}

bool ShellShortcuts::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !shell_) return false;
  auto* target = qobject_cast<QWidget*>(watched);
  // Only key presses meant for the shell's window; a key event travels up
  // the parents when ignored, and only its first delivery counts.
  if (!target || target->window() != shell_->window()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->isAutoRepeat()) return false;
  // Qt offers an ignored key event to the parent as the same object, which brings it through this
  // filter again. The address alone is not proof, since a later event may reuse it, so the
  // timestamp must match too and the new target must be an ancestor of the last one.
  if (key == lastEvent_ && key->timestamp() == lastTimestamp_ && lastTarget_ && target != lastTarget_ &&
      target->isAncestorOf(lastTarget_))
    return false;
  lastEvent_ = key;
  lastTimestamp_ = key->timestamp();
  lastTarget_ = target;
  return handle(ShortcutKey::from(*key), textInputHasFocus());
}

}  // namespace qor
