#include "app/features/race_calls/models/call_key_result.h"

#include "app/core/utils/strict_fields.h"

#include <QJsonObject>

namespace qor {

QString CallKeyResult::standardFailureText() {
  return QStringLiteral("That did not work. Check your connection and try again.");
}

CallKeyResult CallKeyResult::standardFailure() {
  CallKeyResult result;
  result.code = QStringLiteral("error");
  result.reason = standardFailureText();
  return result;
}

CallKeyResult CallKeyResult::fromJson(const QJsonValue& answer) {
  if (!answer.isObject()) return standardFailure();
  const QJsonObject map = answer.toObject();
  CallKeyResult result;
  result.ok = map.value(u"ok").isBool() && map.value(u"ok").toBool();
  result.code = strict::optText(map, u"code");
  if (!result.ok) result.reason = strict::optText(map, u"reason").value_or(standardFailureText());
  result.key = strict::optText(map, u"key");
  if (result.ok && map.value(u"id").isString()) {
    // The answer that makes a key describes the caller's own key.
    QJsonObject own = map;
    own.insert(QStringLiteral("mine"), true);
    result.callKey = CallKey::fromJson(own);
  }
  return result;
}

}  // namespace qor
