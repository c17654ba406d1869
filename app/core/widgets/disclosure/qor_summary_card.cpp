/*
 * Builds a tappable card once, in its constructor, from an Options value: a header row, an
 * optional wrapping row of figures and a summary line. Of the options it keeps just the tap
 * callback, so changed content calls for a new card. Painting draws the background, border and
 * focus ring behind the child widgets. A left-button release and the activating keys both end in
 * the same callback.
 */
#include "app/core/widgets/disclosure/qor_summary_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/flow_layout.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qor {

namespace {

QorTextLine* line(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
  auto* l = new QorTextLine(text, parent);
  l->setTextFont(font);
  l->setColor(color);
  return l;
}
}  // namespace

// The initializer list moves just the callback out of options; the other fields are still whole
// and are read by the body below.
QorSummaryCard::QorSummaryCard(Options options, QWidget* parent) : QWidget(parent), onTap_(std::move(options.onTap)) {
  setObjectName(QStringLiteral("qor-summary-card"));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(options.title + QStringLiteral(": ") + options.actionLabel);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(QorSpace::s16, QorSpace::s16, QorSpace::s16, QorSpace::s16);
  column->setSpacing(0);

  auto* header = new QHBoxLayout();
  header->setSpacing(0);
  if (options.icon) {
    header->addWidget(new QorIconGlyph(options.icon, 20, QorColors::primary(), this));
    header->addSpacing(QorSpace::s8);
  }
  auto* title = line(options.title, QorType::headingStyle(std::nullopt, 700).font, QorColors::textPrimary(), this);
  title->setObjectName(QStringLiteral("qor-summary-card-title"));
  // Ignored drops the title's own width from the layout, so a long title gives way to the action
  // label and chevron instead of forcing the card wider.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  header->addWidget(title, 1);
  auto* action = line(options.actionLabel, QorType::captionStyle(std::nullopt, 700).font, QorColors::primary(), this);
  action->setObjectName(QStringLiteral("qor-summary-card-action"));
  header->addWidget(action);
  header->addWidget(new QorIconGlyph(materialicon::chevronRight, 18, QorColors::primary(), this));
  column->addLayout(header);

  if (!options.figures.empty()) {
    column->addSpacing(QorSpace::s16);
    auto* figures = new QWidget(this);
    figures->setObjectName(QStringLiteral("qor-summary-card-figures"));
    auto* wrap = new ui::FlowLayout(figures);
    wrap->setSpacings(QorSpace::s24, QorSpace::s8);
    wrap->setContentsMargins(0, 0, 0, 0);
    QFont valueFont = QorType::font(18, 800);
    QFont labelFont = QorType::font(12, 600);
    labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    // Six figures give shown = 4 and the last two are left out; two figures give 2, so the index
    // stays inside the vector.
    const size_t shown = std::min(options.figures.size(), size_t(kMaxFigures));
    for (size_t i = 0; i < shown; ++i) {
      auto* figure = new QWidget(figures);
      figure->setObjectName(QStringLiteral("qor-summary-figure"));
      auto* v = new QVBoxLayout(figure);
      v->setContentsMargins(0, 0, 0, 0);
      v->setSpacing(0);
      auto* value = line(options.figures[i].value, valueFont, QorColors::textPrimary(), figure);
      value->setTabular(true);
      v->addWidget(value);
      v->addWidget(line(options.figures[i].label.toUpper(), labelFont, QorColors::textMuted(), figure));
      wrap->addWidget(figure);
    }
    column->addWidget(figures);
  }
  column->addSpacing(QorSpace::s8);
  auto* summary = new QorStateText(this);
  summary->setObjectName(QStringLiteral("qor-summary-card-summary"));
  summary->setTextFont(QorType::captionStyle().font);
  summary->setColor(QorColors::textSecondary());
  summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  summary->setText(options.summary);
  column->addWidget(summary);
}

void QorSummaryCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::cardBorder(), 1));
  p.setBrush(QorColors::cardBg());
  // A 1 px pen is centred on its path, so the half pixel inset keeps the whole stroke inside the
  // widget; without it the outer half would be clipped. The 2 px focus ring is inset by 1.5 and
  // covers 0.5 to 2.5 px from the edge.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
  if (hasFocus()) {
    p.setPen(QPen(QorColors::primary(), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), QorRadius::lg, QorRadius::lg);
  }
}

void QorSummaryCard::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release to the widget that took the press even when the pointer has left it; the
  // rect test makes dragging off the card a way to cancel.
  if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
}

void QorSummaryCard::keyPressEvent(QKeyEvent* event) {
  // Without a callback these keys go on to QWidget, which leaves the event for the parent.
  if (onTap_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
    onTap_();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace qor
