/*
 * Shows one of several body widgets at a time under a header and a row of segments. A click or key
 * on a segment calls back into select, which stores the index, rebuilds the segments for the new
 * highlight and then swaps the body through showSelected. setTabs ends with the same two steps
 * after replacing the bodies. The bodies live under one host widget, hidden unless selected, and
 * the host sits in a scroll area when the card has a fixed height. selected_ indexes tabs_, while
 * shown_ tracks the body on display.
 */
#include "app/core/widgets/disclosure/qor_tabbed_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/motion/qor_cross_fade.h"
#include "app/core/widgets/qor_dot.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/motion/motion.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>

namespace qor {

namespace {


// One segment of the selector: the tab's label, tinted when selected.
class Segment : public QWidget {
 public:
  // The selected state is fixed at construction and has no setter, so the card makes new segments
  // when the selection changes.
  Segment(QString label, bool selected, std::function<void()> choose, QWidget* parent)
      : QWidget(parent), label_(std::move(label)), selected_(selected), choose_(std::move(choose)) {
    setMinimumHeight(QorSize::tapTarget);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  static QFont labelFont() {
    QFont f = QorType::bodyStyle(std::nullopt, 700).font;
    f.setPixelSize(14);
    return f;
  }
  QSize sizeHint() const override {
    return QSize(int(QFontMetricsF(labelFont()).horizontalAdvance(label_)) + 2 * QorSpace::s8, QorSize::tapTarget);
  }
  // The minimum leaves the label out, so a narrow card can squeeze the segments, and paintEvent
  // then elides the text.
  QSize minimumSizeHint() const override { return QSize(2 * QorSpace::s8, QorSize::tapTarget); }
  bool isSelected() const { return selected_; }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (selected_) p.fillRect(rect(), qorWithOpacity(QorColors::primary(), 0.14));
    p.setFont(labelFont());
    p.setPen(selected_ ? QorColors::primary() : QorColors::textSecondary());
    const QRect text = rect().adjusted(QorSpace::s8, 0, -QorSpace::s8, 0);
    p.drawText(text, Qt::AlignCenter, QFontMetricsF(labelFont()).elidedText(label_, Qt::ElideRight, text.width()));
    if (hasFocus()) {
      p.setPen(QPen(QorColors::primary(), 2));
      p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) choose_();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return) {
      choose_();
      return;
    }
    QWidget::keyPressEvent(e);
  }

 private:
  QString label_;
  bool selected_;
  std::function<void()> choose_;
};

// The outline around the segments and the lines between them.
class SelectorFrame : public QWidget {
 public:
  using QWidget::QWidget;
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::md, QorRadius::md);
    const auto segments = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The selector's layout leaves 1 px between segments, and the line is centred in that gap: a
    // second segment at x = 101 gets its line at 100.5, filling pixel column 100. The first
    // segment, at x = 0, gets none.
    for (QWidget* s : segments)
      if (s->x() > 0) p.drawLine(QPointF(s->x() - 0.5, 0), QPointF(s->x() - 0.5, height()));
  }
};

// The last body, painted over the new one while it fades out.

}  // namespace

