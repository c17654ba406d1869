/*
 * Builds a card for one rider from text labels, a star disc and a painted background. The
 * constructor stores the rider, season name and live flag, then lays the children out in one row;
 * nothing here updates them afterwards. Colours are passed to the labels as functions, and the two
 * paint handlers ask for the gold at each repaint, so the card keeps no colour of its own.
 */
#include "app/core/season_blocks/views/season_mvp_badge.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {

constexpr char16_t kStar = 0xe838;  // star

QorTextLine* badgeText(const QString& text, int px, int weight, QColor (*color)()) {
  auto* line = new QorTextLine(text);
  line->setTextFont(QorType::font(px, weight));
  line->setColor(std::function<QColor()>(color));
  return line;
}
constexpr int kDisc = 40;

// The star in its gold disc.
class StarDisc : public QWidget {
 public:
  StarDisc() { setFixedSize(kDisc, kDisc); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor disc = mvpGold();
    // Only the disc's copy of the gold is made translucent; the star asks for the gold again and
    // keeps its full strength.
    disc.setAlphaF(0.14);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(rect()));
    drawMaterialIcon(p, QRectF(rect()), kStar, 24, mvpGold());
  }
};

}  // namespace

QColor mvpGold() {
  return QorColors::legible(QColor(0xFF, 0xD7, 0x00));
}

SeasonMvpBadge::SeasonMvpBadge(SeasonMvp mvp, QString seasonName, bool live, QWidget* parent)
    : QWidget(parent), mvp_(std::move(mvp)), seasonName_(std::move(seasonName)), live_(live) {
  setObjectName(QStringLiteral("standings-season-leader"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  using namespace ui;
  // The parameters were moved into the members above, so the body has to read mvp_ and
  // seasonName_, and heading() needs live_ to be set already.
  auto* head = badgeText(heading(), 12, 800, &mvpGold);
  head->setObjectName(QStringLiteral("standings-season-leader-heading"));
  auto* season = badgeText(QStringLiteral("\u00b7 ") + seasonName_, 12, 600, &QorColors::textSecondary);
  auto* name = badgeText(mvp_.displayName, 15, 800, &QorColors::textPrimary);
  name->setObjectName(QStringLiteral("standings-season-leader-name"));
  auto* points = badgeText(QString::number(mvp_.points), 18, 800, &mvpGold);
  points->setObjectName(QStringLiteral("standings-season-leader-points"));
  auto* pts = badgeText(QStringLiteral("PTS"), 10, 700, &QorColors::textMuted);
  Row{padding(14, 12, 16, 12),
      gap(12),
      new StarDisc(),
      grow(Column{gap(8), Row{gap(8), head, grow(season)}, name}),
      Column{gap(0), align(points, Qt::AlignRight), align(pts, Qt::AlignRight)}}
      .into(this);
}

QString SeasonMvpBadge::heading() const {
  return live_ ? QStringLiteral("SEASON LEADER") : QStringLiteral("RIDER OF THE SEASON");
}

void SeasonMvpBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor border = mvpGold();
  border.setAlphaF(0.45);
  QPainterPath card;
  // Half a pixel of inset keeps the 1 px border inside the widget: on a width of 200 the path runs
  // from 0.5 to 199.5 and the stroke covers 0 to 200.
  card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  p.fillPath(card, QorColors::surfaceLight());
  p.setPen(QPen(border, 1));
  p.drawPath(card);
}

}  // namespace qor
