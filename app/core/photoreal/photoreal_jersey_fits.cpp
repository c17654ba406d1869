#include "app/core/photoreal/photoreal_jersey_fits.h"

#include "app/core/photoreal/photoreal_status.h"

#include <QJsonObject>

namespace qor {

namespace {


bool crestIsUploadedLogo(const TeamIdentity& identity) {
  const QJsonObject crest = identity.json.value(QStringLiteral("crest")).toObject();
  return crest.value(QStringLiteral("mode")) == QJsonValue(QStringLiteral("logo")) && identity.logoUrl &&
         !identity.logoUrl->trimmed().isEmpty();
}

// The kit's logo places ("chest", "sleeve", "back"); a kit without them
// carries the crest on the chest only.
bool logoPlacesHoldCrest(const QJsonObject& kit) {
  const QJsonValue logos = kit.value(QStringLiteral("logos"));
  if (!logos.isObject()) return true;
  const QJsonObject places = logos.toObject();
  for (const char* place : {"chest", "sleeve", "back"}) {
    QJsonValue kind = places.value(QLatin1StringView(place));
    if (!kind.isString() && std::string_view(place) == "chest") kind = QStringLiteral("crest");
    if (kind == QJsonValue(QStringLiteral("crest"))) return true;
  }
  return false;
}

bool kitShowsCrest(const TeamIdentity& identity) {
  const QJsonObject kit = identity.json.value(QStringLiteral("kit")).toObject();
  const bool custom = kit.value(QStringLiteral("source")) != QJsonValue(QStringLiteral("zwift"));
  const QJsonValue generated = kit.value(QStringLiteral("v3"));
  if (custom && generated.isObject())
    return generated.toObject().value(QStringLiteral("chest")) == QJsonValue(QStringLiteral("crest"));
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
