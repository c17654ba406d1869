/*
 * Lays out one content widget on a rounded box and registers that box as an opaque cover with the
 * living background.
 */
#include "app/core/widgets/qor_surface.h"

#include "app/core/theme/qor_styles.h"
#include "app/core/widgets/backdrop/qor_living_background.h"

#include <QPainter>
#include <QVBoxLayout>

namespace qor {

QorSurface::QorSurface(QWidget* content, std::optional<QMargins> padding, QWidget* parent)
    : QWidget(parent), content_(content) {
  setObjectName(QStringLiteral("qor-surface"));
  const QorCardStyle style = QorStyles::surface();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(padding.value_or(style.padding));
  layout->setSpacing(0);
  // Content may be null, which leaves an empty box.
  if (content_) layout->addWidget(content_);
  QorLivingBackground::addOpaqueCover(this, style.decoration.radius);
}

void QorSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The style is fetched at each paint, whereas padding and cover radius are set once.
  QorStyles::surface().paint(p, QRectF(rect()));
}

}  // namespace qor
