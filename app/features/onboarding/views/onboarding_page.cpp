#include "app/features/onboarding/views/onboarding_page.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

constexpr int kInset = 24;

// Holds one child centred across, at most `maxWidth` wide, and centred down
// while it is shorter than the view.
class PageColumn : public QWidget {
 public:
  PageColumn(int maxWidth, QWidget* parent) : QWidget(parent), maxWidth_(maxWidth) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }

  void setChild(QWidget* child) {
    child_ = child;
    child->setParent(this);
    child->show();
    updateGeometry();
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return 2 * kInset + childHeight(columnWidth(w)); }
  QSize sizeHint() const override {
    const int w = std::min(maxWidth_, child_ ? child_->sizeHint().width() : 0) + 2 * kInset;
    return {w, heightForWidth(w)};
  }
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  // The child asks for a new size when its content changes (a line that
  // arrives later, an error shown): place it again and tell the scroll area.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) {
      place();
      updateGeometry();
    }
    return QWidget::event(event);
  }
  void resizeEvent(QResizeEvent*) override { place(); }

 private:
  void place() {
    if (!child_) return;
    const int w = columnWidth(width());
    const int h = childHeight(w);
    const int free = height() - 2 * kInset - h;
    child_->setGeometry((width() - w) / 2, kInset + std::max(0, free / 2), w, h);
  }

  int columnWidth(int w) const { return std::max(0, std::min(maxWidth_, w - 2 * kInset)); }
  int childHeight(int w) const {
    if (!child_) return 0;
    // Styles may set fonts when they polish; measure with those.
    child_->ensurePolished();
    return child_->hasHeightForWidth() ? child_->heightForWidth(w) : child_->sizeHint().height();
  }

  int maxWidth_;
  QWidget* child_ = nullptr;
};

}  // namespace

OnboardingPage::OnboardingPage(int maxWidth, QWidget* parent) : QWidget(parent), scroll_(new QScrollArea(this)) {
  scroll_->setFrameShape(QFrame::NoFrame);
  // The fields inside take the focus, not the scrolling frame around them.
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setAutoFillBackground(false);
  scroll_->viewport()->setAutoFillBackground(false);
  auto* column = new PageColumn(maxWidth, scroll_);
  scroll_->setWidget(column);
  // Set after setWidget, which fills the content's background otherwise.
  column->setAutoFillBackground(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);
}

void OnboardingPage::setContent(QWidget* content) {
  content_ = content;
  static_cast<PageColumn*>(scroll_->widget())->setChild(content);
}

}  // namespace qor
