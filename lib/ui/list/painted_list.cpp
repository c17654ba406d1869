/*
 * Keeps a scrolling list's geometry and selection in step with its model. Model signals land in
 * the onReset/onInserted/onRemoved/onRowChanged handlers, which first adjust the height cache,
 * then the sorted index lists of headers and moving rows, then the current, hovered and pressed
 * rows, and at last the scroll range and repaint. Rows are measured lazily for one content width,
 * so syncWidth() has to run before cached heights are filled or used for scrolling. Row offsets
 * are content coordinates; adding the header inset and subtracting the scroll offset turns them
 * into viewport coordinates.
 */
#include "lib/ui/list/painted_list.h"

#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list_accessible.h"

#include <QAccessible>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace qor::ui {

PaintedList::PaintedList(QWidget* parent)
    : QAbstractScrollArea(parent), scroller_([this](int value) { verticalScrollBar()->setValue(value); }) {
  installPaintedListAccessibility();
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setMouseTracking(true);
  // Qt no longer erases the viewport before a paint, so painting has to cover every pixel of the
  // exposed region, including the space below the last row.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  style_ = ListStyle::fromPalette(palette(), font());
  // Taking hold of the slider ends a running smooth scroll, which would otherwise keep setting the
  // bar's value against the drag.
  connect(verticalScrollBar(), &QScrollBar::sliderPressed, this, [this] { scroller_.stop(); });
}

PaintedList::~PaintedList() {
  // A model that is our child outlives this destructor: it must not call back into a list half gone.
  if (model_) disconnect(model_, nullptr, this, nullptr);
}

void PaintedList::setModel(ListModel* model) {
  if (model_ == model) return;
  if (model_) disconnect(model_, nullptr, this, nullptr);
  model_ = model;
  if (model_) {
    connect(model_, &ListModel::reset, this, &PaintedList::onReset);
    connect(model_, &ListModel::inserted, this, &PaintedList::onInserted);
    connect(model_, &ListModel::removed, this, &PaintedList::onRemoved);
    connect(model_, &ListModel::rowChanged, this, &PaintedList::onRowChanged);
    connect(model_, &QObject::destroyed, this, [this] {
      model_ = nullptr;
      onReset();
    });
  }
  // The selection is cleared before onReset() so that an old key is not looked up among the new
  // model's rows. onReset() then finds -1 both before and after, so a change of model emits no
  // currentChanged.
  current_ = -1;
  currentKey_.clear();
  onReset();
}

void PaintedList::setStickyHeaders(bool sticky) {
  sticky_ = sticky;
  viewport()->update();
}

void PaintedList::setEstimatedRowHeight(int height) {
  heights_.setEstimate(height);
  updateScrollRange();
}

void PaintedList::setListStyle(const ListStyle& style) {
  style_ = style;
  styleFromPalette_ = false;
  // A width no layout can have makes syncWidth() see a change, so it lays out the columns again
  // with the new padding and gap even though the real width is the same.
  heights_.setWidth(-1);
  syncWidth();
  viewport()->update();
}

void PaintedList::setColumns(std::vector<TableColumn> columns) {
  columns_ = std::move(columns);
  visibleColumns_ = layoutTableColumns(columns_, contentWidth(), style_.horizontalPadding, style_.columnGap);
  // Indices that no longer fit the new columns are dropped: with sorting on column 3 and only
  // three columns left (0 to 2), the indicator goes to -1.
  if (sortColumn_ >= int(columns_.size())) sortColumn_ = -1;
  if (!sortable(headerFocus_)) headerFocus_ = -1;
  heights_.setWidth(-1);
  syncWidth();
  layoutChanged();
  viewport()->update();
}

void PaintedList::setSortIndicator(int column, bool descending) {
  if (column >= int(columns_.size())) column = -1;
  if (column == sortColumn_ && descending == sortDescending_) return;
  sortColumn_ = column;
  sortDescending_ = descending;
  // Only the header band shows the indicator, so the rows are not repainted; without columns the
  // band has no height.
  viewport()->update(QRect(0, 0, viewport()->width(), topInset()));
}

void PaintedList::setSortToolTip(QString format) {
  sortToolTip_ = std::move(format);
}

