#pragma once

#include "lib/base/notifier.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One of the three accent themes: which colour is the app's primary colour.
struct QorAccentTheme {
  QString key;          // "qorvane", "arctic", "dusk"
  QString label;        // shown in pickers
  QColor darkPrimary;   // primary while the dark palette is active
  QColor darkSwatch;    // the picker swatch while the dark palette is active
  QColor lightPrimary;  // primary, and swatch, while the light palette is active

  bool operator==(const QorAccentTheme&) const = default;
};

// The accent themes in picker order: Qorvane, Arctic, Dusk.
const QList<QorAccentTheme>& qorAccentThemes();
const QorAccentTheme& qorArcticAccent();
std::optional<QorAccentTheme> qorAccentThemeByKey(const QString& key);

// The accent in use. Arctic at every start; the choice is never stored (the
// settings screen sets it for the rest of the run).
ValueNotifier<QorAccentTheme>& qorAccentNotifier();

}  // namespace qor
