#include "app/features/race_calls/models/deck_pairing.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/strict_fields.h"

#include <QJsonObject>

namespace qor {

namespace {

// "ok", "code" and "reason" as both answers carry them.
template <class Answer>
void readOutcome(Answer& out, const QJsonObject& o) {
  out.ok = readStrictBool(o.value(QStringLiteral("ok")));
  out.code = strict::optText(o, u"code");
  const std::optional<QString> reason = strict::optText(o, u"reason");
  if (!out.ok) out.reason = reason ? *reason : deckPairFailureText();
}

}  // namespace

QString deckPairFailureText() {
  return QStringLiteral("That did not work. Check your connection and try again.");
}

DeckPairPreview DeckPairPreview::failed() {
  DeckPairPreview p;
  p.code = QStringLiteral("error");
  p.reason = deckPairFailureText();
  return p;
}

DeckPairPreview DeckPairPreview::fromJson(const QJsonValue& answer) {
  if (!answer.isObject()) return failed();
  const QJsonObject o = answer.toObject();
  DeckPairPreview p;
  readOutcome(p, o);
  p.model = strict::optText(o, u"model");
  p.pluginVersion = strict::optText(o, u"plugin_version");
  p.ageSeconds = readIntOrNull(o.value(QStringLiteral("age_s")));
  p.expiresInSeconds = readIntOrNull(o.value(QStringLiteral("expires_in_s")));
  return p;
}

DeckPairResult DeckPairResult::failed() {
  DeckPairResult r;
  r.code = QStringLiteral("error");
  r.reason = deckPairFailureText();
  return r;
}

DeckPairResult DeckPairResult::fromJson(const QJsonValue& answer) {
  if (!answer.isObject()) return failed();
  const QJsonObject o = answer.toObject();
  DeckPairResult r;
  readOutcome(r, o);
  r.model = strict::optText(o, u"model");
  r.label = strict::optText(o, u"label");
  return r;
}

}  // namespace qor
