/*
 * Lays out a card frame around a given body widget: a header row with title and subtitle, a
 * divider, then the body, with the card painted behind them. The two text helpers make the styled
 * lines used here and by other views. The subtitle is read once, in the constructor, so going from
 * the loading bar to a known text takes a new card.
 */
#include "app/features/standings/views/standings_card_body.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>

namespace qor {

namespace {

// The 1 px divider under the header line.
class Hairline : public QWidget {
 public:
  Hairline() { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::borderSubtle()); }
};

}  // namespace

QorTextLine* standingsText(const QString& text, int pointSize, int weight, QColor (*color)(), QWidget* parent) {
  auto* line = new QorTextLine(text, parent);
  line->setTextFont(QorType::font(pointSize, weight));
  // The function is passed on, not its result, so the line can ask for the colour again.
  line->setColor(std::function<QColor()>(color));
  return line;
}

QorTextLine* standingsCapsLabel(const QString& text, QWidget* parent) {
  QFont font = QorType::font(12, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
  auto* line = new QorTextLine(text, parent);
  line->setTextFont(font);
  line->setColor(std::function<QColor()>(&QorColors::textMuted));
  return line;
}

StandingsCardBody::StandingsCardBody(const QString& title, std::optional<QString> subtitle, QWidget* body,
                                     QWidget* parent)
    : QWidget(parent), body_(body) {
  using namespace ui;
  QWidget* end = nullptr;
  // end stays null for an empty subtitle, and when() below then leaves the title alone in the row.
  if (!subtitle) {
    auto* bar = qorSkeletonBar({.width = 160, .fontSize = 14});
    end = new QorSkeleton(bar, QStringLiteral("Loading season"));
    end->setObjectName(QStringLiteral("standings-skeleton-subtitle"));
  } else if (!subtitle->isEmpty()) {
    auto* line = standingsText(*subtitle, 14, 700, &QorColors::textPrimary);
    line->setObjectName(QStringLiteral("standings-card-subtitle"));
    line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Ignored drops the text's width hint, so a long subtitle shares the row with the title
    // instead of widening the card.
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    end = line;
  }
  auto* titleLine = standingsCapsLabel(title);
  titleLine->setObjectName(QStringLiteral("standings-card-title"));
  Column{padding(16, 14, 16, 16), gap(12), Row{gap(12), grow(titleLine), when(end != nullptr, grow(end))},
         new Hairline, grow(body)}
      .into(this);
}

void StandingsCardBody::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  CardDecoration card = qorCardDecoration();
  card.shadowColor = Qt::transparent;
  paintCard(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), card);
}

}  // namespace qor
