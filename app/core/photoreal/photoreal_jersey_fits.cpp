/*
 * Decides whether a team's jersey can take the photoreal path by combining two tests: whether the
 * crest is an uploaded logo and whether the kit carries it. The recording variant returns the same
 * answer and also reports a refusal to the shared PhotorealStatus.
 */
#include "app/core/photoreal/photoreal_jersey_fits.h"

#include "app/core/photoreal/photoreal_status.h"

#include <QJsonObject>

namespace qor {

namespace {


bool crestIsUploadedLogo(const TeamIdentity& identity) {
  // A missing or blank URL does not count as an uploaded logo.
  return identity.crest().mode == CrestMode::logo && identity.logoUrl() && !identity.logoUrl()->trimmed().isEmpty();
}

bool kitShowsCrest(const TeamIdentity& identity) {
  const KitSpec& kit = identity.kit();
  // The chest value alone decides here; the logos list is not consulted.
  if (kit.source == KitSource::custom && kit.v3)
    return kit.v3->value(QStringLiteral("chest")) == QJsonValue(QStringLiteral("crest"));
  for (KitLogoKind kind : kit.logos)
    if (kind == KitLogoKind::crest) return true;
  return false;
}

}  // namespace

bool photorealJerseyFits(const TeamIdentity& identity) {
  return !(crestIsUploadedLogo(identity) && kitShowsCrest(identity));
}

bool photorealJerseyFitsRecorded(const TeamIdentity& identity) {
  const bool fits = photorealJerseyFits(identity);
  if (!fits) {
    const QString name = identity.name().isEmpty() ? QStringLiteral("kit") : identity.name();
    PhotorealStatus::instance().fallback(QStringLiteral("jersey ") + name,
                                         QStringLiteral("uploaded logo crest (drawn by design)"));
  }
  return fits;
}

}  // namespace qor
