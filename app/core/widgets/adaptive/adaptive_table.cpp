#include "app/core/widgets/adaptive/adaptive_table.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "lib/ui/layout/tile_grid_layout.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "lib/ui/list/table_columns.h"
#include "lib/ui/list/table_row.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace qor {

namespace {
constexpr int kUnsizedWidth = 120;
int widthOf(const AdaptiveColumn& c) {
  return c.width.value_or(kUnsizedWidth);
}
}  // namespace

int adaptiveMinTotalWidth(const QList<AdaptiveColumn>& columns) {
  int total = 0;
  for (const auto& c : columns) total += widthOf(c);
  return total;
}

QList<int> adaptiveVisibleColumns(const QList<AdaptiveColumn>& columns, int available) {
  QList<int> order(columns.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return columns[a].priority < columns[b].priority; });
  int total = 0;
  QList<int> taken;
  for (int i : order) {
    const int w = widthOf(columns[i]);
    if (columns[i].priority == 0 || total + w <= available) {
      taken.append(i);
      total += w;
    }
  }
  std::sort(taken.begin(), taken.end());
  return taken;
}

int responsiveGridColumnsFor(int maxColumns, int width, int minTile, int gap) {
  if (width <= 0 || minTile <= 0) return 1;
  const int n = (width + gap) / (minTile + gap);
  return std::clamp(n, 1, std::max(1, maxColumns));
}

AdaptiveTable::AdaptiveTable(QList<AdaptiveColumn> columns, int horizontalInset, QWidget* parent)
    : QWidget(parent),
      columns_(std::move(columns)),
      inset_(horizontalInset),
      list_(new ui::PaintedList),
      model_(new ui::ListModel(this)),
      empty_(new QLabel) {
  setObjectName(QStringLiteral("adaptive-table"));
  list_->setObjectName(QStringLiteral("adaptive-table-list"));
  list_->setModel(model_);
  empty_->setObjectName(QStringLiteral("adaptive-table-empty"));
  auto* label = static_cast<QLabel*>(empty_);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  QorType::bodyStyle(QorColors::textMuted()).applyTo(label);
  empty_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_, 1);
  layout->addWidget(empty_, 1);
}

void AdaptiveTable::setRows(int count, Cells cells, Card card) {
  count_ = count;
  cellsOf_ = std::move(cells);
  cardOf_ = std::move(card);
  built_ = false;
  refresh();
}

void AdaptiveTable::setEmptyText(QString text) {
  emptyText_ = std::move(text);
  static_cast<QLabel*>(empty_)->setText(emptyText_);
  refresh();
}

void AdaptiveTable::setKeepAllColumns(bool keep) {
  keepAll_ = keep;
  refresh();
}

void AdaptiveTable::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  refresh();
}

void AdaptiveTable::refresh() {
  const bool showEmpty = count_ == 0 && !emptyText_.isEmpty();
  empty_->setVisible(showEmpty);
  list_->setVisible(!showEmpty);
  cards_ = isCompact(this);
  const int available = width() - 2 * inset_;
  if (keepAll_) {
    shown_.clear();
    for (int i = 0; i < columns_.size(); ++i) shown_.append(i);
  } else {
    shown_ = adaptiveVisibleColumns(columns_, available);
  }
  if (built_ && builtCards_ == cards_ && builtColumns_ == shown_) return;
  built_ = true;
  builtCards_ = cards_;
  builtColumns_ = shown_;
  std::vector<ui::TableColumn> table;
  if (!cards_)
    for (int i : shown_) {
      const AdaptiveColumn& c = columns_[i];
      ui::TableColumn t;
      t.title = c.label;
      t.minWidth = widthOf(c);
      t.stretch = c.width ? 0 : c.flex;
      t.alignment = c.alignment;
      table.push_back(t);
    }
  list_->setColumns(table);
  std::vector<ui::ListModel::RowPtr> rows;
  for (int r = 0; r < count_; ++r) {
    if (cards_ && cardOf_) {
      rows.push_back(cardOf_(r));
    } else {
      const QStringList all = cellsOf_ ? cellsOf_(r) : QStringList();
      QStringList cells;
      for (int i : shown_) cells << all.value(i);
      rows.push_back(std::make_unique<ui::TableRow>(cells));
    }
  }
  model_->setRows(std::move(rows));
}

ResponsiveGrid::ResponsiveGrid(int minTileWidth, int maxColumns, int gap, int runGap, QWidget* parent)
    : QWidget(parent), minTile_(minTileWidth), maxColumns_(maxColumns), gap_(gap) {
  setObjectName(QStringLiteral("responsive-grid"));
  auto* layout = new ui::TileGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMinimumColumnWidth(minTileWidth);
  layout->setMaximumColumns(maxColumns);
  layout->setSpacings(gap, runGap);
}

void ResponsiveGrid::addTile(QWidget* tile) {
  layout()->addWidget(tile);
}

int ResponsiveGrid::columnsFor(int width) const {
  return responsiveGridColumnsFor(maxColumns_, width, minTile_, gap_);
}

}  // namespace qor
