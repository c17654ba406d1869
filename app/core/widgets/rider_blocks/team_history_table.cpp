/*
 * Builds a season history as one column: caption, heads, divider, then a tile for each row or a
 * message when there are none. heads() and rowTile() lay out the same columns with the same growth
 * shares and fixed widths, which is what lines them up, so a change to one needs the same change
 * in the other. The constructor builds everything once from rows_; nothing here updates the tiles
 * later.
 */
#include "app/core/widgets/rider_blocks/team_history_table.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>

namespace qor {

namespace {

constexpr int kPosWidth = 40;
constexpr int kPtsWidth = 56;
// Also left blank in the heads and in rows without a season id, so the number columns don't shift
// where no chevron is drawn.
constexpr int kArrowWidth = 20;

// The colour comes as a function, so the line can ask for it again instead of keeping the value of
// one moment.
QorTextLine* cell(const QString& text, const QFont& font, std::function<QColor()> color, bool right,
                  const QString& key = {}) {
  auto* line = new QorTextLine(text);
  line->setTextFont(font);
  line->setColor(std::move(color));
  if (right) line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // With the width ignored, a long season or division name doesn't ask for more room than its
  // column has.
  line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  if (!key.isEmpty()) line->setObjectName(key);
  return line;
}

QWidget* fixedWidth(QWidget* w, int width) {
  // A layout gives an ignored width nothing, whatever its minimum.
  w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  w->setFixedWidth(width);
  return w;
}

// A 1 px line in the middle of a 12 px band.
class HistoryDivider : public QWidget {
 public:
  HistoryDivider() {
    setFixedHeight(12);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // At the fixed height of 12 the line is drawn at y = 6.
    p.fillRect(QRect(0, height() / 2, width(), 1), QorColors::borderSubtle());
  }
};

class HistoryChevron : public QWidget {
 public:
  HistoryChevron() { setFixedSize(kArrowWidth, 16); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Drawn against the right edge: in a width of 20 the 16 px icon starts at x = 4, which leaves
    // a small gap after the points.
    drawMaterialIcon(p, QRectF(width() - 16, 0, 16, 16), materialicon::chevronRight, 16, QorColors::textMuted());
  }
};

QWidget* heads() {
  using namespace ui;
  const QFont font = QorType::captionStyle().font;
  auto muted = [] { return QorColors::textMuted(); };
  // POS, PTS and the arrow take 40 + 56 + 20 = 116 px; SEASON and DIVISION share the rest 5 to 4.
  return Row{grow(cell(QStringLiteral("SEASON"), font, muted, false), 5),
             grow(cell(QStringLiteral("DIVISION"), font, muted, false), 4),
             fixedWidth(cell(QStringLiteral("POS"), font, muted, true), kPosWidth),
             fixedWidth(cell(QStringLiteral("PTS"), font, muted, true), kPtsWidth), Space{kArrowWidth}}
      .widget();
}

QWidget* rowTile(const TeamHistoryRow& row, int index, const TeamHistoryTable::OnTap& onTap) {
  using namespace ui;
  const QFont body = QorType::bodyStyle().font;
  const int position = row.finalPosition;
  QFont posFont = QorType::font(14, TeamHistoryTable::positionWeight(position));
  // Worked out once while the tile is built and captured by value below; the other cells'
  // functions ask QorColors on each call.
  const QColor posColor = TeamHistoryTable::positionColor(position);
  QWidget* line =
      Row{padding(0, 10),
          grow(cell(row.seasonName, body, [] { return QorColors::textPrimary(); }, false, QStringLiteral("team-history-season")), 5),
          grow(cell(row.divisionName.value_or(QStringLiteral("\u2014")), body, [] { return QorColors::textSecondary(); },
                    false, QStringLiteral("team-history-division")),
               4),
          fixedWidth(cell(QString::number(position), posFont, [posColor] { return posColor; }, true,
                          QStringLiteral("team-history-position")),
                     kPosWidth),
          fixedWidth(cell(QString::number(row.totalPoints), body, [] { return QorColors::textPrimary(); }, true,
                          QStringLiteral("team-history-points")),
                     kPtsWidth),
          row.seasonId.isEmpty() ? Item(Space{kArrowWidth}) : Item(new HistoryChevron)}
          .widget();
  // The fallback is for the label only; the visible cell shows the name as it came, even when
  // empty. An unnamed season without a division, in position 2 with 40 points, gives "Season, no
  // division, position 2, 40 points".
  const QString name = row.seasonName.isEmpty() ? QStringLiteral("Season") : row.seasonName;
  const QString label = name + QStringLiteral(", ") + row.divisionName.value_or(QStringLiteral("no division")) +
                        QStringLiteral(", position ") + QString::number(position) + QStringLiteral(", ") +
                        QString::number(row.totalPoints) + QStringLiteral(" points");
  // A season without an id has no report to open.
  TapTarget::Action action;
  // The row is captured by value, so the tap doesn't depend on the reference passed in, which may
  // be gone by then. Without an id or a callback the action stays empty.
  if (!row.seasonId.isEmpty() && onTap) action = [onTap, row] { onTap(row); };
  auto* tile = new TapTarget(line, std::move(action), {}, label, 8);
  tile->setFillsChild(true);
  // The row takes the table's width; its cells cut their texts instead of widening it.
  tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  tile->setObjectName(QStringLiteral("team-history-row-") + QString::number(index));
  return tile;
}

}  // namespace

// Places 1 to 3 pass their medal colour through QorColors::legible(); any other number, 0 and
// negatives included, takes the secondary text colour.
QColor TeamHistoryTable::positionColor(int position) {
  switch (position) {
    case 1: return QorColors::legible(QColor::fromRgba(0xFFFFD700));
    case 2: return QorColors::legible(QColor::fromRgba(0xFFC0C0C0));
    case 3: return QorColors::legible(QColor::fromRgba(0xFFCD7F32));
    default: return QorColors::textSecondary();
  }
}

// Heavy for the same three places that positionColor() singles out: 3 gives 800, while 4 and 0
// give 600.
int TeamHistoryTable::positionWeight(int position) {
  return position >= 1 && position <= 3 ? 800 : 600;
}

TeamHistoryTable::TeamHistoryTable(QList<TeamHistoryRow> rows, OnTap onTap, QWidget* parent)
    : QWidget(parent), rows_(std::move(rows)), onTap_(std::move(onTap)) {
  using namespace ui;
  setObjectName(QStringLiteral("team-history-table"));
  auto* caption = qorPlainLabel(QStringLiteral("SEASON HISTORY"), QorType::captionStyle(QorColors::textMuted()),
                                QStringLiteral("team-history-caption"));
  std::vector<Item> items{caption, Space{8}, heads(), new HistoryDivider};
  // The heads and divider stay above the message. TeamHistoryLoader builds no table for an empty
  // list, so this branch serves code that creates the table directly.
  if (rows_.isEmpty()) {
    auto* empty = qorFlowLabel(QStringLiteral("No season history yet \u2014 check back after the first season concludes."),
                               QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("team-history-empty"));
    empty->setAlignment(Qt::AlignCenter);
    items.push_back(Space{16});
    items.push_back(empty);
    items.push_back(Space{16});
  } else {
    for (int i = 0; i < rows_.size(); ++i) items.push_back(rowTile(rows_[i], i, onTap_));
  }
  Column{items}.into(this);
}

}  // namespace qor
