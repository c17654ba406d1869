#include "app/core/widgets/qor_button.h"

#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/material_icon.h"
#include "lib/base/notifier.h"

#include <QPushButton>

namespace qor {

QPushButton* qorButton(const QString& label, const QString& key, QorButtonKind kind, QorButtonTone tone, char16_t icon,
                       int iconSize) {
  auto* button = new QPushButton(label);
  button->setObjectName(key);
  qorSetButtonKind(button, kind);
  qorSetButtonTone(button, tone);
  QString spoken = label;
  button->setAccessibleName(spoken.replace(QStringLiteral("&&"), QStringLiteral("&")));
  button->setCursor(Qt::PointingHandCursor);
  button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  if (icon) {
    // The icon is a picture in the colour of the moment: it is drawn again
    // whenever the palette or the accent changes, as the label's colour is.
    const auto draw = [button, icon, iconSize, kind, tone] {
      setMaterialButtonIcon(button, icon, iconSize, QorStyles::button(kind).toned(qorButtonToneColor(tone)).foreground);
    };
    draw();
    QObject::connect(&qorThemeChanges(), &Notifier::changed, button, draw);
  }
  return button;
}

QString qorButtonLabel(const QString& text) {
  QString label = text;
  return label.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace qor
