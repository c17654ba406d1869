#include "app/features/auth/views/auth_page_frame.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/adaptive/window_class.h"

#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

// Holds one child centred across, at most AuthPageFrame::kMaxWidth wide, and
// centred down while it is shorter than the view.
class CentredColumn : public QWidget {
 public:
  CentredColumn(QMargins margins, bool narrowSidesWhenCompact, QWidget* parent)
      : QWidget(parent), margins_(margins), narrowSides_(narrowSidesWhenCompact) {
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
  int heightForWidth(int w) const override { return margins_.top() + childHeight(columnWidth(w)) + margins_.bottom(); }
  QSize sizeHint() const override {
    const int w = std::min(AuthPageFrame::kMaxWidth, child_ ? child_->sizeHint().width() : 0);
    return {w + 2 * side(), heightForWidth(w + 2 * side())};
  }
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (!child_) return;
    const int w = columnWidth(width());
    const int h = childHeight(w);
    const int free = height() - margins_.top() - margins_.bottom() - h;
    child_->setGeometry((width() - w) / 2, margins_.top() + std::max(0, free / 2), w, h);
  }

 private:
  // The form pages stand closer to the sides of a compact window.
  int side() const { return narrowSides_ && isCompact(this) ? 20 : margins_.left(); }
  int columnWidth(int w) const { return std::max(0, std::min(AuthPageFrame::kMaxWidth, w - 2 * side())); }
  int childHeight(int w) const {
    if (!child_) return 0;
    return child_->hasHeightForWidth() ? child_->heightForWidth(w) : child_->sizeHint().height();
  }

  QMargins margins_;
  bool narrowSides_;
  QWidget* child_ = nullptr;
};

}  // namespace

AuthPageFrame::AuthPageFrame(Background background, Inset inset, QWidget* parent)
    : QWidget(parent), background_(background), scroll_(new QScrollArea(this)) {
  setObjectName(QStringLiteral("auth-page-frame"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  const QMargins margins = inset == Inset::form ? QMargins(24, 32, 24, 32) : QMargins(24, 24, 24, 24);
  auto* column = new CentredColumn(margins, inset == Inset::form, scroll_);
  column->setAutoFillBackground(false);
  scroll_->setWidget(column);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);
}

void AuthPageFrame::setContent(QWidget* content) {
  content_ = content;
  static_cast<CentredColumn*>(scroll_->widget())->setChild(content);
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
