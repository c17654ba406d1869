#include "app/core/widgets/qor_app_bar.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>

namespace qor {

QorAppBar::QorAppBar(QWidget* content, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  Column{padding(QorSpace::s16, QorSpace::s8), content}.into(this);
}

void QorAppBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QorColors::surface());
  p.setPen(QorColors::borderSubtle());
  p.drawLine(rect().bottomLeft(), rect().bottomRight());
}

}  // namespace qor