QorTabbedCard::QorTabbedCard(Options options, std::vector<QorCardTab> tabs, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), tabs_(std::move(tabs)) {
  setObjectName(QStringLiteral("qor-tabbed-card"));
  // With no tabs, last is 0 and not -1, which keeps the clamp's bounds in order. With three tabs
  // an initialIndex of 7 becomes 2 and -1 becomes 0.
  const int last = std::max(0, int(tabs_.size()) - 1);
  selected_ = std::clamp(options_.initialIndex, 0, last);
  const QorCardStyle style = QorStyles::card();
  if (options_.height) setFixedHeight(*options_.height);

  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(style.padding);
  column_->setSpacing(0);

  const QColor dotColor = options_.statusColor.value_or(QorColors::textSecondary());
  auto statusText = [&](QWidget* owner) {
    auto* text = new QorTextLine(options_.status, owner);
    text->setObjectName(QStringLiteral("qor-tabbed-card-status"));
    text->setTextFont(QorType::bodyStyle().font);
    text->setColor(QorColors::textSecondary());
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return text;
  };

  auto* header = new QHBoxLayout();
  header->setSpacing(0);
  if (options_.icon) {
    header->addWidget(new QorIconGlyph(options_.icon, 18, QorColors::textSecondary(), this));
    header->addSpacing(QorSpace::s8);
  }
  auto* title = new QorTextLine(options_.title, this);
  title->setObjectName(QStringLiteral("qor-tabbed-card-title"));
  title->setTextFont(QorType::headingStyle(std::nullopt, 800).font);
  title->setColor(QorColors::textPrimary());
  const bool hasStatus = !options_.status.isEmpty();
  if (hasStatus && statusIsInline()) {
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    header->addWidget(title);
    header->addSpacing(QorSpace::s16);
    header->addStretch(1);
    header->addWidget(new QorDot(dotColor, 8, 0, this));
    header->addSpacing(QorSpace::s8);
    auto* status = statusText(this);
    status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    header->addWidget(status, 0);
  } else {
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    header->addWidget(title, 1);
  }
  column_->addLayout(header);
  if (hasStatus && !statusIsInline()) {
    column_->addSpacing(QorSpace::s4);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(28, 0, 0, 0);
    row->setSpacing(QorSpace::s8);
    row->addWidget(new QorDot(dotColor, 8, 0, this));
    row->addWidget(statusText(this), 1);
    column_->addLayout(row);
  }

  // This is a widget rather than layout spacing so that rebuildSelector can hide the gap together
  // with the selector.
  selectorGap_ = new QWidget(this);
  selectorGap_->setFixedHeight(QorSpace::s16);
  column_->addWidget(selectorGap_);
  selector_ = new SelectorFrame(this);
  selector_->setObjectName(QStringLiteral("qor-tabbed-card-selector"));
  new QHBoxLayout(selector_);
  selector_->layout()->setContentsMargins(0, 0, 0, 0);
  selector_->layout()->setSpacing(1);
  column_->addWidget(selector_);
  column_->addSpacing(QorSpace::s16);

  bodyHost_ = new QWidget(this);
  bodyLayout_ = new QVBoxLayout(bodyHost_);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  if (options_.height) {
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(bodyHost_);
    // QScrollArea::setWidget turns on the background fill of its widget, so the fill has to be
    // switched off after that call; otherwise it would cover the card's painted background.
    scroll_->viewport()->setAutoFillBackground(false);
    bodyHost_->setAutoFillBackground(false);
    column_->addWidget(scroll_, 1);
  } else {
    column_->addWidget(bodyHost_);
    column_->addStretch(1);
  }
  fade_ = std::make_unique<QorCrossFade>(bodyHost_);
  for (auto& tab : tabs_)
    if (tab.body) {
      tab.body->setParent(bodyHost_);
      // An explicitly hidden body stays hidden when the host is shown; showSelected then shows the
      // chosen one.
      tab.body->hide();
    }
  rebuildSelector();
  showSelected(false);
}

// An explicit statusInline wins; otherwise a card with a fixed height puts the status in the
// header row and one without puts it below. A height of 240 with statusInline = false therefore
// still gives the separate row.
bool QorTabbedCard::statusIsInline() const {
  return options_.statusInline.value_or(options_.height.has_value());
}

void QorTabbedCard::rebuildSelector() {
  const bool many = tabs_.size() > 1;
  selector_->setVisible(many);
  selectorGap_->setVisible(many);
  while (QLayoutItem* item = selector_->layout()->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (!many) return;
  for (int i = 0; i < int(tabs_.size()); ++i) {
    auto* segment = new Segment(
        tabs_[size_t(i)].label, i == selected_, [this, i] { select(i); }, selector_);
    segment->setObjectName(tabs_[size_t(i)].key);
    selector_->layout()->addWidget(segment);
  }
}

// Unlike in the constructor and setTabs, an index out of range is ignored rather than clamped:
// with three tabs, select(3) changes nothing.
void QorTabbedCard::select(int index) {
  if (index < 0 || index >= int(tabs_.size()) || index == selected_) return;
  selected_ = index;
  rebuildSelector();
  showSelected(true);
}

// The old bodies are deleted at once, so the new tabs must bring bodies of their own. shown_ is a
// QPointer and turns null when its body is deleted, so showSelected does not touch the old one.
void QorTabbedCard::setTabs(std::vector<QorCardTab> tabs) {
  for (auto& tab : tabs_) delete tab.body;
  tabs_ = std::move(tabs);
  for (auto& tab : tabs_)
    if (tab.body) {
      tab.body->setParent(bodyHost_);
      tab.body->hide();
    }
  if (selected_ >= int(tabs_.size())) selected_ = std::max(0, int(tabs_.size()) - 1);
  rebuildSelector();
  showSelected(false);
}

void QorTabbedCard::showSelected(bool crossFade) {
  QWidget* next = selected_ < int(tabs_.size()) ? tabs_[size_t(selected_)].body : nullptr;
  // The old body is handed over while it is still shown and laid out, so this has to come before
  // the hide below. Null means there is nothing to fade from; start is called for the next body in
  // either case.
  fade_->capture(crossFade && shown_ != next ? shown_.data() : nullptr);
  if (shown_ && shown_ != next) {
    // An effect left on the leaving body would still be there when its tab is chosen again.
    shown_->setGraphicsEffect(nullptr);
    shown_->hide();
    bodyLayout_->removeWidget(shown_);
  }
  shown_ = next;
  // A tab without a body, or an empty tab list, leaves the area empty and shown_ null.
  if (!next) return;
  bodyLayout_->addWidget(next, 0, Qt::AlignTop);
  next->show();
  fade_->start(next);
}

void QorTabbedCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QorStyles::card().paint(p, QRectF(rect()));
}

}  // namespace qor
