#include "app/core/photoreal/photoreal_jersey_fits.h"

#include "app/core/photoreal/photoreal_status.h"

#include <QJsonObject>

namespace qor {

namespace {

using L1 = QLatin1StringView;

bool crestIsUploadedLogo(const TeamIdentity& identity) {
  const QJsonObject crest = identity.json.value(L1("crest")).toObject();
  return crest.value(L1("mode")) == QJsonValue(QStringLiteral("logo")) && identity.logoUrl &&
         !identity.logoUrl->trimmed().isEmpty();
}

// The kit's logo places ("chest", "sleeve", "back"); a kit without them
// carries the crest on the chest only.
bool logoPlacesHoldCrest(const QJsonObject& kit) {
  const QJsonValue logos = kit.value(L1("logos"));
  if (!logos.isObject()) return true;
  const QJsonObject places = logos.toObject();
  for (const char* place : {"chest", "sleeve", "back"}) {
    QJsonValue kind = places.value(L1(place));
    if (!kind.isString() && std::string_view(place) == "chest") kind = QStringLiteral("crest");
    if (kind == QJsonValue(QStringLiteral("crest"))) return true;
  }
  return false;
}

bool kitShowsCrest(const TeamIdentity& identity) {
  const QJsonObject kit = identity.json.value(L1("kit")).toObject();
  const bool custom = kit.value(L1("source")) != QJsonValue(QStringLiteral("zwift"));
  const QJsonValue generated = kit.value(L1("v3"));
  if (custom && generated.isObject())
    return generated.toObject().value(L1("chest")) == QJsonValue(QStringLiteral("crest"));
  return logoPlacesHoldCrest(kit);
}

}  // namespace

bool photorealJerseyFits(const TeamIdentity& identity) {
  return !(crestIsUploadedLogo(identity) && kitShowsCrest(identity));
}

bool photorealJerseyFitsRecorded(const TeamIdentity& identity) {
  const bool fits = photorealJerseyFits(identity);
  if (!fits) {
    const QString name = identity.name.isEmpty() ? QStringLiteral("kit") : identity.name;
    PhotorealStatus::instance().fallback(QStringLiteral("jersey ") + name,
                                         QStringLiteral("uploaded logo crest (drawn by design)"));
  }
  return fits;
}

}  // namespace qor
