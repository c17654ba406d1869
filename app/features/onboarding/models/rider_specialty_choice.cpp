#include "app/features/onboarding/models/rider_specialty_choice.h"

namespace qor {

const QList<RiderSpecialtyChoice>& RiderSpecialtyChoice::all() {
  static const QList<RiderSpecialtyChoice> choices{
      {QStringLiteral("sprinter"), QStringLiteral("Sprinter"), QStringLiteral("flat finishes, top-end power")},
      {QStringLiteral("climber"), QStringLiteral("Climber"), QStringLiteral("mountains, watts/kg")},
      {QStringLiteral("puncher"), QStringLiteral("Puncher"), QStringLiteral("short sharp efforts")},
      {QStringLiteral("classics"), QStringLiteral("Classics"), QStringLiteral("endurance + variable terrain")},
      {QStringLiteral("baroudeur"), QStringLiteral("Baroudeur"), QStringLiteral("breakaways, lone moves")},
      {QStringLiteral("stage_racer"), QStringLiteral("Stage racer"), QStringLiteral("multi-day consistency")},
      {QStringLiteral("time_trialist"), QStringLiteral("Time-trialist"), QStringLiteral("sustained solo power")},
  };
  return choices;
}

}  // namespace qor
