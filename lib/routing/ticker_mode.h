#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace qor::routing {

// Whether animations may run at a place in the widget tree. The router turns
// ticker mode off for pages it keeps alive but does not show (pages covered
// by a pushed page, branches of a shell that are not current), so their
// animations pause; pages use it as "am I visible" too. Ticker mode is on at
// a widget unless the widget or one of its ancestors has it switched off.
// UI thread only.
class TickerMode : public QObject {
  Q_OBJECT
 public:
  static TickerMode& instance();

  static bool isEnabled(const QWidget* widget);
  // Switches ticker mode for `widget` and everything below it; emits changed() when the switch moves.
  static void setEnabled(QWidget* widget, bool enabled);
  // Calls `onChange(enabled)` whenever the ticker mode at `widget` changes, while `widget` lives.
  static void watch(QWidget* widget, std::function<void(bool)> onChange);

 Q_SIGNALS:
  // Some widget's ticker mode was switched; listeners re-read isEnabled() for their place.
  void changed();

 private:
  TickerMode() = default;
};

}  // namespace qor::routing
