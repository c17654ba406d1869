/*
 * Builds a set of small cards, each with an icon, a number or a loading skeleton, and a caption,
 * and rearranges them as the width changes. The cards are made once, in the constructor; after
 * that place only moves them between grid cells, and resizeEvent calls it when the width crosses
 * the threshold.
 */
#include "app/features/transfer_market/views/hub_figures.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"

#include <QGridLayout>
#include <QPainter>
#include <QResizeEvent>

namespace qor {

namespace {

constexpr int kOneRowFrom = 480;

class FigureCard : public QWidget {
 public:
  explicit FigureCard(const HubFigure& f) {
    setObjectName(f.key);
    using namespace ui;
    // The accent is tested for being set because calling an empty std::function throws; an absent
    // or zero value keeps the plain colours.
    const bool accented = f.value && *f.value > 0 && f.accent;
    const QColor tone = accented ? f.accent() : QorColors::textSecondary();
    QWidget* value = nullptr;
    if (f.value) {
      auto* line = new QorTextLine(QString::number(*f.value));
      line->setObjectName(f.key + QStringLiteral("-value"));
      line->setTextFont(QorType::font(18, 800));
      line->setColor(accented ? tone : QorColors::textPrimary());
      value = line;
    } else {
      value = new QorSkeleton(qorSkeletonBar({.width = 28, .height = 18}), f.loadingLabel);
    }
    auto* label = new QorTextLine(f.label.toUpper());
    label->setTextFont(QorType::font(12));
    label->setColor(&QorColors::textMuted);
    // With the horizontal size hint ignored, a long caption cannot force its column wider than its
    // share.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Column{padding(QorSpace::s12), gap(QorSpace::s4), new QorIconGlyph(f.icon, 18, tone), value, label}.into(this);
    setAccessibleName(f.label + QStringLiteral(": ") + (f.value ? QString::number(*f.value) : f.loadingLabel));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.setBrush(QorColors::surface());
    // The half-pixel inset keeps the 1 px outline, which is centred on its path, inside the
    // widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::md, QorRadius::md);
  }
};

}  // namespace

HubFigures::HubFigures(QList<HubFigure> figures, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("hub-figures"));
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(QorSpace::s8);
  for (const HubFigure& f : figures) cards_.append(new FigureCard(f));
  place(true);
}

void HubFigures::place(bool oneRow) {
  oneRow_ = oneRow;
  // Removing a card from the layout neither deletes nor reparents it, so it can be added again at
  // once.
  for (QWidget* card : cards_) grid_->removeWidget(card);
  for (int i = 0; i < cards_.size(); ++i) {
    if (oneRow) {
      grid_->addWidget(cards_[i], 0, i);
    } else {
      // Index 3, for instance, lands in row 1, column 1.
      grid_->addWidget(cards_[i], i / 2, i % 2);
    }
  }
  // Columns 2 and 3 drop to stretch 0 in the two-column form; a leftover stretch would keep space
  // for empty columns.
  for (int c = 0; c < 4; ++c) grid_->setColumnStretch(c, oneRow || c < 2 ? 1 : 0);
}

void HubFigures::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool oneRow = event->size().width() >= kOneRowFrom;
  // 480 gives one row and 479 gives two; sizes on the same side leave the grid alone.
  if (oneRow != oneRow_) place(oneRow);
}

}  // namespace qor
