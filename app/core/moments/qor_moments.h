#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace qor {

struct QorMomentSpec;

// Turns a moment's spec into feedback in place: haptic and cue when its
// pop-up kind is allowed (never for the quiet tier), the sound invite for a
// celebrating small or big moment, and the announcement for assistive
// technology through `context`'s window. Never fails.
class QorMoments {
 public:
  static void fire(QWidget* context, const QorMomentSpec& spec, std::optional<QString> announce = std::nullopt);
};

}  // namespace qor
