#pragma once

#include "lib/base/cached_value.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qor {

// A family of cached values under keys with one shared loader: each member
// is a CachedValue created on first use, with the loader bound to its key,
// the family's lifetime (60 s), clock and revalidation callback. Keys are
// compared by value (operator==) and kept in insertion order; families hold
// a handful of members, so a linear search is the cheapest lookup.
template <class K, class V>
class CachedFamily {
 public:
  using Loader = std::function<QCoro::Task<V>(K)>;
  static constexpr Micros kLifetime = std::chrono::seconds(60);

  struct Options {
    CacheClock clock;                     // defaultCacheClock() when empty
    std::function<void()> onRevalidated;  // handed to every member
  };

  explicit CachedFamily(Loader loader, Options options = {})
      : loader_(std::move(loader)), options_(std::move(options)) {}

  CachedFamily(const CachedFamily&) = delete;
  CachedFamily& operator=(const CachedFamily&) = delete;

  // The key's member, created (without loading) when it is new.
  CachedValue<V>& member(const K& key) {
    if (auto* found = find(key)) return *found;
    auto loader = loader_;
    typename CachedValue<V>::Options options;
    options.clock = options_.clock;
    options.onRevalidated = options_.onRevalidated;
    auto value =
        std::make_unique<CachedValue<V>>([loader, key]() { return loader(key); }, kLifetime, std::move(options));
    members_.emplace_back(key, std::move(value));
    return *members_.back().second;
  }

  CacheRead<V> get(const K& key) { return member(key).get(); }

  // The member's value, fresh or stale; none when the key has no member or
  // no value. Never creates a member and never loads.
  std::optional<V> peek(const K& key) const {
    const auto* found = find(key);
    if (!found || !found->hasValue()) return std::nullopt;
    return found->value();
  }

  bool contains(const K& key) const { return find(key) != nullptr; }
  std::size_t size() const { return members_.size(); }

  // Invalidates every member; the members stay.
  void invalidate() {
    for (auto& [key, value] : members_) value->invalidate();
  }

  // Clears every member, then removes them all.
  void clear() {
    for (auto& [key, value] : members_) value->clear();
    members_.clear();
  }

 private:
  CachedValue<V>* find(const K& key) const {
    for (const auto& [k, value] : members_)
      if (k == key) return value.get();
    return nullptr;
  }

  Loader loader_;
  Options options_;
  std::vector<std::pair<K, std::unique_ptr<CachedValue<V>>>> members_;
};

}  // namespace qor
