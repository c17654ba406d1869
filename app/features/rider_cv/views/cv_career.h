#pragma once

#include "app/core/rider/rider_cv.h"

class QWidget;

namespace qor {

// Every team stint in the timeline's order ["cv-timeline"], one row each
// ["cv-stint-<team id or name>"] on a rail through their dots; "No teams
// yet." ["cv-timeline-empty"] without stints.
QWidget* cvCareerTimeline(const QList<CvStint>& timeline);

// The contracts in list order ["cv-contracts"] with their status, dates,
// length and, where sent, the salary ["cv-salary-<club id or name>"]; the
// privacy note under them ["cv-contracts-note"] only when a salary shows.
QWidget* cvContractHistory(const QList<CvContract>& contracts, const QString& privacyNote);

// The rider's own trophies on a shelf ["rider-trophy-cabinet"], the honours
// of his teams as pins ["rider-team-honours"], or "No trophies yet. …"
// ["rider-trophies-empty"]; then the milestones ["cv-milestones"].
QWidget* cvPalmaresShelf(const RiderCv& cv);

}  // namespace qor
