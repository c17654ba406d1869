/*
 * Builds a short rider record from a row whose columns depend on which read asked for it, so an
 * absent column and a null one can mean different things.
 */
#include "app/core/economy/rider_stub.h"

#include "app/core/utils/record_format_error.h"
#include "app/core/economy/economy_fields.h"

namespace qor {

using namespace economy;

RiderStub RiderStub::fromMap(const QJsonObject& row) {
  RiderStub stub;
  stub.id = requiredText(row.value(u"id"), u"id");
  stub.displayName = optionalText(row.value(u"display_name"), u"display_name").value_or(stub.displayName);
  const QJsonValue zrs = row.value(u"zrs");
  // A missing zrs keeps the default 0, but a text such as "12" throws.
  if (!isMissing(zrs)) {
    if (!zrs.isDouble()) throw RecordFormatError(QStringLiteral("zrs: expected a number"));
    stub.zrs = zrs;
  }
  stub.location = optionalText(row.value(u"location"), u"location");
  stub.isFreeAgent = optionalFlag(row.value(u"is_free_agent"), u"is_free_agent");
  const auto zwift = row.constFind(u"zwift_id");
  // An absent key gives true, a null value gives false, and a present value gives true.
  stub.hasZwiftId = zwift == row.constEnd() || !isMissing(zwift.value());
  return stub;
}

}  // namespace qor
