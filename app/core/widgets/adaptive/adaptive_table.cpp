/*
 * Shows the same records as table rows, cards, an empty text or loading placeholders, whichever
 * the state and the width call for. Setters store their value, clear the built flags of what it
 * makes stale, and mostly end in refresh(). That method chooses the columns and the form, then
 * calls rebuildRows() or rebuildLoading(), which return early when what they built still matches.
 * Column numbers come in two kinds: positions in columns_ and positions in shown_, which maps the
 * second to the first. A new setter that affects rows or placeholders must clear the matching
 * flag, or the old ones stay.
 */
#include "app/core/widgets/adaptive/adaptive_table.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_table_loading.h"
#include "app/core/widgets/adaptive/adaptive_table_rows.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "lib/ui/list/table_columns.h"

#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace qor {

namespace {
constexpr int kUnsizedWidth = 120;
constexpr int kHeaderHeight = 44;

int widthOf(const AdaptiveColumn& c) {
  return c.width.value_or(kUnsizedWidth);
}
}  // namespace

// A 200 px column and one without a width add up to 320.
int AdaptiveTable::minTotalWidth(const QList<AdaptiveColumn>& columns) {
  int total = 0;
  for (const auto& c : columns) total += widthOf(c);
  return total;
}

QList<int> AdaptiveTable::visibleColumns(const QList<AdaptiveColumn>& columns, int available) {
  QList<int> order(columns.size());
  std::iota(order.begin(), order.end(), 0);
  // The sort is stable, so columns of equal priority keep their declared order and the earlier one
  // gets the room first.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return columns[a].priority < columns[b].priority; });
  int total = 0;
  QList<int> taken;
  for (int i : order) {
    const int w = widthOf(columns[i]);
    // Widths 200, 150 and 100 with priorities 0, 2 and 1 in 320 px: the first is taken, the third
    // makes 300 and fits, the second would make 450 and is left out. The result is 0 and 2.
    // Priority 0 columns count towards the total even when they exceed the room.
    if (columns[i].priority == 0 || total + w <= available) {
      taken.append(i);
      total += w;
    }
  }
  std::sort(taken.begin(), taken.end());
  return taken;
}

AdaptiveTable::AdaptiveTable(QList<AdaptiveColumn> columns, int horizontalInset, QWidget* parent)
    : QWidget(parent),
      columns_(std::move(columns)),
      inset_(horizontalInset),
      layout_(new QVBoxLayout(this)),
      list_(new ui::PaintedList),
      model_(new ui::ListModel(this)) {
  setObjectName(QStringLiteral("adaptive-table"));
  list_->setObjectName(QStringLiteral("adaptive-table-list"));
  list_->setModel(model_);
  auto* label = new QLabel;
  label->setObjectName(QStringLiteral("adaptive-table-empty"));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  // Other methods cast empty_ back to QLabel, so it has to stay one.
  empty_ = label;
  empty_->hide();
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  layout_->addWidget(list_, 1);
  layout_->addWidget(empty_, 1);
  connect(list_, &ui::PaintedList::activated, this, [this](int row) {
    // The count check keeps the callback from being given a row that the owner's data does not
    // have.
    if (tap_ && form_ != Form::loading && row >= 0 && row < count_) tap_(row);
  });
  connect(list_, &ui::PaintedList::sortRequested, this, [this](int shownColumn) {
    // The list reports a position among the shown columns. The filler that tableColumns() may
    // append lies just past shown_, so this bound drops it too.
    if (!onSort_ || shownColumn < 0 || shownColumn >= shown_.size()) return;
    const QString key = columns_[shown_[shownColumn]].sortKey;
    if (!key.isEmpty()) onSort_(key);
  });
  // The area's class may change without this table changing its width.
  followWindowClass(this, [this] { refresh(); });
  applyStyle();
}

AdaptiveTable::~AdaptiveTable() = default;

// The callbacks are kept and called again whenever rows are rebuilt, for instance after a change
// of form or columns, so what they capture must stay valid until they are replaced. A negative
// count is taken as zero.
void AdaptiveTable::setRows(int count, Cells cells, Card card) {
  count_ = std::max(0, count);
  cellsOf_ = std::move(cells);
  cardOf_ = std::move(card);
  rowsBuilt_ = false;
  refresh();
}

