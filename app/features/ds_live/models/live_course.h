#pragma once

#include "app/core/stages/stage_profile.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace qor {

enum class LiveSegmentKind { kom, sprint };
// "LiveSegmentKind.kom", "LiveSegmentKind.sprint".
QString toString(LiveSegmentKind kind);

// A KOM or a sprint of a live course, metres from the start line.
struct LiveSegment {
  LiveSegmentKind kind = LiveSegmentKind::sprint;
  QString name;
  double startM = 0;
  double endM = 0;

  bool operator==(const LiveSegment&) const = default;
};

// A segment where it lies on the course.
struct LiveCourseSegment {
  double startM = 0;
  double endM = 0;
  int lap = 1;  // at least 1
  LiveSegment seg;

  bool operator==(const LiveCourseSegment&) const = default;
};

// What comes next ahead of a rider and how far away it is.
struct LiveLandmark {
  QString name;
  double inM = 0;

  // "KOM top in 350 m".
  QString line() const;
  bool operator==(const LiveLandmark&) const = default;
};

// The course of one live race: laps, segments and a 100 m elevation table.
// Built once, read-only afterwards.
struct LiveCourse {
  QString world;
  QString route;
  double lengthM = 0;
  int laps = 1;
  QList<double> lapStartsM;
  QList<LiveCourseSegment> segments;  // ascending by start
  double stepM = 100;
  QList<double> elevations;  // at 0, 100, 200 … m; empty without a usable profile

  static LiveCourse fromProfile(const StageProfile& profile, const QString& route, const QString& world);

  bool hasProfile() const { return elevations.size() >= 2; }
  double elevationAt(double m) const;
  double gradientAt(double m) const;  // percent over 100 m
  int lapAt(double m) const;
  std::optional<LiveCourseSegment> segmentAt(double m) const;
  LiveLandmark nextLandmark(double m) const;
  // "Watopia · Volcano Circuit · 3 laps · 27.6 km".
  QString label() const;

  bool operator==(const LiveCourse&) const = default;
};

// "0 m", "350 m", "12.3 km".
QString liveDistanceLabel(double m);

// Where one rider is drawn: the latest reading run forward at the rider's
// speed, with the jump from the previously shown place eased away.
struct LiveDot {
  double baseM = 0;
  QDateTime at;
  double speed = 0;  // m/s
  double correctionM = 0;
  std::chrono::milliseconds setAt{0};  // the view's elapsed time when the reading came in

  double position(const QDateTime& now, std::chrono::milliseconds elapsed, bool extrapolate = true) const;

  bool operator==(const LiveDot&) const = default;
};

}  // namespace qor
