/*
 * Holds the display rules that the trophy views share: plinth colour, shelf order and the line for
 * an empty cabinet. A rider's trophy is first turned into a team identity, whose colours are then
 * tried in turn. `cabinetOrder` also filters, so a view that starts from it needs no check of its
 * own for retracted trophies.
 */
#include "app/core/honours/trophy_plinth.h"

#include "app/core/config/app_flags.h"
#include "app/core/theme/qor_colors.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Relative luminance as in WCAG, from 0 for black to 1 for white: each sRGB channel is made
// linear, then weighted. Against the 0.02 limit below, #202020 comes to about 0.014 and is passed
// over, while #303030 comes to about 0.030 and is accepted.
double relativeLuminance(const QColor& c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Cups lead the shelf, then the framed jerseys, medals and shields: not the
// declaration order of the forms.
int formRank(TrophyForm form) {
  switch (form) {
    case TrophyForm::cup:
      return 0;
    case TrophyForm::jersey:
      return 1;
    case TrophyForm::medal:
      return 2;
    case TrophyForm::shield:
      return 3;
  }
  return 3;
}

}  // namespace

QColor trophyPlinthColor(const std::optional<TeamIdentity>& identity) {
  if (identity)
    for (const QColor& c : {identity->primaryColor(), identity->secondaryColor()})
      if (c.isValid() && relativeLuminance(c) > 0.02) return c;
  return QorColors::accent();
}

TeamIdentity trophyIdentityOf(const Trophy& trophy) {
  return TeamIdentity::fromJson(trophy.cardDesign.value_or(QJsonObject()), trophy.teamName.value_or(QString()),
                                TeamRowValues{.tag = trophy.teamTag});
}

QColor riderTrophyPlinth(const Trophy& trophy) {
  return trophyPlinthColor(trophyIdentityOf(trophy));
}

QList<Trophy> cabinetOrder(const QList<Trophy>& trophies) {
  QList<Trophy> kept;
  for (const Trophy& t : trophies)
    if (!t.retracted) kept.append(t);
  // Each rule returns only when the two trophies differ on it, so the next one settles ties alone.
  // Full ties keep their input order. The metal rule compares enum values, so reordering
  // `TrophyMetal` would reorder the cabinet.
  std::stable_sort(kept.begin(), kept.end(), [](const Trophy& a, const Trophy& b) {
    const bool ownA = a.trophyCategory() == TrophyCategory::custom;
    const bool ownB = b.trophyCategory() == TrophyCategory::custom;
    if (ownA != ownB) return !ownA;
    const int rankA = formRank(a.trophyForm());
    const int rankB = formRank(b.trophyForm());
    if (rankA != rankB) return rankA < rankB;
    if (a.metal() != b.metal()) return a.metal() < b.metal();
    if (a.achievedAt.has_value() != b.achievedAt.has_value()) return a.achievedAt.has_value();
    // Past the check above both dates are present or both are missing, so testing `a` is enough
    // before reading `b`.
    if (a.achievedAt && *a.achievedAt != *b.achievedAt) return *a.achievedAt > *b.achievedAt;
    return a.title.toLower() < b.title.toLower();
  });
  return kept;
}

QString trophyAutoLine(std::optional<bool> inLeague) {
  if (!inLeague) return QStringLiteral("Awards the team wins are added here automatically.");
  // The flag changes only the ZRL wording, and an unknown league state has already returned its
  // neutral line.
  const QString zrl = AppFlags::instance().isOn(AppFlag::zwiftFetcherLive)
                          ? QStringLiteral("ZRL podiums and ZRL season places")
                          : QStringLiteral("ZRL podiums");
  if (*inLeague) return QStringLiteral("League titles, jerseys, stage wins and ") + zrl +
                        QStringLiteral(" are added here automatically.");
  return zrl + QStringLiteral(" are added here automatically.");
}

}  // namespace qor