void PaintedList::setMinimumContentWidth(int width) {
  width = std::max(0, width);
  if (width == minContentWidth_) return;
  minContentWidth_ = width;
  setHorizontalScrollBarPolicy(width > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  syncWidth();
  updateScrollRange();
  layoutChanged();
  viewport()->update();
}

int PaintedList::contentWidth() const {
  return std::max(viewport()->width(), minContentWidth_);
}

int PaintedList::horizontalOffset() const {
  return horizontalScrollBar()->value();
}

void PaintedList::setFitToRows(bool fit) {
  if (fit == fit_) return;
  fit_ = fit;
  setVerticalScrollBarPolicy(fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  QSizePolicy policy = sizePolicy();
  // Height-for-width has to be set in the size policy as well, since layouts consult the policy
  // before they ask heightForWidth().
  policy.setHeightForWidth(fit);
  policy.setVerticalPolicy(fit ? QSizePolicy::Fixed : QSizePolicy::Expanding);
  setSizePolicy(policy);
  layoutChanged();
}

int PaintedList::heightForWidth(int width) const {
  const int frame = 2 * frameWidth();
  const int inner = std::max(0, width - frame);
  const int laidOut = std::max(inner, minContentWidth_);
  int total = topInset();
  // The cache holds heights for one width only, so it serves just that width, and only while its
  // count agrees with the model's. Any other width measures every row afresh and stores nothing,
  // leaving the current layout untouched.
  if (model_ && laidOut == heights_.width() && heights_.count() == model_->count()) {
    // At the laid-out width the rows' heights are kept: layouts ask often.
    if (!heights_.allMeasured()) {
      for (int i = 0; i < heights_.count(); ++i) {
        if (!heights_.isMeasured(i)) heights_.setMeasured(i, measure(i, laidOut));
      }
    }
    total += heights_.total();
  } else {
    for (int i = 0; model_ && i < model_->count(); ++i) total += measure(i, laidOut);
  }
  // Content wider than the inner width needs the horizontal scroll bar, whose strip is added so
  // that it does not cover the last row. With no frame, width 300 and a minimum content width of
  // 400, rows are measured at 400 and the bar's height is added.
  if (minContentWidth_ > inner) total += horizontalScrollBar()->sizeHint().height();
  return total + frame;
}

QSize PaintedList::sizeHint() const {
  const QSize base = QAbstractScrollArea::sizeHint();
  if (!fit_) return base;
  const int w = width() > 0 ? width() : base.width();
  return QSize(base.width(), heightForWidth(w));
}

QSize PaintedList::minimumSizeHint() const {
  const QSize base = QAbstractScrollArea::minimumSizeHint();
  if (!fit_) return base;
  return QSize(base.width(), heightForWidth(width() > 0 ? width() : sizeHint().width()));
}

void PaintedList::layoutChanged() {
  if (fit_) updateGeometry();
}

void PaintedList::setCurrentIndex(int index) {
  if (index != -1 && !selectable(index)) return;
  // Scrolling comes before the test for an unchanged index, so selecting the current row again
  // still brings it back into view.
  if (index != -1) scrollToIndex(index);
  if (index == current_) return;
  updateRow(current_);
  current_ = index;
  currentKey_ = index >= 0 ? model_->row(index)->key() : QString();
  updateRow(current_);
  notifyAccessibleFocus();
  Q_EMIT currentChanged(current_);
}

QRect PaintedList::rowRect(int index) const {
  if (index < 0 || index >= heights_.count()) return {};
  // With a 32 px header, a row at offset 100 and a scroll offset of 60, the row's top is at 32 +
  // 100 - 60 = 72.
  return QRect(-horizontalOffset(), topInset() + heights_.offsetOf(index) - scrollOffset(), contentWidth(),
               heights_.heightOf(index));
}

int PaintedList::indexAt(const QPoint& pos) const {
  if (!viewport()->rect().contains(pos) || pos.y() < topInset() || heights_.count() == 0) return -1;
  // The stuck header is painted over the rows, so it is tried first; otherwise a point on it would
  // hit the row hidden beneath.
  if (auto stuck = stuckHeader(); stuck && stuck->second.contains(pos)) return stuck->first;
  const int y = pos.y() - topInset() + scrollOffset();
  if (y >= heights_.total()) return -1;
  const int index = heights_.rowAt(y);
  return model_ && model_->isLeaving(index) ? -1 : index;
}

bool PaintedList::isLeaving(int index) const {
  return model_ && model_->isLeaving(index);
}

int PaintedList::measure(int index, int width) const {
  const int natural = model_->row(index)->height(width);
  const double presence = model_->presence(index);
  // Rounding up keeps a leaving row at least one pixel high until its presence reaches 0: a 41 px
  // row at 0.5 takes 21 px, at 0.01 it takes 1 px, and at 0 nothing.
  return presence >= 1 ? natural : int(std::ceil(natural * std::max(0.0, presence)));
}

std::pair<int, int> PaintedList::visibleRange() const {
  if (heights_.count() == 0) return {-1, -1};
  const QRect band = visibleBand();
  if (band.isEmpty()) return {-1, -1};
  const int from = std::max(band.top(), topInset());
  // Viewport y becomes content y: with a 32 px inset, a scroll offset of 100 and a band from 0 to
  // 399, the rows looked up are those at 100 and 467.
  const int top = from - topInset() + scrollOffset();
  const int bottom = std::max(from, band.bottom()) - topInset() + scrollOffset();
  if (top >= heights_.total()) return {-1, -1};
  return {heights_.rowAt(top), heights_.rowAt(bottom)};
}

QRect PaintedList::visibleBand() const {
  const QWidget* port = viewport();
  QRect band = port->rect();
  if (!port->isVisible()) return band;
  // Each widget up to the window clips what it holds to its own rectangle.
  QPoint origin;  // the next holder's top left in viewport coordinates
  // The walk ends at the window, whose position is not relative to a clipping parent. For a list
  // at y -500 inside a 600 px high holder, the holder's top is at viewport y 500, so the band is
  // cut to 500 through 1099.
  for (const QWidget* w = port; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
    origin -= w->pos();
    band &= QRect(origin, w->parentWidget()->size());
  }
  return band;
}

int PaintedList::scrollOffset() const {
  return verticalScrollBar()->value();
}

void PaintedList::scrollToIndex(int index) {
  if (!model_ || index < 0 || index >= model_->count()) return;
  syncWidth();
  // The target is measured first, because its bottom edge would otherwise rest on the estimate;
  // the range is then refreshed so that the bar can accept the new value.
  if (!heights_.isMeasured(index)) heights_.setMeasured(index, measure(index, heights_.width()));
  updateScrollRange();
  const int top = heights_.offsetOf(index);
  const int bottom = top + heights_.heightOf(index);
  int covered = 0;  // what a stuck header hides at the top
  if (sticky_ && !model_->row(index)->isSectionHeader()) {
    // The headers are in ascending order, so the entry before the first one past `index` is the
    // header of this row's section, the one pinned above it.
    auto it = std::upper_bound(headers_.begin(), headers_.end(), index);
    if (it != headers_.begin()) covered = rowRect(*(it - 1)).height();
  }
  const int page = viewport()->height() - topInset();
  const int value = scrollOffset();
  // A smooth scroll still under way would move the list off the target again.
  scroller_.stop();
  // Moves no further than needed. With a 300 px page at 500 and a 30 px stuck header, a row from
  // 480 to 520 scrolls to 450 and shows just below the header; a row from 820 to 860 scrolls to
  // 560, its bottom on the page's edge.
  if (top - covered < value) {
    verticalScrollBar()->setValue(top - covered);
  } else if (bottom > value + page) {
    verticalScrollBar()->setValue(bottom - page);
  }
}

int PaintedList::topInset() const {
  return columns_.empty() ? 0 : style_.tableHeaderHeight;
}

bool PaintedList::selectable(int index) const {
  const ListRow* row = model_ ? model_->row(index) : nullptr;
  return row && !row->isSectionHeader() && !model_->isLeaving(index);
}

// `from` itself is the first candidate, so a caller moving off a row passes its neighbour. With a
// header at 3, starting there with step 1 gives 4 if that row can be selected.
int PaintedList::nextSelectable(int from, int step) const {
  if (!model_) return -1;
  for (int i = from; i >= 0 && i < model_->count(); i += step) {
    if (selectable(i)) return i;
  }
  return -1;
}

void PaintedList::syncWidth() {
  const int width = contentWidth();
  // Calling this often is cheap: nothing happens until the content width differs from the one the
  // heights were taken at.
  if (heights_.width() == width) return;
  heights_.setWidth(width);
  visibleColumns_ = layoutTableColumns(columns_, width, style_.horizontalPadding, style_.columnGap);
  updateScrollRange();
  layoutChanged();
}

void PaintedList::measureRows(const QRect& area) {
  syncWidth();
  if (!model_ || heights_.count() == 0) return;
  const int width = heights_.width();
  if (fit_) {
    // A list fitted to its rows is as tall as all of them, so all of them are measured (once a width).
    for (int i = 0; !heights_.allMeasured() && i < heights_.count(); ++i) {
      if (!heights_.isMeasured(i)) heights_.setMeasured(i, measure(i, width));
    }
  } else if (area.bottom() >= topInset()) {
    const int top = std::max(area.top(), topInset()) - topInset() + scrollOffset();
    const int bottom = area.bottom() + 1 - topInset() + scrollOffset();
    // Offsets are read again on each turn because measuring a row moves those after it. With an
    // estimate of 40, a 200 px area starting at the first row seems to hold five rows; if they
    // turn out 20 px high, the loop goes on to ten.
    for (int i = heights_.rowAt(top); i < heights_.count() && heights_.offsetOf(i) < bottom; ++i) {
      if (!heights_.isMeasured(i)) heights_.setMeasured(i, measure(i, width));
    }
  }
  // The header of the section at the top may lie far above the area and so be missed by the loop,
  // yet its height is needed to pin it.
  if (sticky_) {
    const int first = heights_.rowAt(scrollOffset());
    auto it = std::upper_bound(headers_.begin(), headers_.end(), first);
    if (it != headers_.begin() && !heights_.isMeasured(*(it - 1))) {
      heights_.setMeasured(*(it - 1), measure(*(it - 1), width));
    }
  }
  updateScrollRange();
}

void PaintedList::updateScrollRange() {
  const int page = std::max(0, viewport()->height() - topInset());
  QScrollBar* bar = verticalScrollBar();
  // The bar clamps its value to the new range, so content that shrinks can scroll the list here. A
  // total of 1000 in a 332 px viewport with a 32 px header gives a page of 300 and a maximum of
  // 700.
  bar->setRange(0, std::max(0, heights_.total() - page));
  bar->setPageStep(page);
  bar->setSingleStep(heights_.estimate());
  QScrollBar* sideways = horizontalScrollBar();
  sideways->setRange(0, std::max(0, contentWidth() - viewport()->width()));
  sideways->setPageStep(viewport()->width());
  sideways->setSingleStep(40);
}

void PaintedList::setHovered(int index) {
  if (index == hovered_) return;
  updateRow(hovered_);
  hovered_ = index;
  updateRow(hovered_);
}

void PaintedList::updateRow(int index) {
  if (index < 0 || index >= heights_.count()) return;
  viewport()->update(rowRect(index));
  // The row may also be showing as the stuck header, away from its own rectangle, so the strip at
  // the top is repainted too.
  if (sticky_) viewport()->update(QRect(0, 0, viewport()->width(), topInset() + heights_.heightOf(index)));
}

void PaintedList::onReset() {
  const int count = model_ ? model_->count() : 0;
  heights_.reset(count);
  headers_.clear();
  moving_.clear();
  noteRows(0, count);
  const int before = current_;
  current_ = -1;
  // The selection follows the key, not the index: a row that moves from 1 to 4 stays selected, and
  // the signal reports 4. A row with an empty key loses the selection, and of several rows sharing
  // a key the first one wins.
  for (int i = 0; !currentKey_.isEmpty() && i < count; ++i) {
    const ListRow* row = model_->row(i);
    if (!row->isSectionHeader() && row->key() == currentKey_) {
      current_ = i;
      break;
    }
  }
  if (current_ < 0) currentKey_.clear();
  hovered_ = -1;
  pressed_ = -1;
  updateScrollRange();
  layoutChanged();
  viewport()->update();
  if (current_ != before) Q_EMIT currentChanged(current_);
}

void PaintedList::onInserted(int first, int count) {
  heights_.insert(first, count);
  const auto shift = [&](std::vector<int>& indices) {
    for (int& i : indices)
      if (i >= first) i += count;
  };
  // Old indices shift before the new rows are noted, which opens the gap that noteRows() fills.
  // Headers {0, 5} with two rows inserted at 3 become {0, 7}; a new header at 4 then gives {0, 4,
  // 7}.
  shift(headers_);
  shift(moving_);
  noteRows(first, count);
  if (current_ >= first) current_ += count;
  hovered_ = -1;
  pressed_ = -1;
  rowsChanged();
}

void PaintedList::onRemoved(int first, int count) {
  heights_.remove(first, count);
  const int before = current_;
  // Removing two rows at 3 turns a current row 6 into 4 without a signal, since it is still the
  // same row; a current row 3 or 4 is deselected.
  if (current_ >= first + count) {
    current_ -= count;
  } else if (current_ >= first) {
    current_ = -1;
    currentKey_.clear();
  }
  const auto drop = [&](std::vector<int>& indices) {
    std::erase_if(indices, [&](int i) { return i >= first && i < first + count; });
    for (int& i : indices)
      if (i >= first + count) i -= count;
  };
  drop(headers_);
  drop(moving_);
  hovered_ = -1;
  pressed_ = -1;
  rowsChanged();
  // Emitted last, so that a listener asking the list about its rows finds the indices and the
  // scroll range already updated.
  if (before >= first && before < first + count) Q_EMIT currentChanged(-1);
}

void PaintedList::onRowChanged(int index) {
  if (index < 0 || index >= heights_.count()) return;
  // A row that was measured is measured again now, so that places and
  // the scroll range stay true between paints (a leaving row shrinks on
  // every frame).
  const bool measured = heights_.isMeasured(index) && heights_.width() >= 0;
  // The old height and the old memberships are read before the cache and the index lists change;
  // they decide below whether a small repaint is enough.
  const int was = heights_.heightOf(index);
  const bool wasHeader = std::binary_search(headers_.begin(), headers_.end(), index);
  const bool wasMoving = std::binary_search(moving_.begin(), moving_.end(), index);
  heights_.invalidate(index);
  if (measured) heights_.setMeasured(index, measure(index, heights_.width()));
  // The index is taken out first because noteRows() only adds: a row that is still a header would
  // be listed twice, and one that no longer is would stay.
  std::erase(headers_, index);
  std::erase(moving_, index);
  noteRows(index, 1);
  const bool isHeader = std::binary_search(headers_.begin(), headers_.end(), index);
  const bool isMoving = std::binary_search(moving_.begin(), moving_.end(), index);
  // A moving row is painted outside its own place, so one that moves now or did before takes the
  // full repaint, as does any change of height or header role.
  if (measured && heights_.heightOf(index) == was && wasHeader == isHeader && !wasMoving && !isMoving) {
    // Nothing else moved: only the row itself is painted again.
    if (hovered_ >= 0 && !selectable(hovered_)) hovered_ = -1;
    if (pressed_ >= 0 && !selectable(pressed_)) pressed_ = -1;
    if (current_ >= 0 && !selectable(current_)) {
      current_ = -1;
      currentKey_.clear();
      Q_EMIT currentChanged(-1);
    }
    updateRow(index);
    return;
  }
  rowsChanged();
}

void PaintedList::noteRows(int first, int count) {
  if (!model_) return;
  std::vector<int> headers;
  std::vector<int> moving;
  for (int i = first; i < first + count && i < model_->count(); ++i) {
    const ListRow* row = model_->row(i);
    if (row->isSectionHeader()) headers.push_back(i);
    if (!row->paintOffset().isNull()) moving.push_back(i);
  }
  // The new indices go in as one block, which keeps the list ascending only if it holds no index
  // from the noted range. The handlers see to that by clearing, shifting or erasing first; the
  // binary searches depend on the order.
  const auto merge = [](std::vector<int>& into, const std::vector<int>& more) {
    if (more.empty()) return;
    const auto at = std::lower_bound(into.begin(), into.end(), more.front());
    into.insert(at, more.begin(), more.end());
  };
  merge(headers_, headers);
  merge(moving_, moving);
}

void PaintedList::rowsChanged() {
  // A row that became unselectable (it leaves) loses the pointer and a press.
  if (hovered_ >= 0 && !selectable(hovered_)) hovered_ = -1;
  if (pressed_ >= 0 && !selectable(pressed_)) pressed_ = -1;
  // A changed row may also have become a section header, which cannot stay selected either.
  if (current_ >= 0 && !selectable(current_)) {
    current_ = -1;
    currentKey_.clear();
    Q_EMIT currentChanged(-1);
  }
  updateScrollRange();
  layoutChanged();
  viewport()->update();
}

void PaintedList::notifyAccessibleFocus() {
  if (!QAccessible::isActive() || !hasFocus() || current_ < 0) return;
  const auto [first, last] = visibleRange();
  // Accessible children are the visible rows counted from the first one: with rows 10 to 20 in
  // view, current row 12 is child 2. A row out of view has no child to report, and an empty range
  // of {-1, -1} also ends here.
  if (current_ < first || current_ > last) return;
  QAccessibleEvent event(this, QAccessible::Focus);
  event.setChild(current_ - first);
  QAccessible::updateAccessibility(&event);
}

}  // namespace qor::ui
