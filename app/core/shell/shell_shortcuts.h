#pragma once

#include "lib/base/clock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

namespace qor {

// The shell's global shortcuts. The five nav members come first: navN's
// position is the index of its bar destination.
enum class ShellShortcut { nav1, nav2, nav3, nav4, nav5, search, findOnPage, help };

// One key press as the rules see it.
struct ShortcutKey {
  int key = 0;   // Qt::Key
  QString text;  // the character it types, if any
  bool ctrl = false;
  bool meta = false;
  bool alt = false;
  bool shift = false;
  bool keypad = false;
  quint32 scanCode = 0;  // the physical key (top-row digits on any layout)

  static ShortcutKey from(const QKeyEvent& event);
};

// The top-row digit 1..5 of a physical key, whatever the layout types there.
std::optional<int> topRowDigit(const ShortcutKey& key);
std::optional<ShellShortcut> shellShortcutFor(const ShortcutKey& key, bool textInputFocused);
// The route after "g" for the typed character (compared in lower case); "home" is the mode's home.
std::optional<QString> goShortcutRoute(const QString& character);
// The focused widget is an editable text or lies inside one.
bool textInputHasFocus();

struct GoShortcut {
  QString label;
  QString letter;
  QString route;
};
const QList<GoShortcut>& goShortcuts();

struct ShortcutHelpRow {
  QString keys;
  QString what;
};
// The help sheet's rows; without a global search, none for Ctrl+K and "/".
QList<ShortcutHelpRow> shortcutHelpRows(bool withSearch = true);

// Listens to every key press of the application ahead of the focused
// widget (one application-level event filter) and acts only while
// `isTopmost()` says the shell is the topmost thing in its window. Lives as
// long as its parent (the shell).
class ShellShortcuts : public QObject {
  Q_OBJECT
 public:
  struct Callbacks {
    std::function<void(int barIndex)> destination;
    std::function<void(const QString& route)> route;
    std::function<void()> search;
    // While this says false (no global search installed), Ctrl+K and "/" are
    // not the shell's: the key goes on to the focused widget.
    std::function<bool()> searchAvailable;
    std::function<void()> help;
    std::function<bool()> focusSearchTarget;  // find-on-page; true when a field took the focus
    std::function<bool()> isTopmost;
  };
  static constexpr Micros kSequenceWindow = std::chrono::milliseconds(1500);

  ShellShortcuts(QWidget* shell, Callbacks callbacks);
  ~ShellShortcuts() override;

  // The rule for one key-down event; true when handled.
  bool handle(const ShortcutKey& key, bool textInputFocused);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> shell_;
  Callbacks callbacks_;
  std::optional<Micros> pendingG_;
  const QEvent* lastEvent_ = nullptr;
  quint64 lastTimestamp_ = 0;
  QPointer<QWidget> lastTarget_;
};

}  // namespace qor
