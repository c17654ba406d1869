/*
 * Sends one prompt at a time to the "ai-coach" edge function and turns what comes back into a
 * reply or an error. raceSummary() only words a prompt and hands it to ask(), which does the call.
 * A refusal can arrive in the details of a failed call or in the body of a successful one; both go
 * through throwKnownRefusal(), so callers catch the same type either way. The reply is read only
 * once the body is known to hold no error.
 */
#include "app/core/account/ai_coach_service.h"

#include "app/core/utils/strict_fields.h"
#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/log.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace qor {

namespace {


// An amount that is missing or no number counts as 0, so a quota refusal with incomplete figures
// still reaches the caller as a quota refusal.
qint64 amount(const QJsonObject& answer, QStringView key) {
  const QJsonValue v = answer.value(key);
  return v.isDouble() ? strict::truncatedInteger(v) : 0;
}

// Throws the typed refusal the answer names, if it names one.
void throwKnownRefusal(const QJsonObject& answer) {
  const QJsonValue error = answer.value(QStringLiteral("error"));
  if (error == QJsonValue(QStringLiteral("quota_exceeded")))
    throw AiCoachQuotaExceeded(amount(answer, QStringLiteral("spent_micro_usd")), amount(answer, QStringLiteral("cap_micro_usd")));
  if (error == QJsonValue(QStringLiteral("ai_not_configured"))) throw AiCoachNotConfigured();
}

// The details may be a JSON object or a string that holds one, such as
// "{\"error\":\"ai_not_configured\"}"; anything else, a JSON array included, gives none.
std::optional<QJsonObject> detailsObject(const QJsonValue& details) {
  if (details.isObject()) return details.toObject();
  if (details.isString()) {
    const QJsonDocument doc = QJsonDocument::fromJson(details.toString().toUtf8());
    if (doc.isObject()) return doc.object();
  }
  return std::nullopt;
}

QString valueText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  // 17 significant digits tell any two doubles apart, at the price of texts such as
  // 0.10000000000000001 for 0.1.
  if (v.isDouble()) return QString::number(v.toDouble(), 'g', 17);
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (v.isObject()) return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
  if (v.isArray()) return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
  return QStringLiteral("null");
}

Error stateError(QString message) {
  return Error(QStringLiteral("StateError"), std::move(message));
}

}  // namespace

AiCoachQuotaExceeded::AiCoachQuotaExceeded(qint64 spent, qint64 cap)
    : Error(QStringLiteral("AiCoachQuotaExceeded"), QStringLiteral("quota_exceeded")), spent_(spent), cap_(cap) {}

QString AiCoachQuotaExceeded::toString() const {
  return QStringLiteral("AiCoachQuotaExceeded(spent=%1, cap=%2)").arg(spent_).arg(cap_);
}

AiCoachNotConfigured::AiCoachNotConfigured()
    : Error(QStringLiteral("AiCoachNotConfigured"), QStringLiteral("ai_not_configured")) {}

AiCoachService& AiCoachService::instance() {
  static AiCoachService service;
  return service;
}

QCoro::Task<AiCoachReply> AiCoachService::ask(QString feature, QString prompt) const {
  backend::FunctionResponse response;
  const QJsonObject body{{"feature", feature}, {"prompt", prompt}};
  try {
    response = co_await SupabaseService::client().functions().invoke(QStringLiteral("ai-coach"), body);
  } catch (const backend::FunctionError& e) {
    // Status 0 goes straight to the caller, with neither a look at the details nor a log line.
    if (e.status() == 0) throw;
    if (const auto details = detailsObject(e.details())) throwKnownRefusal(*details);
    log(u"AiCoach", u"FunctionException: " + QString::number(e.status()));
    throw;
  }
  if (!response.data.isObject()) throw stateError(QStringLiteral("ai_coach_unexpected_response"));
  const QJsonObject answer = response.data.toObject();
  throwKnownRefusal(answer);
  const QJsonValue error = answer.value(QStringLiteral("error"));
  // Null counts as no error, like an absent key. Any other value fails the call, even false or an
  // empty string; an object {"code":5} ends the message as its compact JSON.
  if (!error.isUndefined() && !error.isNull()) {
    throw stateError(QStringLiteral("ai_coach_error: ") + valueText(error));
  }
  // Only checked: AiCoachReply has no field for the cost.
  strict::expectNumber(answer, QStringLiteral("cost_micro_usd"));
  AiCoachReply reply;
  reply.text = strict::text(answer, QStringLiteral("text"), QString());
  reply.inputTokens = strict::integer(answer, QStringLiteral("input_tokens"));
  reply.outputTokens = strict::integer(answer, QStringLiteral("output_tokens"));
  co_return reply;
}

// Position 3 becomes "P3" in the second line of the prompt; the race name goes in unchanged.
QCoro::Task<AiCoachReply> AiCoachService::raceSummary(int position, QString raceName) const {
  return ask(QStringLiteral("race_summary"), QStringLiteral("Race: ") + raceName +
                                                 QStringLiteral("\nMy finishing position: P") +
                                                 QString::number(position) + QStringLiteral(".\n"));
}

}  // namespace qor
