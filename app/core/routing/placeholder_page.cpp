#include "app/core/routing/placeholder_page.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace qor {

PlaceholderPage::PlaceholderPage(const ScreenRequest& request, QWidget* parent)
    : QWidget(parent), screen_(request.screen), route_(request.route), label_(new QLabel(this)) {
  setObjectName(QStringLiteral("placeholder-page"));
  label_->setObjectName(QStringLiteral("placeholder-page-text"));
  label_->setTextFormat(Qt::PlainText);  // the location may come from a link
  label_->setAlignment(Qt::AlignCenter);
  label_->setWordWrap(true);
  QString text = screenTitle(request) + QLatin1Char('\n') + request.route;
  if (!request.state.location.isEmpty() && request.state.location != request.route)
    text += QLatin1Char('\n') + request.state.location;
  label_->setText(text);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->addStretch(1);
  layout->addWidget(label_);
  layout->addStretch(2);
  applyStyle();
}

QString PlaceholderPage::text() const {
  return label_->text();
}

QString PlaceholderPage::screenTitle(const ScreenRequest& request) {
  if (request.gate.isEmpty()) return request.screen;
  return request.screen + QStringLiteral(" inside ") + request.gate;
}

void PlaceholderPage::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) applyStyle();
}

void PlaceholderPage::applyStyle() {
  label_->setFont(QorType::font(15));
  QPalette p = label_->palette();
  p.setColor(QPalette::WindowText, QorColors::textSecondary());
  label_->setPalette(p);
}

}  // namespace qor
