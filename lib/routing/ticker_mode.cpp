/*
 * Marks switched-off widgets with a dynamic property and answers queries by walking up the
 * parents. One process-wide object signals each switch, and watchers then work out their own place
 * again.
 */
#include "lib/routing/ticker_mode.h"

#include <QWidget>

#include <memory>

namespace qor::routing {

namespace {
constexpr char kOffProperty[] = "qorTickerModeOff";
}

TickerMode& TickerMode::instance() {
  static TickerMode* mode = new TickerMode;  // lives as long as the process
  return *mode;
}

bool TickerMode::isEnabled(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (w->property(kOffProperty).toBool()) return false;
  return true;
}

void TickerMode::setEnabled(QWidget* widget, bool enabled) {
  if (!widget) return;
  const bool wasOff = widget->property(kOffProperty).toBool();
  if (wasOff == !enabled) return;
  // Setting an invalid QVariant removes a dynamic property, so "on" leaves no trace on the widget.
  widget->setProperty(kOffProperty, enabled ? QVariant() : QVariant(true));
  Q_EMIT instance().changed();
}

void TickerMode::watch(QWidget* widget, std::function<void(bool)> onChange) {
  if (!widget || !onChange) return;
  auto last = std::make_shared<bool>(isEnabled(widget));
  connect(&instance(), &TickerMode::changed, widget, [widget, last, onChange = std::move(onChange)] {
    const bool now = isEnabled(widget);
    // changed() reaches every watcher, wherever the switch was; comparing with the last value
    // drops those that did not alter this widget's mode.
    if (now == *last) return;
    *last = now;
    onChange(now);
  });
}

}  // namespace qor::routing
