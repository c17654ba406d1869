/*
 * Builds what a table shows while its rows load, in one of two forms picked once in the
 * constructor. The compact form is a skeleton list; the wide form stacks an empty painted table,
 * for its header, over placeholder rows and puts both in a sideways scroll area. Header and rows
 * take their columns from the one stored spec, and a row places its bars again whenever it is
 * resized. The size methods compute the wide form's height from the spec and leave the compact
 * form to QWidget and its layout.
 */
#include "app/core/widgets/adaptive/adaptive_table_loading.h"

#include "app/core/widgets/qor_skeleton.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {
constexpr qreal kFlexShares[] = {0.7, 0.48, 0.62, 0.4, 0.56};
constexpr qreal kFixedShare = 0.6;
constexpr int kBarHeight = 12;
constexpr qreal kBarRadius = 4;

// One placeholder row: a bar per chosen column over the data row's hairline.
class PlaceholderRow : public QWidget {
 public:
  PlaceholderRow(const AdaptiveTableLoadingSpec& spec, int row, QWidget* parent = nullptr)
      : QWidget(parent), spec_(spec), row_(row) {
    setObjectName(QStringLiteral("adaptive-table-placeholder-row"));
    setFixedHeight(spec.rowHeight);
    // One bar per chosen column (an empty filler column after them gets none).
    for (size_t c = 0; c < spec.fixedWidths.size(); ++c) {
      QorSkeletonBarSpec bar;
      bar.height = kBarHeight;
      bar.radius = kBarRadius;
      bars_.push_back(qorSkeletonBar(bar, this));
    }
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    const auto slots = ui::layoutTableColumns(spec_.columns, width(), spec_.inset, 0);
    // Hide the bars first, so that a column which gets no slot at this width shows none.
    for (size_t i = 0; i < bars_.size(); ++i) bars_[i]->hide();
    for (const ui::ColumnSlot& slot : slots) {
      const size_t c = size_t(slot.column);
      if (c >= bars_.size()) continue;
      const std::optional<int> fixed = c < spec_.fixedWidths.size() ? spec_.fixedWidths[c] : std::nullopt;
      // A fixed column of 100 gets a bar of 60; a flex slot of 200 in row 0, column 1 gets 200 *
      // 0.48 = 96.
      const int w =
          int(fixed ? *fixed * kFixedShare : slot.width * AdaptiveTableLoading::flexBarShare(row_, slot.column));
      int x = slot.x;
      const Qt::Alignment h = slot.alignment & Qt::AlignHorizontal_Mask;
      if (h & (Qt::AlignRight | Qt::AlignTrailing)) {
        // With a slot at x 100, 200 wide, and a bar of 96, a right-aligned bar starts at 204 and a
        // centred one at 152.
        x = slot.x + slot.width - w;
      } else if (h & Qt::AlignHCenter) {
        x = slot.x + (slot.width - w) / 2;
      }
      bars_[c]->setGeometry(x, (height() - kBarHeight) / 2, std::max(0, w), kBarHeight);
      bars_[c]->show();
    }
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, height() - 0.5, width(), 0.5), spec_.style.divider);
  }

 private:
  // Held by reference, so it must name the spec stored in the table widget, which the rows share,
  // and not a temporary.
  const AdaptiveTableLoadingSpec& spec_;
  int row_;
  std::vector<QWidget*> bars_;
};
}  // namespace

qreal AdaptiveTableLoading::flexBarShare(int row, int column) {
  // Adding 5 before the second modulo keeps the index within 0 to 4 for negative sums too: row 3,
  // column 4 gives 7 % 5 = 2, so 0.62, and a sum of -1 gives 4, so 0.56.
  return kFlexShares[((row + column) % 5 + 5) % 5];
}

AdaptiveTableLoading::AdaptiveTableLoading(AdaptiveTableLoadingSpec spec, QWidget* parent)
    : QWidget(parent), spec_(std::move(spec)) {
  setObjectName(QStringLiteral("adaptive-table-loading"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  if (spec_.compact) {
    QorSkeletonListSpec list;
    list.count = spec_.placeholders;
    list.avatarSize = 32;
    list.lines = 2;
    list.label = spec_.label;
    outer->addWidget(qorSkeletonList(list));
    if (!spec_.shrinkWrap) outer->addStretch(1);
    return;
  }

  auto* content = new QWidget;
  // Below this width the resizable scroll area stops shrinking the content and scrolls it sideways
  // instead.
  content->setMinimumWidth(spec_.minContentWidth);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The header is the table's own: a painted table with no rows, as tall as its header strip.
  auto* header = new ui::PaintedList;
  header->setObjectName(QStringLiteral("adaptive-table-loading-header"));
  header->setListStyle(spec_.style);
  header->setColumns(spec_.columns);
  header->setSortIndicator(spec_.sortColumn, spec_.descending);
  header->setModel(new ui::ListModel(header));
  header->setFitToRows(true);
  header->setFocusPolicy(Qt::NoFocus);
  column->addWidget(header);
  auto* rows = new QWidget;
  auto* rowColumn = new QVBoxLayout(rows);
  rowColumn->setContentsMargins(0, 0, 0, 0);
  rowColumn->setSpacing(0);
  for (int r = 0; r < spec_.placeholders; ++r) rowColumn->addWidget(new PlaceholderRow(spec_, r));
  column->addWidget(new QorSkeleton(rows, spec_.label));
  column->addStretch(1);

  auto* sideways = new QScrollArea;
  sideways->setObjectName(QStringLiteral("adaptive-table-loading-scroll"));
  sideways->setFrameShape(QFrame::NoFrame);
  sideways->setWidgetResizable(true);
  sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sideways->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  sideways->viewport()->setAutoFillBackground(false);
  sideways->setWidget(content);
  outer->addWidget(sideways, 1);
}

int AdaptiveTableLoading::heightForWidth(int width) const {
  if (spec_.compact) return QWidget::heightForWidth(width);
  // The default six rows of 52 make 312 plus the header; a width below the content's minimum adds
  // the scroll bar's height.
  int h = spec_.style.tableHeaderHeight + spec_.placeholders * spec_.rowHeight;
  if (width < spec_.minContentWidth) h += QScrollBar(Qt::Horizontal).sizeHint().height();
  return h;
}

QSize AdaptiveTableLoading::sizeHint() const {
  if (spec_.compact) return QWidget::sizeHint();
  const int w = std::max(spec_.minContentWidth, 200);
  // Until the widget has a width, the hinted one decides whether the scroll bar is counted.
  return QSize(w, heightForWidth(width() > 0 ? width() : w));
}

}  // namespace qor
