#include "app/core/moments/new_signing_moment.h"

#include "app/core/moments/qor_moment_kinds.h"

namespace qor {

QorBigMomentRequest newSigningMoment(const QString& riderId, const QString& riderName, const QString& clubId,
                                     const QString& clubName, std::optional<qint64> seasons) {
  QorBigMomentRequest r;
  r.spec = moment::contractSigned;
  r.onceKey = QStringLiteral("new-signing:") + clubId + QStringLiteral(":") + riderId;
  r.title = QStringLiteral("New signing: ") + riderName;
  QString line = clubName;
  if (seasons)
    line += QStringLiteral(" · ") + QString::number(*seasons) +
            (*seasons == 1 ? QStringLiteral(" season") : QStringLiteral(" seasons"));
  r.subtitle = line;
  r.eyebrow = QStringLiteral("New signing");
  r.taskLabel = QStringLiteral("See the roster");
  r.taskRoute = QStringLiteral("/my-team");
  r.awayLabel = QStringLiteral("New signing: ") + riderName;
  r.awayRoute = QStringLiteral("/my-team");
  return r;
}

}  // namespace qor
