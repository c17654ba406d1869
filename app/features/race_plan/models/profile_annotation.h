#pragma once

#include <QHash>
#include <QString>

#include <cmath>

namespace qor {

enum class ProfileAnnotationKind { moment, phase };

// A mark on the plan's profile strip: a phase start or a key moment.
struct ProfileAnnotation {
  double km = 0;
  QString label;
  ProfileAnnotationKind kind = ProfileAnnotationKind::moment;

  // km compares as a number, so a NaN km is equal to nothing.
  bool operator==(const ProfileAnnotation& other) const {
    return km == other.km && label == other.label && kind == other.kind;
  }
};

inline size_t qHash(const ProfileAnnotation& a, size_t seed = 0) {
  return qHashMulti(seed, a.km, a.label, int(a.kind));
}

}  // namespace qor
