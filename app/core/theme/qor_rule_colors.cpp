/*
 * Turns career phases, specialties and presence states into colours at the moment of the call.
 * Results taken from QorColors are not stored here, so callers ask again after a palette change.
 */
#include "app/core/theme/qor_rule_colors.h"

#include "app/core/theme/qor_colors.h"

namespace qor {

QColor careerPhaseColor(CareerPhase phase) {
  switch (phase) {
    case CareerPhase::developing:
      return QorColors::accent();
    case CareerPhase::rising:
      return QorColors::tealAccent();
    case CareerPhase::peak:
      return QorColors::success();
    case CareerPhase::experienced:
      return QorColors::warning();
    case CareerPhase::veteran:
      return QorColors::textSecondary();
  }
  // Reached only by a value outside the listed cases; without it the function would end without a
  // result.
  return QorColors::textSecondary();
}

QColor specialtyBaseColor(RiderSpecialty specialty) {
  // fromRgba() keeps the alpha part of the number, which the plain QColor(QRgb) constructor
  // ignores.
  return QColor::fromRgba(specialtyArgb(specialty));
}

QColor specialtyColor(RiderSpecialty specialty) {
  return QorColors::legible(specialtyBaseColor(specialty));
}

QColor presenceColor(UserPresence presence) {
  switch (presence) {
    case UserPresence::online:
      return QorColors::success();
    case UserPresence::away:
      return QorColors::jerseyYellow();
    case UserPresence::busy:
      return QorColors::error();
    case UserPresence::offline:
      return QorColors::textMuted();
  }
  return QorColors::textMuted();
}

}  // namespace qor
