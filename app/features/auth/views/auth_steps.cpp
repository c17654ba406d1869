#include "app/features/auth/views/auth_steps.h"

#include <QVBoxLayout>

namespace qor {

AuthSteps::AuthSteps(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

void AuthSteps::addPage(QWidget* page) {
  page->setVisible(pages_.size() == current_);
  pages_.append(page);
  layout()->addWidget(page);
}

void AuthSteps::setCurrentIndex(int index) {
  current_ = index;
  // Show the new page first, so focus that leaves the old one has somewhere to go.
  pages_[index]->show();
  for (qsizetype i = 0; i < pages_.size(); ++i)
    if (i != index) pages_[i]->hide();
}

}  // namespace qor
