#pragma once

#include "app/core/rider/rider_cv.h"

#include <QDateTime>

class QWidget;

namespace qor {

// The membership section ["cv-sec-tenure"], remembered as "cv.tenure": the
// months since the rider's membership started, the five pieces that long
// membership will earn and the next one.
QWidget* cvMemberSinceSection(const RiderCv& cv, const QDateTime& now);
// The team anniversaries ["cv-sec-anniversaries"], remembered as "cv.anniversaries".
QWidget* cvAnniversariesSection(const QList<CvStint>& timeline, const QDateTime& now);
// The achievements still to come ["cv-sec-achievements"], remembered as "cv.achievements".
QWidget* cvAchievementsSection();

}  // namespace qor