void AdaptiveTable::setRowKey(RowKey key) {
  keyOf_ = std::move(key);
  rowsBuilt_ = false;
  refresh();
}

void AdaptiveTable::setTapCallback(Tap tap) {
  tap_ = std::move(tap);
  // The hover and selection colours depend on whether a callback exists, and each card slot is
  // told so when built; hence both the style and the rows are renewed.
  applyStyle();
  rowsBuilt_ = false;
  refresh();
}

// Nothing is sorted here: the rows are read again through the owner's callbacks, which must
// already give the new order. The placeholders are rebuilt as well, because their header carries
// the same indicator.
void AdaptiveTable::setSorting(QString currentKey, bool descending, Sort onSort) {
  sortKey_ = std::move(currentKey);
  descending_ = descending;
  onSort_ = std::move(onSort);
  rowsBuilt_ = false;
  loadingBuilt_ = false;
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

void AdaptiveTable::setRowHeight(int height) {
  rowHeight_ = std::max(1, height);
  rowsBuilt_ = false;
  loadingBuilt_ = false;
  refresh();
}

void AdaptiveTable::setShrinkWrap(bool shrink) {
  shrink_ = shrink;
  list_->setFitToRows(shrink);
  layout_->setStretchFactor(list_, shrink ? 0 : 1);
  layout_->setStretchFactor(empty_, shrink ? 0 : 1);
  // Shrink-wrapped, the list takes its rows' height at the top of whatever room it is given.
  layout_->setAlignment(list_, shrink ? Qt::AlignTop : Qt::Alignment());
  layout_->setAlignment(empty_, shrink ? Qt::AlignTop : Qt::Alignment());
  // The loading view gets its stretch, alignment and shrink flag only when it is made, so it has
  // to be made anew.
  loadingBuilt_ = false;
  refresh();
}

// The id is read only when the form changes, so no refresh is needed. Positions stored under the
// former id are not carried over.
void AdaptiveTable::setStorageId(QString id) {
  storageId_ = std::move(id);
}

void AdaptiveTable::setLoading(bool loading, int placeholders, QString label) {
  loadingFlag_ = loading;
  placeholders_ = std::max(0, placeholders);
  loadingLabel_ = std::move(label);
  loadingBuilt_ = false;
  refresh();
}

bool AdaptiveTable::scrollsSideways() const {
  return form_ == Form::table && list_->horizontalScrollBar()->maximum() > 0;
}

QString AdaptiveTable::storageKey(Form form) const {
  return storageId_ + (form == Form::cards ? QStringLiteral("-cards") : QStringLiteral("-table"));
}

void AdaptiveTable::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  refresh();
}

void AdaptiveTable::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) {
    // The style holds resolved colours, so it is filled again for the new palette. This comes
    // before refresh(), because the placeholders copy the list's style when they are built.
    applyStyle();
    loadingBuilt_ = false;
    refresh();
  }
}

// Depends on form_, tap_ and the palette, so it has to run again when one of them changes in a way
// that affects the colours.
void AdaptiveTable::applyStyle() {
  ui::ListStyle s;
  s.background = QorColors::background();
  s.text = QorColors::textPrimary();
  s.mutedText = QorColors::textMuted();
  const bool cards = form_ == Form::cards;
  // Cards paint their own highlight with their rounded corners.
  s.hover = tap_ && !cards ? qorWithOpacity(QorColors::jerseyYellow(), 0.12) : QColor(Qt::transparent);
  s.selected = cards ? QColor(Qt::transparent) : qorWithOpacity(QorColors::jerseyYellow(), tap_ ? 0.18 : 0.08);
  s.focusRing = QorColors::primary();
  s.focusRingWidth = cards ? 0 : 2;
  s.headerBackground = qorWithOpacity(QorColors::surface(), 0.4);
  s.headerText = QorColors::textMuted();
  s.sortActiveText = QorColors::legible(QorColors::jerseyYellow());
  s.divider = QorColors::borderSubtle();
  s.font = QorType::bodyStyle().font;
  s.headerFont = QorType::captionStyle(std::nullopt, 700).font;
  s.horizontalPadding = inset_;
  s.columnGap = 0;
  s.tableHeaderHeight = kHeaderHeight;
  list_->setListStyle(s);
  QorType::bodyStyle(QorColors::textMuted()).applyTo(static_cast<QLabel*>(empty_));
}

