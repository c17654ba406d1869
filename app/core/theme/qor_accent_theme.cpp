/*
 * Keeps the fixed list of accents, built on first use, and one notifier for the whole process that
 * starts with an entry of that list.
 */
#include "app/core/theme/qor_accent_theme.h"

namespace qor {

namespace {
// Colours are given as 0xAARRGGBB, alpha included.
QorAccentTheme accent(const char* key, const char* label, QRgb darkPrimary, QRgb darkSwatch, QRgb lightPrimary) {
  return {QString::fromLatin1(key), QString::fromLatin1(label), QColor::fromRgba(darkPrimary),
          QColor::fromRgba(darkSwatch), QColor::fromRgba(lightPrimary)};
}
}  // namespace

const QList<QorAccentTheme>& qorAccentThemes() {
  static const QList<QorAccentTheme> themes = {
      accent("qorvane", "Qorvane", 0xFF4ADE80, 0xFF4ADE80, 0xFF1A7F37),
      accent("arctic", "Arctic", 0xFF60A5FA, 0xFF60A5FA, 0xFF0969DA),
      accent("dusk", "Dusk", 0xFFA78BFA, 0xFFA78BFA, 0xFF8250DF),
  };
  return themes;
}

const QorAccentTheme& qorArcticAccent() {
  // Tied to the list's order: index 1 is the second entry, so reordering the list changes the
  // starting accent.
  return qorAccentThemes().at(1);
}

std::optional<QorAccentTheme> qorAccentThemeByKey(const QString& key) {
  // The match is exact and case-sensitive: "arctic" is found, "Arctic" is not.
  for (const QorAccentTheme& theme : qorAccentThemes())
    if (theme.key == key) return theme;
  return std::nullopt;
}

ValueNotifier<QorAccentTheme>& qorAccentNotifier() {
  static ValueNotifier<QorAccentTheme> notifier(qorArcticAccent());
  return notifier;
}

}  // namespace qor
