#pragma once

#include <cstddef>
#include <vector>

namespace qor::ui {

// The heights and offsets of a list's rows at one width. A row counts at the
// estimate until it is measured; a measurement holds until the width changes
// or the row is invalidated. Offsets are prefix sums worked out lazily from
// the first row whose height changed and only as far as they are asked for,
// so measuring the rows of one screen near the top costs no pass over the
// rows below them.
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
  // Every row has its height at this width (a list fitted to its rows sums them without a walk).
  bool allMeasured() const { return measured_ == count(); }
  void setMeasured(int index, int height);
  // The height unmeasured rows count at; the first measurement sets it unless a caller did.
  void setEstimate(int height);
  int estimate() const { return estimate_ > 0 ? estimate_ : 40; }

  int heightOf(int index) const;
  int offsetOf(int index) const;  // index == count() gives the total
  int total() const { return offsetOf(count()); }
  // The row that covers `y` (clamped to the rows); -1 when there are none.
  int rowAt(int y) const;

 private:
  void markDirty(int from);
  // Makes offsets_[0..index] true.
  void extendTo(int index) const;

  int width_ = -1;
  int estimate_ = 0;
  std::vector<int> heights_;                // -1 when unmeasured
  int measured_ = 0;                        // rows with a height of their own
  mutable std::vector<int> offsets_ = {0};  // count() + 1 entries
  mutable int dirtyFrom_ = 0;               // offsets_[0..dirtyFrom_] are true, those after it stale
};

}  // namespace qor::ui
