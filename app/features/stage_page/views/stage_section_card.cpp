/*
 * Lays out a padded card with an optional title row above a body and paints its box, and adds two
 * small helpers for stage text. The constructor fixes the layout once, while paintEvent fetches
 * the decoration again on every repaint.
 */
#include "app/features/stage_page/views/stage_section_card.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>

#include <cmath>

namespace qor {

StageSectionCard::StageSectionCard(std::optional<QString> title, QWidget* body, QWidget* badge, QWidget* parent)
    : QWidget(parent), body_(body) {
  using namespace ui;
  std::vector<Item> head;
  if (title) {
    auto* label = new QorTextLine(*title);
    QFont font = QorType::font(12, 800);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    label->setTextFont(font);
    label->setColor(&QorColors::textMuted);
    // An ignored width hint keeps a long title from widening the card.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setObjectName(QStringLiteral("section-title"));
    if (badge) head.push_back(Row{gap(8), grow(label), badge});
    else head.push_back(Row{grow(label)});
    head.push_back(Space{12});
  } else if (badge) {
    // The badge is only placed beside a title, so without one it is deleted instead of being left
    // without a layout.
    badge->deleteLater();
  }
  Column{padding(16), head, body}.into(this);
}

void StageSectionCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  CardDecoration d = qorCardDecoration();
  // The shadow would be cut at the widget's edge; the border carries the box.
  d.shadowColor = Qt::transparent;
  paintCard(painter, QRectF(rect()), d);
}

// Whole distances below 10 lose the decimal: 5 gives "5", 5.5 gives "5.5" and 12 gives "12.0". The
// finite test keeps negative infinity away from the integer cast.
QString km(double distance) {
  if (distance < 10 && std::isfinite(distance) && distance == std::floor(distance))
    return QString::number(static_cast<qint64>(distance));
  return QString::number(distance, 'f', 1);
}

// The whole name must match after trimming and lowercasing: " Season 1 " passes, "Season 10" does
// not.
bool isPreLaunchSeason(const QString& seasonName) {
  return seasonName.trimmed().toLower() == u"season 1";
}

}  // namespace qor
