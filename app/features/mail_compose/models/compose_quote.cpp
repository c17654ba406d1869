#include "app/features/mail_compose/models/compose_quote.h"

#include "app/core/utils/formatters.h"
#include "app/core/utils/iso_timestamp.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "app/features/transfers/transfers_api.h"

#include <QJsonArray>

#include <cmath>

namespace qor {

namespace {

// The numbers of a list, truncated, in order; other elements are skipped.
QList<qint64> integerList(const QJsonObject& map, QStringView key) {
  QList<qint64> out;
  for (const QJsonValue& v : strict::list(map, key))
    if (v.isDouble()) out.append(strict::truncatedInteger(v));
  return out;
}

[[noreturn]] void unreadable(const QString& why) {
  throw RecordFormatError(why);
}

QList<qint64> generatedSalaries(qint64 min, qint64 max, qint64 step) {
  if (min > max) unreadable(QStringLiteral("salary_min is above salary_max"));
  if (step < 1) step = 1;
  // Counted before anything is made: min..max by step holds (max - min) / step + 1
  // numbers, plus max when the steps miss it.
  // In doubles: max - min may not fit an integer.
  const double count = std::floor((double(max) - double(min)) / double(step)) + 2;
  if (count > double(OfferBands::kMaxSalaryOptions) + 1)
    unreadable(QStringLiteral("salary options from salary_min to salary_max are too many"));
  QList<qint64> out;
  for (qint64 n = min; n <= max; n += step) {
    out.append(n);
    if (double(max) - double(n) < double(step)) break;  // the next step would pass max (or overflow)
  }
  if (out.last() != max) out.append(max);
  return out;
}

}  // namespace

std::optional<OfferBands> OfferBands::fromQuote(const QJsonObject& answer) {
  QList<qint64> salaries = integerList(answer, u"salary_options");
  const std::optional<qint64> value = strict::optInteger(answer, u"value");
  const std::optional<qint64> step = strict::optInteger(answer, u"salary_step");
  if (salaries.isEmpty() && value) {
    const QJsonValue min = answer.value(u"salary_min");
    const QJsonValue max = answer.value(u"salary_max");
    if (min.isDouble() && max.isDouble())
      salaries = generatedSalaries(strict::truncatedInteger(min), strict::truncatedInteger(max), step.value_or(1));
  }
  if (salaries.size() > kMaxSalaryOptions)
    unreadable(QStringLiteral("salary_options holds ") + QString::number(salaries.size()) + QStringLiteral(" options"));
  const std::optional<qint64> suggested = strict::optInteger(answer, u"clause_suggested");
  if (salaries.isEmpty() || !value) return std::nullopt;
  OfferBands bands;
  bands.value = *value;
  bands.salaryOptions = std::move(salaries);
  bands.clauseOptions = integerList(answer, u"clause_options");
  bands.clauseSuggested = suggested;
  const QJsonValue role = answer.value(u"role_best");
  bands.roleBest = role.isString() ? contractRoleFromSql(role.toString()) : std::nullopt;
  const QJsonValue closes = answer.value(u"window_closes_at");
  if (closes.isString()) bands.windowClosesAt = parseIsoTimestamp(closes.toString());
  return bands;
}

ComposeQuote ComposeQuote::fromMap(const QJsonObject& map) {
  // The price fields have one reader, the transfer market's: it fails on a
  // value of the wrong type as this reader must.
  const OfferQuote price = OfferQuote::fromMap(map);
  ComposeQuote q;
  q.kind = strict::text(map, u"kind", QStringLiteral("locked"));
  q.fee = price.fee;
  q.transferFee = price.transferFee;
  q.releaseClause = price.releaseClause;
  q.windowOpen = price.windowOpen;
  const QJsonValue balance = map.value(u"club_balance");
  if (!balance.isUndefined() && !balance.isNull()) q.clubBalance = price.clubBalance;
  q.sellingClubName = strict::optText(map, u"selling_club_name");
  q.bands = OfferBands::fromQuote(map);
  return q;
}

std::optional<QString> ComposeQuote::blockReason() const {
  if (kind == u"own_rider")
    return QStringLiteral("This rider is already under contract with your club: use a renewal.");
  if (kind == u"locked") return QStringLiteral("This rider is on a locked contract (no release clause).");
  // A balance the answer did not give is as unknown as a missing fee: the
  // offer is not priced, so it is not compared with 0 LC.
  if (!fee || !clubBalance) return QStringLiteral("No price is available for this rider.");
  if (!windowOpen) return QStringLiteral("No transfer window is open right now.");
  if (*clubBalance < *fee)
    return QStringLiteral("Your club has ") + formatCredits(double(*clubBalance)) + QStringLiteral("; this offer costs ") +
           formatCredits(double(*fee)) + QStringLiteral(".");
  return std::nullopt;
}

QString ComposeQuote::clubBalanceText() const {
  if (!clubBalance) return QStringLiteral("\u2014");
  return formatCredits(double(*clubBalance));
}

QJsonObject composeAnswerMap(const QJsonValue& answer) {
  if (answer.isObject()) return answer.toObject();
  if (answer.isArray()) {
    const QJsonArray list = answer.toArray();
    if (!list.isEmpty() && list.first().isObject()) return list.first().toObject();
  }
  return {};
}

}  // namespace qor
