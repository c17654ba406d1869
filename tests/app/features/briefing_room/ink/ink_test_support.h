/*
 * Gives the ink tests a palette built from fixed team colours, so that expected team inks can be
 * computed the same way, and a way to hand a widget mouse events directly.
 */
#pragma once

#include "app/core/team_identity/team_identity.h"
#include "app/features/briefing_room/scene/bus_palette.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace qor::ink_test {

inline TeamIdentity teamIdentity(const QString& primary, const QString& secondary, const QString& accent) {
  TeamIdentityChanges changes;
  changes.primaryHex = primary;
  changes.secondaryHex = Clearable<QString>(secondary);
  changes.accentHex = Clearable<QString>(accent);
  return TeamIdentity::fallback(QStringLiteral("Ink Test")).copyWith(changes);
}

inline BusPalette palette() { return BusPalette::of(teamIdentity("#0D47A1", "#FFC107", "#E53935")); }

// Sends one mouse event straight to the widget (press, move with the left
// button held, release).
inline void mouse(QWidget* widget, QEvent::Type type, QPointF at) {
  // Qt names no causing button for a move, and its set of held buttons describes the state after
  // the event, so a release holds none.
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

}  // namespace qor::ink_test
