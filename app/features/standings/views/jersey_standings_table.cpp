/*
 * Builds the card that shows the first ten rows of one jersey's board. While loading, the card
 * holds a skeleton; otherwise it holds an AdaptiveTable that is given two ways to show a row: the
 * cell painters from jerseyStandingsColumns and a JerseyCard made on request. Both draw the value
 * through JerseyStandingValue, measured against the board's first row. The painters and callbacks
 * hold copies of the rows, so a new board needs a new JerseyStandingsTable.
 */
#include "app/features/standings/views/jersey_standings_table.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/standings/views/jersey_parts.h"
#include "app/core/standings/views/jersey_standing_value.h"
#include "app/features/standings/views/standings_card_body.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/list/list_row.h"

#include <QPainter>

namespace qor {

namespace {

using jersey_parts::leaderOf;

// The compact form's card: position, short name and value.
class JerseyCard : public ui::ListRow {
 public:
  // Owns copies of the row and the leader, so a card does not depend on the table or list it was
  // made from.
  JerseyCard(JerseyStandingRow row, std::optional<JerseyStandingRow> leader, QColor color)
      : row_(std::move(row)), leader_(std::move(leader)), color_(color) {}
  int height(int) const override { return 40; }
  QString key() const override { return QStringLiteral("jersey-card-") + row_.riderId; }
  // Reads out displayName as it stands, while paint passes it through formatRiderName and may cut
  // it with an ellipsis.
  QString accessibleText() const override {
    return QString::number(row_.position) + u' ' + row_.displayName + QStringLiteral(", ") +
           jerseyValueText(row_, leader_);
  }
  void paint(QPainter& p, const QRect& rect, const ui::ListRowState&) const override {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The 2.5 px inset above and below turns the 40 px row into a 35 px box and leaves a gap
    // between neighbouring cards. The half pixel centres the 1 px border on the pixel grid.
    const QRectF box = QRectF(rect).adjusted(0.5, 2.5, -0.5, -2.5);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(QorColors::surface());
    p.drawRoundedRect(box, 8, 8);
    p.setFont(QorType::font(12, 700));
    p.setPen(QorColors::textMuted());
    p.drawText(QRectF(box.left() + 10, box.top(), 28, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QString::number(row_.position));
    const QRectF valueBox(box.right() - 100, box.top(), 90, box.height());
    const QFont nameFont = QorType::font(13, 600);
    p.setFont(nameFont);
    p.setPen(QorColors::textPrimary());
    // The name fills what the position and the value leave, with 8 px spare. In a 320 px row the
    // box starts at 0.5 and the value at 219.5, so the name gets 219.5 - 0.5 - 48 = 171 px from
    // 40.5 to 211.5.
    const QRectF nameBox(box.left() + 40, box.top(), valueBox.left() - box.left() - 48, box.height());
    p.drawText(
        nameBox, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(nameFont).elidedText(formatRiderName(row_.displayName), Qt::ElideRight, int(nameBox.width())));
    JerseyStandingValue::paint(p, valueBox, row_, leader_, 12, 800, color_);
    p.restore();
  }

 private:
  JerseyStandingRow row_;
  std::optional<JerseyStandingRow> leader_;
  QColor color_;
};
}  // namespace

QList<AdaptiveColumn> jerseyStandingsColumns(QColor color, std::optional<JerseyStandingRow> leader,
                                             QList<JerseyStandingRow> rows) {
  // The three painters share this one list, which lives until the last copy of a painter is gone.
  // Row numbers passed to them index this list, so it must match the rows given to setRows.
  auto shared = std::make_shared<QList<JerseyStandingRow>>(std::move(rows));
  QList<AdaptiveColumn> columns;
  AdaptiveColumn place{.label = QStringLiteral("#"), .width = 28, .flex = 0};
  place.paintCell = [shared](QPainter& p, const QRect& cell, int row) {
    // A row number outside the list draws nothing; the other two painters keep the same rule.
    if (row < 0 || row >= shared->size()) return;
    p.save();
    p.setFont(QorType::font(13, 800));
    p.setPen(QorColors::textPrimary());
    // Prints the position stored in the row, not the row index plus one, so equal positions show
    // as equal.
    p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, QString::number((*shared)[row].position));
    p.restore();
  };
  AdaptiveColumn rider{.label = QStringLiteral("RIDER")};
  rider.paintCell = [shared](QPainter& p, const QRect& cell, int row) {
    if (row < 0 || row >= shared->size()) return;
    p.save();
    const QFont font = QorType::font(13, 600);
    p.setFont(font);
    p.setPen(QorColors::textPrimary());
    p.drawText(
        cell, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(font).elidedText(formatRiderName((*shared)[row].displayName), Qt::ElideRight, cell.width()));
    p.restore();
  };
  AdaptiveColumn value{.label = QStringLiteral("VALUE"), .width = 84, .flex = 0, .alignment = Qt::AlignRight};
  // The leader comes in separately and is not read from the rows, so the list may be any slice of
  // the board.
  value.paintCell = [shared, leader, color](QPainter& p, const QRect& cell, int row) {
    if (row < 0 || row >= shared->size()) return;
    JerseyStandingValue::paint(p, QRectF(cell), (*shared)[row], leader, 12, 800, color);
  };
  columns << place << rider << value;
  return columns;
}

JerseyStandingsTable::JerseyStandingsTable(QColor color, QString title, QList<JerseyStandingRow> board, bool loading,
                                           QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("stats-table-") + title);
  using namespace ui;
  auto* square = new QWidget;
  square->setFixedSize(10, 10);
  // A plain QWidget fills itself with the palette's Window colour once this is set, so the square
  // needs no paintEvent.
  square->setAutoFillBackground(true);
  QPalette pal = square->palette();
  pal.setColor(QPalette::Window, color);
  square->setPalette(pal);
  auto* heading = standingsCapsLabel(title);
  QWidget* body = nullptr;
  // table_ stays null in this branch, so table() returns null while the card is loading.
  if (loading) {
    static constexpr double kFractions[] = {0.62, 0.48, 0.7, 0.55, 0.4};
    std::vector<Item> rows;
    for (const double f : kFractions) {
      auto* row =
          Row{gap(8), qorSkeletonBar({.width = 18, .height = 10}),
              grow(qorSkeletonBar({.widthFactor = f, .height = 10})), qorSkeletonBar({.width = 40, .height = 10})}
              .widget();
      // Matches the table's row height set below, so a skeleton row and a real row take the same
      // space.
      row->setFixedHeight(32);
      rows.push_back(row);
    }
    // Only the title POINTS is lowered for the label; another title is kept as it is, so KOM gives
    // "Loading KOM".
    const QString label = title == u"POINTS" ? QStringLiteral("Loading points") : QStringLiteral("Loading ") + title;
    body = new QorSkeleton(Column{gap(0), rows}.widget(), label);
  } else {
    // mid copes with short boards: four rows give four, and an empty board gives an empty list, no
    // leader and the empty text.
    const QList<JerseyStandingRow> top = board.mid(0, 10);
    const std::optional<JerseyStandingRow> leader = leaderOf(board);
    table_ = new AdaptiveTable(jerseyStandingsColumns(color, leader, top), 0);
    table_->setRowHeight(32);
    table_->setShrinkWrap(true);
    table_->setKeepAllColumns(true);
    table_->setEmptyText(QStringLiteral("No data yet"));
    table_->setStorageId(QStringLiteral("stats-") + title);
    // A QString, not the string builder, which would outlive the literal it joins.
    table_->setRowKey([top](int row) -> QString { return QStringLiteral("jersey-row-") + top[row].riderId; });
    // The callbacks index top without a range check and rely on the count passed here. The texts
    // must keep the column order: position, rider, value.
    table_->setRows(
        int(top.size()),
        [top, leader](int row) {
          return QStringList{QString::number(top[row].position), formatRiderName(top[row].displayName),
                             jerseyValueText(top[row], leader)};
        },
        [top, leader, color](int row) -> std::unique_ptr<ui::ListRow> {
          return std::make_unique<JerseyCard>(top[row], leader, color);
        });
    body = table_;
  }
  auto* card = Column{padding(12), gap(8), Row{gap(8), align(square, Qt::AlignVCenter), grow(heading)}, body}.widget();
  Column{card}.into(this);
}

}  // namespace qor
