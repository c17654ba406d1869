#include "app/core/shell/shell_nav_scroll.h"

#include "app/core/theme/qor_styles.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace qor {

namespace {

// The visible bar: only a handle, a pixel clear of either side, in the
// scroll bar style's colours; nothing while there is nothing to scroll.
class NavScrollBar : public QScrollBar {
 public:
  explicit NavScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setObjectName(QStringLiteral("shell-nav-scroll-bar"));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (maximum() <= minimum()) return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect slider = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    const QorScrollBarStyle s = QorStyles::scrollBar();
    const QColor fill = isSliderDown() ? s.handlePressed : underMouse() ? s.handleHover : s.handle;
    const QRectF handle = QRectF(1, slider.top() + s.inset, width() - 2, slider.height() - 2 * s.inset);
    if (handle.height() <= 0 || handle.width() <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(handle, handle.width() / 2, handle.width() / 2);
  }
};

}  // namespace

ShellNavScroll::ShellNavScroll(QWidget* content, int barWidth, QWidget* parent)
    : QScrollArea(parent), bar_(new NavScrollBar(this)), barWidth_(barWidth) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The area's own bar keeps the range and the value but takes no width.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);
  setWidget(content);
  content->setAutoFillBackground(false);
  QScrollBar* own = verticalScrollBar();
  connect(own, &QScrollBar::rangeChanged, this, [this] { follow(); });
  connect(own, &QScrollBar::valueChanged, bar_, &QScrollBar::setValue);
  connect(bar_, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
  follow();
}

QScrollBar* ShellNavScroll::bar() const {
  return bar_;
}

namespace {
constexpr int kRevealMargin = 8;
}

void ShellNavScroll::reveal(QWidget* child) {
  if (child && widget() && widget()->isAncestorOf(child)) ensureWidgetVisible(child, 0, kRevealMargin);
}

bool ShellNavScroll::canHold(const QWidget* child) const {
  return child && viewport()->height() >= child->height() + 2 * kRevealMargin;
}

void ShellNavScroll::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  follow();
}

void ShellNavScroll::follow() {
  const QScrollBar* own = verticalScrollBar();
  bar_->setRange(own->minimum(), own->maximum());
  bar_->setPageStep(own->pageStep());
  bar_->setSingleStep(own->singleStep());
  bar_->setValue(own->value());
  bar_->setGeometry(width() - barWidth_, 0, barWidth_, height());
  bar_->setVisible(own->maximum() > own->minimum());
  bar_->raise();
}

}  // namespace qor
