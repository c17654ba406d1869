#include "app/core/widgets/material_icon.h"

#include <QFontDatabase>

namespace qor {

std::optional<QFont> materialIconFont(int pixelSize, bool outlined) {
  const QStringList families = QFontDatabase::families();
  QString family;
  if (outlined && families.contains(QStringLiteral("Material Icons Outlined")))
    family = QStringLiteral("Material Icons Outlined");
  else if (families.contains(QStringLiteral("Material Icons")))
    family = QStringLiteral("Material Icons");
  if (family.isEmpty()) return std::nullopt;
  QFont font(family);
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace qor
