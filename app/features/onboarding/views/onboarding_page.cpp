/*
 * Fills the page with a scroll area around a centred column. The constructor makes both, and
 * setContent() later hands the content to that column.
 */
#include "app/features/onboarding/views/onboarding_page.h"

#include "app/core/widgets/qor_centred_column.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

OnboardingPage::OnboardingPage(int maxWidth, QWidget* parent) : QWidget(parent) {
  auto* column = new QorCentredColumn({maxWidth, QMargins(24, 24, 24, 24), -1});
  scroll_ = ui::seeThroughScroll(column, this);
  // The fields inside take the focus, not the scrolling frame around them.
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);
}

void OnboardingPage::setContent(QWidget* content) {
  content_ = content;
  // The cast is unchecked: it relies on the constructor having put a QorCentredColumn, and nothing
  // else, in the scroll area.
  static_cast<QorCentredColumn*>(scroll_->widget())->setChild(content);
}

}  // namespace qor
