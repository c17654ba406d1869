#include "app/features/auth/views/auth_page_frame.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_centred_column.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

AuthPageFrame::AuthPageFrame(Background background, Inset inset, QWidget* parent)
    : QWidget(parent), background_(background) {
  setObjectName(QStringLiteral("auth-page-frame"));
  const QMargins margins = inset == Inset::form ? QMargins(24, 32, 24, 32) : QMargins(24, 24, 24, 24);
  // The form pages stand closer to the sides of a compact window.
  auto* column = new QorCentredColumn({kMaxWidth, margins, inset == Inset::form ? 20 : -1});
  // See-through: the page's backdrop below shows behind the form.
  scroll_ = ui::seeThroughScroll(column, this);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);
}

void AuthPageFrame::setContent(QWidget* content) {
  content_ = content;
  static_cast<QorCentredColumn*>(scroll_->widget())->setChild(content);
}

void AuthPageFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QorColors::background());
  switch (background_) {
    case Background::backdrop: {
      // The app's backdrop: a faint glow of the accent from the top.
      QLinearGradient glow(0, 0, 0, height());
      glow.setColorAt(0, QorColors::photoVeil(QColor(0x33, 0x22, 0x55, 0x40), 0.0));
      glow.setColorAt(1, Qt::transparent);
      p.fillRect(rect(), glow);
      break;
    }
    case Background::gradientVeil: {
      QLinearGradient veil(0, 0, 0, height());
      veil.setColorAt(0, QorColors::photoVeil(QColor::fromRgba(0xBB060A12), 0.72));
      veil.setColorAt(1, QorColors::photoVeil(QColor::fromRgba(0xDD060A12), 0.86));
      p.fillRect(rect(), veil);
      break;
    }
    case Background::flatVeil:
      p.fillRect(rect(), QorColors::photoVeil(QColor::fromRgba(0x99000000)));
      break;
    case Background::plain:
      break;
  }
}

}  // namespace qor
