#include "app/core/theme/material_icon.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace qor {

namespace {

// The icon fonts' families once they are registered. Listing every family
// of the database costs more than drawing the glyph, and icons paint with
// every frame of the backdrop moving under the sidebar; a change of the
// database (a font added or removed) looks again.
struct IconFamilies {
  QString outlined;
  QString plain;
  bool known = false;
};

IconFamilies& iconFamilies() {
  static IconFamilies families;
  static const bool watching = [] {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { iconFamilies().known = false; });
    return true;
  }();
  Q_UNUSED(watching);
  if (!families.known) {
    const QStringList all = QFontDatabase::families();
    families.outlined =
        all.contains(QStringLiteral("Material Icons Outlined")) ? QStringLiteral("Material Icons Outlined") : QString();
    families.plain = all.contains(QStringLiteral("Material Icons")) ? QStringLiteral("Material Icons") : QString();
    // Until the icon fonts are there every call looks again, as before they were kept.
    families.known = !families.outlined.isEmpty() && !families.plain.isEmpty();
  }
  return families;
}

}  // namespace

std::optional<QFont> materialIconFont(int pixelSize, bool outlined) {
  const IconFamilies& families = iconFamilies();
  QString family;
  if (outlined && !families.outlined.isEmpty())
    family = families.outlined;
  else if (!families.plain.isEmpty())
    family = families.plain;
  if (family.isEmpty()) return std::nullopt;
  QFont font(family);
  font.setPixelSize(pixelSize);
  // An icon is the icon font's glyph or nothing: never a letter from a fallback font.
  font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

bool drawMaterialIcon(QPainter& painter, const QRectF& rect, char16_t codepoint, int pixelSize, const QColor& color,
                      bool outlined) {
  const auto font = materialIconFont(pixelSize, outlined);
  if (!font || !QFontMetricsF(*font).inFont(QChar(codepoint))) return false;
  painter.save();
  painter.setFont(*font);
  painter.setPen(color);
  painter.drawText(rect, Qt::AlignCenter, QString(QChar(codepoint)));
  painter.restore();
  return true;
}

void setMaterialButtonIcon(QPushButton* button, char16_t codepoint, int size, const QColor& color) {
  if (!button) return;
  const qreal ratio = button->devicePixelRatioF();
  QPixmap pixmap(QSize(size, size) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    if (!drawMaterialIcon(painter, QRectF(0, 0, size, size), codepoint, size, color)) return;
  }
  button->setIcon(QIcon(pixmap));
  button->setIconSize(QSize(size, size));
}

void addLeadingMaterialIcon(QLineEdit* field, char16_t codepoint, int size, const QColor& color) {
  if (!field) return;
  const qreal ratio = field->devicePixelRatioF();
  QPixmap pixmap(QSize(size, size) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    if (!drawMaterialIcon(painter, QRectF(0, 0, size, size), codepoint, size, color)) return;
  }
  field->addAction(QIcon(pixmap), QLineEdit::LeadingPosition);
}

}  // namespace qor
