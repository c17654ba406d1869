#pragma once

#include <cstddef>
#include <vector>

namespace qor::ui {

// The heights and offsets of a list's rows at one width. A row counts at the
// estimate until it is measured; a measurement holds until the width changes
// or the row is invalidated. Offsets are prefix sums rebuilt lazily from the
// first row whose height changed, so measuring the rows of one screen costs
// one pass over the rows below them.
class RowHeightCache {
 public:
  // Forgets every measurement when `width` differs from the current one.
  void setWidth(int width);
  int width() const { return width_; }

  void reset(int count);
  void insert(int first, int count);
  void remove(int first, int count);
  void invalidate(int index);

  int count() const { return int(heights_.size()); }
  bool isMeasured(int index) const { return heights_[std::size_t(index)] >= 0; }
  void setMeasured(int index, int height);
  // The height unmeasured rows count at; the first measurement sets it unless a caller did.
  void setEstimate(int height) { estimate_ = height; }
  int estimate() const { return estimate_ > 0 ? estimate_ : 40; }

  int heightOf(int index) const;
  int offsetOf(int index) const;  // index == count() gives the total
  int total() const { return offsetOf(count()); }
  // The row that covers `y` (clamped to the rows); -1 when there are none.
  int rowAt(int y) const;

 private:
  void markDirty(int from);
  void rebuild() const;

  int width_ = -1;
  int estimate_ = 0;
  std::vector<int> heights_;          // -1 when unmeasured
  mutable std::vector<int> offsets_;  // count() + 1 entries
  mutable int dirtyFrom_ = 0;         // offsets from here on are stale
};

}  // namespace qor::ui