std::vector<ui::TableColumn> AdaptiveTable::tableColumns() const {
  std::vector<ui::TableColumn> table;
  for (int i : shown_) {
    const AdaptiveColumn& c = columns_[i];
    ui::TableColumn t;
    t.title = c.label;
    // A flex column takes its share of what the fixed ones leave; the content
    // width below (120 for it) is what keeps that share from vanishing.
    t.minWidth = c.width.value_or(0);
    // A stretch of zero marks a fixed column. The lower bound of 1 keeps a flex of zero or less
    // from turning a flexible column into one.
    t.stretch = c.width ? 0 : std::max(1, c.flex);
    t.alignment = c.alignment;
    // A header is sortable only with both a key and a handler, so removing the handler turns
    // sorting off for all columns.
    t.sortable = !c.sortKey.isEmpty() && bool(onSort_);
    table.push_back(t);
  }
  // Fixed columns keep exactly their widths: with no flex column shown, an
  // empty one after them takes what is left.
  const bool anyFlex = std::any_of(table.begin(), table.end(), [](const ui::TableColumn& t) { return t.stretch > 0; });
  // Fixed columns of 200 and 100 px in 500 px would leave 200; the untitled filler takes it. The
  // result can thus be one longer than shown_.
  if (!table.empty() && !anyFlex) {
    ui::TableColumn rest;
    rest.title.clear();
    rest.minWidth = 0;
    rest.stretch = 1;
    table.push_back(rest);
  }
  return table;
}

void AdaptiveTable::refresh() {
  compact_ = isCompact(this);
  // At 800 px with a 16 px inset, 768 px are left. Ten rows of 52 px under the 44 px header need
  // 564 px, so at a height of 500 the bar's width is taken off as well.
  int available = width() - 2 * inset_;
  // Rows taller than the table scroll, and the vertical bar takes its width
  // from theirs: the columns are chosen for what is left, so a table whose
  // columns were chosen to fit never scrolls sideways by the bar's width.
  if (!shrink_ && kHeaderHeight + count_ * rowHeight_ > height())
    available -= list_->verticalScrollBar()->sizeHint().width();
  if (keepAll_) {
    shown_.clear();
    for (int i = 0; i < columns_.size(); ++i) shown_.append(i);
  } else {
    shown_ = visibleColumns(columns_, available);
  }
  const Form before = form_;
  // Loading wins over the empty text. With no rows and no empty text the normal form stays, so a
  // wide table still shows its header.
  if (loadingFlag_) {
    form_ = Form::loading;
  } else if (count_ == 0 && !emptyText_.isEmpty()) {
    form_ = Form::empty;
  } else {
    form_ = compact_ ? Form::cards : Form::table;
  }
  // The style differs only between cards and the other forms, so other changes keep it. It is set
  // before the rebuilds below, since the placeholders copy it.
  if (before != form_ && (before == Form::cards || form_ == Form::cards)) applyStyle();

  list_->setVisible(form_ == Form::table || form_ == Form::cards);
  empty_->setVisible(form_ == Form::empty);
  if (form_ == Form::loading) {
    rebuildLoading();
  } else if (loading_) {
    // The view is hidden at once, as deleteLater() removes it only when control returns to the
    // event loop.
    loading_->hide();
    loading_->deleteLater();
    loading_ = nullptr;
    loadingBuilt_ = false;
  }
  if (form_ == Form::table || form_ == Form::cards) rebuildRows();
}

