#pragma once

#include <QHash>
#include <QHashFunctions>

#include <optional>
#include <type_traits>

// Hash helpers for the kit values: enums by their number, optionals with a
// marker for none.
namespace qor::kithash {

template <class T>
size_t one(const T& v, size_t seed) {
  if constexpr (std::is_enum_v<T>) {
    return ::qHash(static_cast<int>(v), seed);
  } else {
    using ::qHash;
    return qHash(v, seed);
  }
}

template <class T>
size_t one(const std::optional<T>& v, size_t seed) {
  return v ? one(*v, seed ^ 0x9e37u) : ::qHash(0x51u, seed);
}

inline size_t combine(size_t seed) {
  return seed;
}

template <class T, class... Rest>
size_t combine(size_t seed, const T& first, const Rest&... rest) {
  const size_t h = one(first, seed);
  return combine(seed ^ (h + 0x9e3779b9u + (seed << 6) + (seed >> 2)), rest...);
}

}  // namespace qor::kithash
