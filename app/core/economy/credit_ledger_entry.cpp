/*
 * Reads JSON ledger rows into entries and puts their reason codes into words. One static table
 * maps a reason code to its category and its words, and both lookups fall back to a default for a
 * code it lacks. An entry is built by fromMap, given a race name on a copy, and then worded;
 * ledgerRowLabel runs that whole chain for one raw row.
 */
#include "app/core/economy/credit_ledger_entry.h"

#include "app/core/economy/economy_fields.h"

#include <QSet>

#include <array>
#include <exception>

namespace qor {

using namespace economy;

namespace {

// The members point at string literals, so the table can be constexpr and nothing here owns or
// frees text.
struct ReasonText {
  const char16_t* code;
  const char16_t* category;
  const char16_t* words;
};

// "race_entry" has two texts, chosen by the amount and the account (below).
constexpr std::array<ReasonText, 13> kReasons = {{
    {u"sub_inflow", u"subscriptions", u"Subscription payment"},
    {u"signing_cost", u"contracts", u"Rider signing"},
    {u"release_clause", u"contracts", u"Release clause"},
    {u"transfer_fee", u"transfers", u"Transfer fee"},
    {u"race_entry", u"races", u"Race entry fee"},
    {u"prize_payout", u"races", u"Prize payout"},
    {u"dowry_grant", u"club", u"Dowry grant"},
    {u"dowry_applied", u"club", u"Dowry applied"},
    {u"founder_grant", u"club", u"Founder grant"},
    {u"dissolution_distribute", u"club", u"Dissolution payout"},
    {u"dissolution_burn", u"club", u"Dissolution burn"},
    {u"sponsor_payout", u"sponsors", u"Sponsor payout"},
    {u"erasure_forfeit", u"other", u"Forfeited on account erasure"},
}};

// Matches the whole code, case included. Gives null for an unknown code, so callers must test the
// result; a non-null pointer refers to the static table and stays valid.
const ReasonText* reasonFor(const QString& code) {
  for (const ReasonText& r : kReasons)
    if (code == QStringView(r.code)) return &r;
  return nullptr;
}

bool isRaceReason(const QString& code) {
  return code == u"race_entry" || code == u"prize_payout";
}

}  // namespace

CreditLedgerEntry CreditLedgerEntry::fromMap(const QJsonObject& row) {
  CreditLedgerEntry e;
  e.id = requiredText(row.value(u"id"), u"id");
  e.accountKind = requiredText(row.value(u"account_kind"), u"account_kind");
  e.accountId = requiredText(row.value(u"account_id"), u"account_id");
  // "amount" is read only when "amount_credits" is absent or null. An "amount_credits" of the
  // wrong type fails the read instead of falling back, and errors name that key in both cases.
  e.amount = requiredInteger(valueOr(row, u"amount_credits", u"amount"), u"amount_credits");
  e.reason = requiredText(row.value(u"reason"), u"reason");
  const QJsonValue ts = valueOr(row, u"ts", u"created_at");
  e.ts = requiredTime(ts, u"ts");
  // Runs after requiredTime, which has already thrown for anything but a text. The text is kept
  // because QDateTime stops at milliseconds: ".123456" would lose its last three digits.
  e.tsText = ts.toString();
  e.relatedEntity = optionalText(row.value(u"related_entity"), u"related_entity");
  e.pairId = optionalText(row.value(u"pair_id"), u"pair_id");
  return e;
}

CreditLedgerEntry CreditLedgerEntry::withRaceName(const std::optional<QString>& name) const {
  if (!name) return *this;
  CreditLedgerEntry copy = *this;
  copy.raceName = name;
  return copy;
}

QString CreditLedgerEntry::category() const {
  if (const ReasonText* r = reasonFor(reason)) return QString::fromUtf16(r->category);
  return QStringLiteral("other");
}

QString CreditLedgerEntry::baseReason() const {
  // Must come before the table lookup, which would call every "race_entry" a fee. For example,
  // +500 on a "club" account is a refund, while -500 there, or +500 on "prize_pool", stays "Race
  // entry fee".
  if (reason == u"race_entry" && amount > 0 && accountKind != u"prize_pool") return QStringLiteral("Race entry refund");
  if (const ReasonText* r = reasonFor(reason)) return QString::fromUtf16(r->words);
  return reason;
}

QString CreditLedgerEntry::humanizedReason() const {
  if (!raceName) return baseReason();
  return baseReason() + QStringLiteral(" · ") + *raceName;
}

// These texts must match the table's category column exactly; "other" also covers codes the table
// lacks.
QStringList creditLedgerCategories() {
  return {QStringLiteral("subscriptions"), QStringLiteral("contracts"), QStringLiteral("transfers"),
          QStringLiteral("races"),         QStringLiteral("club"),      QStringLiteral("sponsors"),
          QStringLiteral("other")};
}

// The set answers whether a reference was seen and the list keeps the order: references A, B, A
// give A, B.
QStringList raceLedgerRefs(const QList<CreditLedgerEntry>& entries) {
  QStringList refs;
  QSet<QString> seen;
  for (const CreditLedgerEntry& e : entries) {
    if (!isRaceReason(e.reason) || !e.relatedEntity) continue;
    if (seen.contains(*e.relatedEntity)) continue;
    seen.insert(*e.relatedEntity);
    refs.append(*e.relatedEntity);
  }
  return refs;
}

QString ledgerRowLabel(const QJsonObject& row) {
  try {
    const QJsonValue name = row.value(u"race_name");
    return CreditLedgerEntry::fromMap(row)
        .withRaceName(name.isString() ? std::optional<QString>(name.toString()) : std::nullopt)
        .humanizedReason();
  } catch (const std::exception&) {
    // A row that fails to read shows its raw code, not the words: "prize_payout" without an "id"
    // stays "prize_payout".
    const QJsonValue reason = row.value(u"reason");
    return reason.isString() ? reason.toString() : QString();
  }
}

}  // namespace qor
