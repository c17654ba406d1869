#include "app/core/zwift/zwift_claim_outcome.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace qor {

ZwiftClaimOutcome ZwiftClaimOutcome::fromJson(const QJsonValue& answer, std::optional<qint64> askedZwiftId) {
  const QJsonObject json = answer.isObject() ? answer.toObject() : QJsonObject();
  ZwiftClaimOutcome o;
  const QJsonValue result = json.value("result"_L1);
  if (result.isString())
    o.result = result.toString();
  else
    o.result = askedZwiftId ? u"claimed"_s : u"cleared"_s;
  const QJsonValue message = json.value("message"_L1);
  if (message.isString())
    o.message = message.toString();
  else
    o.message = o.result == "cleared"_L1 ? u"Zwift ID removed."_s : u"Zwift ID linked."_s;
  o.status = ZwiftIdStatus::fromJson(json);
  return o;
}

bool ZwiftClaimOutcome::opensCheck() const {
  return result == "disputed"_L1 || result == "reported"_L1;
}

}  // namespace qor