void AdaptiveTable::rebuildRows() {
  // Cards do not depend on the chosen columns, so a width change that only alters those leaves
  // them as they are.
  if (rowsBuilt_ && builtForm_ == form_ && (form_ == Form::cards || builtColumns_ == shown_)) return;
  // Each form keeps its own scroll position; new rows or columns in the same
  // form (an answer that lands after the user scrolled) keep the place.
  const int place = list_->verticalScrollBar()->value();
  // builtForm_ is not touched by the loading and empty forms, so table, loading, table counts as
  // the same form and keeps its place. On the first build it is unset: nothing is stored and the
  // scroll starts at 0.
  const bool formChanged = builtForm_ != form_;
  if (formChanged && builtForm_) scrollMemory_.insert(storageKey(*builtForm_), place);
  rowsBuilt_ = true;
  builtForm_ = form_;
  builtColumns_ = shown_;
  const bool cards = form_ == Form::cards;
  if (cards) {
    list_->setColumns({});
    list_->setMinimumContentWidth(0);
  } else {
    list_->setColumns(tableColumns());
    // Never narrower than the chosen columns: a short width scrolls sideways.
    QList<AdaptiveColumn> chosen;
    for (int i : shown_) chosen.append(columns_[i]);
    // Shown columns of 200 and 120 px with the 16 px inset on both sides give 352.
    list_->setMinimumContentWidth(minTotalWidth(chosen) + 2 * inset_);
    // The indicator needs a position in shown_, not in columns_. It stays -1 when no key is set or
    // the sorted column is not shown.
    int active = -1;
    for (int k = 0; k < shown_.size(); ++k)
      if (!sortKey_.isEmpty() && columns_[shown_[k]].sortKey == sortKey_) active = k;
    list_->setSortIndicator(active, descending_);
  }
  // The rows share one list of painters, in the same order as their cells; a column without a
  // painter holds an empty function so that the positions match.
  auto painters = std::make_shared<std::vector<AdaptiveTableRow::CellPainter>>();
  for (int i : shown_) painters->push_back(columns_[i].paintCell);
  const bool anyPainter = std::any_of(painters->begin(), painters->end(), [](const auto& p) { return bool(p); });
  std::vector<ui::ListModel::RowPtr> rows;
  rows.reserve(size_t(count_));
  for (int r = 0; r < count_; ++r) {
    const QString key = keyOf_ ? keyOf_(r) : QString();
    if (cards) {
      if (cardOf_) rows.push_back(std::make_unique<AdaptiveCardSlot>(cardOf_(r), key, bool(tap_)));
    } else {
      const QStringList all = cellsOf_ ? cellsOf_(r) : QStringList();
      QStringList cells;
      // value() gives an empty text past the end, so a row with fewer texts than columns shows
      // blanks.
      for (int i : shown_) cells << all.value(i);
      rows.push_back(std::make_unique<AdaptiveTableRow>(cells, key, rowHeight_, r,
                                                        anyPainter ? painters : AdaptiveTableRow::CellPainters()));
    }
  }
  model_->setRows(std::move(rows));
  // Set after the new rows are in, because a scroll bar limits its value to its current range.
  list_->verticalScrollBar()->setValue(formChanged ? scrollMemory_.value(storageKey(form_), 0) : place);
}

void AdaptiveTable::rebuildLoading() {
  // Compact placeholders ignore the columns, so only the wide form compares them.
  if (loadingBuilt_ && loading_ && loadingCompact_ == compact_ && (compact_ || loadingColumns_ == shown_)) return;
  loadingBuilt_ = true;
  loadingCompact_ = compact_;
  loadingColumns_ = shown_;
  AdaptiveTableLoadingSpec spec;
  spec.compact = compact_;
  spec.placeholders = placeholders_;
  spec.label = loadingLabel_;
  spec.shrinkWrap = shrink_;
  spec.columns = tableColumns();
  QList<AdaptiveColumn> chosen;
  for (int i : shown_) {
    chosen.append(columns_[i]);
    // One entry for each shown column, empty for a flexible one; the filler in spec.columns has no
    // entry here.
    spec.fixedWidths.push_back(columns_[i].width);
    // The column was just appended to chosen, so the last index there is its position among the
    // shown columns.
    if (!sortKey_.isEmpty() && columns_[i].sortKey == sortKey_) spec.sortColumn = int(chosen.size()) - 1;
  }
  spec.style = list_->listStyle();
  spec.descending = descending_;
  spec.rowHeight = rowHeight_;
  spec.inset = inset_;
  spec.minContentWidth = minTotalWidth(chosen) + 2 * inset_;
  if (loading_) {
    loading_->hide();
    loading_->deleteLater();
  }
  loading_ = new AdaptiveTableLoading(std::move(spec));
  // The new view has no parent until the layout takes it in here.
  layout_->addWidget(loading_, shrink_ ? 0 : 1, shrink_ ? Qt::AlignTop : Qt::Alignment());
}

}  // namespace qor
