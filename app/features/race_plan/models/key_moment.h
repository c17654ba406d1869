#pragma once

#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_profile.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

enum class KeyMomentKind { sprint, kom, finish, custom };

QString keyMomentKindKey(KeyMomentKind kind);
QString keyMomentKindLabel(KeyMomentKind kind);
// The kind whose key equals the value exactly; `custom` otherwise.
KeyMomentKind keyMomentKindParse(const QJsonValue& value);

// A place on the route where the team does something: a sprint, a climb, the finish or any km.
struct KeyMoment {
  KeyMomentKind kind = KeyMomentKind::custom;
  std::optional<int> segmentOrd;
  std::optional<int> lap;  // 0: a segment ridden only once, in the lead-in
  std::optional<double> km;
  std::optional<QString> kmMark;  // "km 12.3", "Finish", or a custom moment's title
  QString description;            // never none

  // None when the value is not an object. A "description" that is neither a
  // text, null nor absent throws RecordFormatError (null reads as "").
  static std::optional<KeyMoment> fromJson(const QJsonValue& value);
  QJsonObject toJson() const;

  QString title(const RouteFacts* route = nullptr) const;
  std::optional<double> kmOn(const StageProfile* profile) const;
  bool samePlace(const KeyMoment& other) const;
  KeyMoment copyWith(const QString& newDescription) const;

  bool operator==(const KeyMoment&) const = default;

  // Member by member, with no moment moved through a temporary: the generic
  // swap (sorting and rotating lists of moments) moves a possibly empty
  // optional text, whose unset storage the optimiser then reads.
  friend void swap(KeyMoment& a, KeyMoment& b) noexcept {
    std::swap(a.kind, b.kind);
    a.segmentOrd.swap(b.segmentOrd);
    a.lap.swap(b.lap);
    a.km.swap(b.km);
    a.kmMark.swap(b.kmMark);
    a.description.swap(b.description);
  }
};

// The moments the editor offers for a profile: each sprint and climb marker, then the finish.
QList<KeyMoment> suggestedKeyMoments(const StageProfile& profile);

}  // namespace qor
