#include "app/features/rider_cv/models/cv_parts.h"

#include "app/core/honours/trophy_plinth.h"

#include <exception>

namespace qor {

QList<Trophy> cvTrophies(const RiderCv& cv) {
  QList<Trophy> out;
  for (const QJsonObject& row : cv.trophies) out.append(Trophy::fromRow(row));
  return out;
}

QList<Trophy> cvShownTrophies(const RiderCv& cv) {
  return cabinetOrder(cvTrophies(cv));
}

QList<Trophy> cvWonTrophies(const RiderCv& cv) {
  QList<Trophy> out;
  for (const Trophy& t : cvShownTrophies(cv))
    if (cv.wonTrophyIds.contains(t.id)) out.append(t);
  return out;
}

std::optional<RiderZwiftData> cvZwift(const RiderCv& cv) {
  if (!cv.zwift) return std::nullopt;
  return RiderZwiftData::fromJson(*cv.zwift);
}

std::optional<QList<ZrlHistoryEntry>> cvZrl(const RiderCv& cv) {
  if (!cv.zrl) return std::nullopt;
  QList<ZrlHistoryEntry> out;
  for (const QJsonObject& row : *cv.zrl)
    if (std::optional<ZrlHistoryEntry> e = ZrlHistoryEntry::fromJson(row)) out.append(*e);
  return out;
}

TeamIdentity cvTeamIdentity(const CvTeam& team) {
  TeamRowValues row;
  row.tag = team.tag;
  row.logoUrl = team.logoUrl;
  try {
    return TeamIdentity::fromJson(team.cardDesign.value_or(QJsonObject()), team.name, row);
  } catch (const std::exception&) {
    return TeamIdentity::fromJson(QJsonObject(), team.name, row);
  }
}

}  // namespace qor
