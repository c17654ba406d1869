/*
 * Builds the labels, buttons and icons of the onboarding pages, mostly by handing text and style
 * to the shared sign-in helpers. Colours and text styles travel as functions rather than values,
 * so that they can be asked again after a palette change.
 */
#include "app/features/onboarding/views/onboarding_kit.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/features/auth/auth_api.h"
#include "lib/base/notifier.h"

#include <QLabel>
#include <QPushButton>

namespace qor::onboardingkit {

QorIconGlyph* icon(char16_t codePoint, int size, std::function<QColor()> color) {
  auto* glyph = new QorIconGlyph(codePoint, size, color());
  // The glyph is the connection's context, so the connection ends with it. The lambda keeps its
  // own copy of `color`, which must stay callable that long.
  QObject::connect(&qorThemeChanges(), &Notifier::changed, glyph, [glyph, color] { glyph->setColor(color()); });
  return glyph;
}

QLabel* title(const QString& text, int weight) {
  return authkit::label(
      text, [weight] { return QorType::headingStyle(std::nullopt, weight); }, Qt::AlignHCenter,
      QStringLiteral("onboarding-title"));
}

QLabel* lead(const QString& text, std::function<QColor()> color) {
  // Calling an empty function would throw, so the default goes in before the capture.
  if (!color) color = [] { return QorColors::textMuted(); };
  return authkit::label(
      text, [color] { return QorType::bodyStyle(color()); }, Qt::AlignHCenter);
}

QPushButton* mainButton(const QString& text, const QString& name, int size, int weight) {
  QPushButton* button = authkit::mainButton(text, name);
  button->setFont(QorType::font(size, weight));
  return button;
}

QLabel* smallNote(const QString& text, const QString& name) {
  return authkit::label(
      text, [] { return QorType::captionStyle(QorColors::textMuted(), 400); }, Qt::AlignHCenter, name);
}

}  // namespace qor::onboardingkit
