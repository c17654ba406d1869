/*
 * Draws a card that says the season is on hold: a pause icon, a fixed title and a detail line. The
 * constructor builds the row once and paintEvent() paints the card behind it, so the widget keeps
 * no state of its own.
 */
#include "app/features/standings/views/season_paused_notice.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/material_icon.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/standings/views/standings_card_body.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>

namespace qor {

QString SeasonPausedNotice::defaultDetail() {
  return QStringLiteral(
      "Dizuro is on hold while the league is being built. The calendar stands still; your team, roster and history "
      "stay as they are.");
}

SeasonPausedNotice::SeasonPausedNotice(std::optional<QString> detail, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("season-paused-notice"));
  using namespace ui;
  auto* title = standingsText(QStringLiteral("Season paused \u2014 Qorvane Dizuro is in development"), 14, 800,
                              &QorColors::textPrimary);
  // The default stands in for a missing detail only; an empty string is kept and leaves the line
  // blank.
  auto* text = new QLabel(detail.value_or(defaultDetail()));
  text->setObjectName(QStringLiteral("season-paused-detail"));
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  auto* icon = new MaterialIconView(0xe034, 22, QorColors::warning());  // pause_circle
  Row{padding(16, 12, 16, 12), gap(12), align(icon, Qt::AlignTop), grow(Column{gap(4), title, text})}.into(this);
}

void SeasonPausedNotice::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  CardDecoration card = qorCardDecoration(true);
  card.shadowColor = Qt::transparent;
  // Half a pixel of inset keeps a 1 px line centred on the edge within the widget: 200 by 80 is
  // painted from 0.5 to 199.5 and 79.5.
  paintCard(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), card);
}

}  // namespace qor
