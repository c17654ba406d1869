#include "app/features/onboarding/views/onboarding_page.h"

#include "app/core/widgets/qor_centred_column.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

OnboardingPage::OnboardingPage(int maxWidth, QWidget* parent) : QWidget(parent), scroll_(new QScrollArea(this)) {
  scroll_->setFrameShape(QFrame::NoFrame);
  // The fields inside take the focus, not the scrolling frame around them.
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setAutoFillBackground(false);
  scroll_->viewport()->setAutoFillBackground(false);
  auto* column = new QorCentredColumn({maxWidth, QMargins(24, 24, 24, 24), -1}, scroll_);
  scroll_->setWidget(column);
  // Set after setWidget, which fills the content's background otherwise.
  column->setAutoFillBackground(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);
}

void OnboardingPage::setContent(QWidget* content) {
  content_ = content;
  static_cast<QorCentredColumn*>(scroll_->widget())->setChild(content);
}

}  // namespace qor
