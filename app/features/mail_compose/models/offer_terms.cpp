/*
 * Stores, reads and labels the terms of a contract offer. Both readers share readTerms for the
 * common keys and differ only in how they choose the time an offer stays open. That choice is kept
 * as a text key from a small table, so toJson and fromJson agree through the same rows.
 */
#include "app/features/mail_compose/models/offer_terms.h"

#include "app/core/utils/formatters.h"
#include "app/core/utils/strict_fields.h"

#include <algorithm>
#include <array>

namespace qor {

namespace {

struct OpenForRow {
  const char16_t* key;
  int hours;  // 0: until the window closes
  const char16_t* label;
};

constexpr std::array<OpenForRow, 4> kOpenFor{{
    {u"oneDay", 24, u"1 day"},
    {u"twoDays", 48, u"2 days"},
    {u"threeDays", 72, u"3 days"},
    {u"window", 0, u"Until the window closes"},
}};

// The enum's value is the index, so the rows must follow the enum's order; a value outside it
// would read past the array.
const OpenForRow& row(OfferOpenFor o) {
  return kOpenFor[static_cast<size_t>(o)];
}

// A missing, non-text or unknown key gives twoDays, so an unrecognised choice doesn't cost the
// rest of the terms.
OfferOpenFor openForFrom(const QJsonValue& value) {
  if (value.isString())
    for (OfferOpenFor o : offerOpenForOptions())
      if (value.toString() == QStringView(row(o).key)) return o;
  return OfferOpenFor::twoDays;
}

// Reads the terms' keys; the open-for choice is the caller's.
OfferTerms readTerms(const QJsonObject& json) {
  OfferTerms terms;
  const qint64 seasons = strict::integer(json, u"seasons", 2);
  // Clamped while still 64 bits wide. Cast first, 4294967297 would typically wrap to 1 and pass as
  // a valid length; clamped first, it becomes kMaxSeasons.
  terms.seasons = int(std::clamp<qint64>(seasons, OfferTerms::kMinSeasons, OfferTerms::kMaxSeasons));
  terms.salary = strict::optInteger(json, u"salary");
  terms.clause = strict::optInteger(json, u"clause");
  const QJsonValue role = json.value(u"role");
  // A role that is not text is read as none, and so is a leadership below.
  terms.role = role.isString() ? contractRoleFromSql(role.toString()) : std::nullopt;
  const QJsonValue leadership = json.value(u"leadership");
  terms.leadership = leadership.isString() ? contractLeadershipFromSql(leadership.toString()) : std::nullopt;
  return terms;
}

}  // namespace

const QList<OfferOpenFor>& offerOpenForOptions() {
  // openForFrom searches this list, so an option missing here could be stored but would read back
  // as twoDays.
  static const QList<OfferOpenFor> all{OfferOpenFor::oneDay, OfferOpenFor::twoDays, OfferOpenFor::threeDays,
                                       OfferOpenFor::window};
  return all;
}

std::optional<int> offerOpenForHours(OfferOpenFor o) {
  // None means the offer has no length in hours and runs until the window closes; a plain 0 could
  // be taken for an offer that ends at once.
  if (row(o).hours == 0) return std::nullopt;
  return row(o).hours;
}

QString offerOpenForLabel(OfferOpenFor o) {
  return QString::fromUtf16(row(o).label);
}

QString offerOpenForKey(OfferOpenFor o) {
  return QString::fromUtf16(row(o).key);
}

QString offerOpenForName(OfferOpenFor o) {
  return QStringLiteral("OfferOpenFor.") + offerOpenForKey(o);
}

const QList<ContractRole>& offerRoleOptions() {
  static const QList<ContractRole> all{ContractRole::climber, ContractRole::sprinter, ContractRole::allRounder,
                                       ContractRole::tt, ContractRole::domestique};
  return all;
}

const QList<ContractLeadership>& offerLeadershipOptions() {
  static const QList<ContractLeadership> all{ContractLeadership::rider, ContractLeadership::roadCaptain,
                                             ContractLeadership::teamLeader};
  return all;
}

QJsonObject OfferTerms::toJson() const {
  // Seasons and the open-for key are written each time. The optional terms are written only when
  // set, so an absent key reads back as none instead of as a number such as 0.
  QJsonObject json{{QStringLiteral("seasons"), seasons}, {QStringLiteral("open_for"), offerOpenForKey(openFor)}};
  if (salary) json.insert(QStringLiteral("salary"), *salary);
  if (role) json.insert(QStringLiteral("role"), contractRoleSql(*role));
  if (leadership) json.insert(QStringLiteral("leadership"), contractLeadershipSql(*leadership));
  if (clause) json.insert(QStringLiteral("clause"), *clause);
  return json;
}

OfferTerms OfferTerms::fromJson(const QJsonObject& json) {
  OfferTerms terms = readTerms(json);
  // Completes what readTerms leaves at its default; without this line a saved choice would be lost
  // on reading.
  terms.openFor = openForFrom(json.value(u"open_for"));
  return terms;
}

OfferTerms OfferTerms::fromFacts(const QJsonObject& facts) {
  OfferTerms terms = readTerms(facts);
  // Set without looking at "open_for", so a value for it in the facts has no effect.
  terms.openFor = OfferOpenFor::twoDays;
  return terms;
}

// An empty field in the changes means "keep", so this can replace a salary, role, leadership or
// clause but can't clear one. Values are copied as given: seasons is not clamped here as it is
// when read from JSON.
OfferTerms OfferTerms::copyWith(const Changes& changes) const {
  OfferTerms copy = *this;
  if (changes.seasons) copy.seasons = *changes.seasons;
  if (changes.salary) copy.salary = changes.salary;
  if (changes.role) copy.role = changes.role;
  if (changes.leadership) copy.leadership = changes.leadership;
  if (changes.clause) copy.clause = changes.clause;
  if (changes.openFor) copy.openFor = *changes.openFor;
  return copy;
}

QString lcLabel(qint64 amount) {
  // The conversion to double is exact up to 2^53, about 9 quadrillion; larger amounts may be
  // rounded.
  return formatCredits(double(amount));
}

QString salaryLabel(qint64 amount) {
  return formatCredits(double(amount)) + QStringLiteral(" a season");
}

QString seasonsLabel(qint64 seasons) {
  // Only 1 takes the singular: 0 gives "0 seasons" and 2 gives "2 seasons".
  return QString::number(seasons) + (seasons == 1 ? QStringLiteral(" season") : QStringLiteral(" seasons"));
}

}  // namespace qor
