/*
 * Stores row heights and converts between row indices and vertical offsets. Changes only pull
 * dirtyFrom_ back; offsetOf() and rowAt() then add heights up again from there. These const
 * queries write to the mutable offsets, so they must not run on several threads at once.
 */
#include "lib/ui/list/row_height_cache.h"

#include <algorithm>

namespace qor::ui {

void RowHeightCache::setWidth(int width) {
  if (width == width_) return;
  width_ = width;
  std::fill(heights_.begin(), heights_.end(), -1);
  measured_ = 0;
  markDirty(0);
}

void RowHeightCache::setEstimate(int height) {
  if (height == estimate_) return;
  estimate_ = height;
  // Any unmeasured row counts at the estimate, so every offset may have changed.
  markDirty(0);
}

void RowHeightCache::reset(int count) {
  heights_.assign(size_t(std::max(0, count)), -1);
  offsets_.assign(heights_.size() + 1, 0);
  measured_ = 0;
  dirtyFrom_ = 0;
}

void RowHeightCache::insert(int first, int count) {
  first = std::clamp(first, 0, this->count());
  heights_.insert(heights_.begin() + first, size_t(std::max(0, count)), -1);
  // The offsets up to `first` stay true; the rest are worked out again when asked for.
  offsets_.resize(heights_.size() + 1);
  markDirty(first);
}

void RowHeightCache::remove(int first, int count) {
  first = std::clamp(first, 0, this->count());
  const int last = std::clamp(first + count, first, this->count());
  // Counted before the erase, while the heights are still there, to keep measured_ exact for
  // allMeasured().
  measured_ -= int(std::count_if(heights_.begin() + first, heights_.begin() + last, [](int h) { return h >= 0; }));
  heights_.erase(heights_.begin() + first, heights_.begin() + last);
  offsets_.resize(heights_.size() + 1);
  markDirty(first);
}

void RowHeightCache::invalidate(int index) {
  if (index < 0 || index >= count()) return;
  if (heights_[size_t(index)] >= 0) --measured_;
  heights_[size_t(index)] = -1;
  markDirty(index);
}

void RowHeightCache::setMeasured(int index, int height) {
  height = std::max(0, height);
  // A height of 0 does not become the estimate. Once one is set, all unmeasured rows shift, hence
  // the mark at 0.
  if (estimate_ <= 0 && height > 0) {
    estimate_ = height;
    markDirty(0);
  }
  if (heights_[size_t(index)] == height) return;
  if (heights_[size_t(index)] < 0) ++measured_;
  heights_[size_t(index)] = height;
  // The row's own offset depends only on the rows above it, so it stays true.
  markDirty(index);
}

int RowHeightCache::heightOf(int index) const {
  const int h = heights_[size_t(index)];
  return h >= 0 ? h : estimate();
}

int RowHeightCache::offsetOf(int index) const {
  index = std::clamp(index, 0, count());
  extendTo(index);
  return offsets_[size_t(index)];
}

int RowHeightCache::rowAt(int y) const {
  if (heights_.empty()) return -1;
  // Offsets are worked out only as far as `y` reaches.
  const int n = count();
  int i = dirtyFrom_;
  int at = offsets_[size_t(i)];
  while (i < n && at <= y) {
    at += heightOf(i);
    offsets_[size_t(++i)] = at;
  }
  dirtyFrom_ = i;
  // The last row whose offset is at or above y.
  const auto end = offsets_.begin() + std::min(dirtyFrom_, n - 1) + 1;
  auto it = std::upper_bound(offsets_.begin(), end, y);
  return std::clamp(int(it - offsets_.begin()) - 1, 0, n - 1);
}

void RowHeightCache::markDirty(int from) {
  // The mark only moves back, and is clamped because remove() may have shortened the list.
  dirtyFrom_ = std::clamp(std::min(dirtyFrom_, from), 0, count());
}

void RowHeightCache::extendTo(int index) const {
  if (index <= dirtyFrom_) return;
  int y = offsets_[size_t(dirtyFrom_)];
  for (int i = dirtyFrom_; i < index; ++i) {
    y += heightOf(i);
    offsets_[size_t(i) + 1] = y;
  }
  dirtyFrom_ = index;
}

}  // namespace qor::ui
