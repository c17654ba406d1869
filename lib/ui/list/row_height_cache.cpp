#include "lib/ui/list/row_height_cache.h"

#include <algorithm>

namespace qor::ui {

void RowHeightCache::setWidth(int width) {
  if (width == width_) return;
  width_ = width;
  std::fill(heights_.begin(), heights_.end(), -1);
  markDirty(0);
}

void RowHeightCache::reset(int count) {
  heights_.assign(size_t(std::max(0, count)), -1);
  markDirty(0);
}

void RowHeightCache::insert(int first, int count) {
  first = std::clamp(first, 0, this->count());
  heights_.insert(heights_.begin() + first, size_t(std::max(0, count)), -1);
  markDirty(first);
}

void RowHeightCache::remove(int first, int count) {
  first = std::clamp(first, 0, this->count());
  const int last = std::clamp(first + count, first, this->count());
  heights_.erase(heights_.begin() + first, heights_.begin() + last);
  markDirty(first);
}

void RowHeightCache::invalidate(int index) {
  if (index < 0 || index >= count()) return;
  heights_[size_t(index)] = -1;
  markDirty(index);
}

void RowHeightCache::setMeasured(int index, int height) {
  height = std::max(0, height);
  if (estimate_ <= 0 && height > 0) {
    estimate_ = height;
    markDirty(0);
  }
  if (heights_[size_t(index)] == height) return;
  heights_[size_t(index)] = height;
  markDirty(index);
}

int RowHeightCache::heightOf(int index) const {
  const int h = heights_[size_t(index)];
  return h >= 0 ? h : estimate();
}

int RowHeightCache::offsetOf(int index) const {
  rebuild();
  return offsets_[size_t(std::clamp(index, 0, count()))];
}

int RowHeightCache::rowAt(int y) const {
  if (heights_.empty()) return -1;
  rebuild();
  // The last row whose offset is at or above y.
  auto it = std::upper_bound(offsets_.begin(), offsets_.end() - 1, y);
  return std::clamp(int(it - offsets_.begin()) - 1, 0, count() - 1);
}

void RowHeightCache::markDirty(int from) {
  dirtyFrom_ = std::min(dirtyFrom_, from);
}

void RowHeightCache::rebuild() const {
  const size_t n = heights_.size();
  if (offsets_.size() != n + 1) {
    offsets_.resize(n + 1);
    dirtyFrom_ = 0;
  }
  if (size_t(dirtyFrom_) > n) return;
  int y = dirtyFrom_ == 0 ? 0 : offsets_[size_t(dirtyFrom_)];
  for (size_t i = size_t(dirtyFrom_); i < n; ++i) {
    offsets_[i] = y;
    y += heights_[i] >= 0 ? heights_[i] : estimate();
  }
  offsets_[n] = y;
  dirtyFrom_ = int(n) + 1;
}

}  // namespace qor::ui
