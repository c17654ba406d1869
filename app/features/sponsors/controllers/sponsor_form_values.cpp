/*
 * Converts a sponsor deal into the texts a form edits, and the edited texts back into a draft to
 * send. An absent logo, link or target is an empty string in the form and becomes an absent
 * optional again in the draft. The form holds neither team nor season, so the draft takes the team
 * from the caller and the season from the deal being edited, or no season for a new deal.
 */
#include "app/features/sponsors/controllers/sponsor_form_values.h"

#include "lib/base/checked_number.h"

namespace qor {

namespace {

std::optional<QString> unlessEmpty(const QString& text) {
  // Text of spaces alone counts as empty, so it is sent as none.
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// The text read as a whole number; none when it does not read as one (a
// number beyond the 64-bit range included).
std::optional<qint64> wholeNumber(const QString& text) {
  return integerFromText(text.trimmed(), OutOfRange::refuse);
}

}  // namespace

SponsorFormValues SponsorFormValues::of(const std::optional<SponsorContract>& deal) {
  SponsorFormValues values;
  values.fee = QStringLiteral("0");
  if (!deal) return values;
  values.name = deal->name;
  values.logo = deal->logoUrl.value_or(QString());
  values.link = deal->linkUrl.value_or(QString());
  values.fee = QString::number(deal->feePerSeason);
  values.target = deal->pointsTarget ? QString::number(*deal->pointsTarget) : QString();
  values.seasons = deal->seasonsTotal;
  return values;
}

std::variant<SponsorDraft, QString> sponsorDraftFrom(const SponsorFormValues& values, const QString& teamId,
                                                     const std::optional<SponsorContract>& deal) {
  const QString name = values.name.trimmed();
  if (name.isEmpty()) return QStringLiteral("Name is required");
  SponsorDraft draft;
  draft.teamId = teamId;
  draft.name = name;
  draft.logoUrl = unlessEmpty(values.logo);
  draft.linkUrl = unlessEmpty(values.link);
  draft.displayOrder = 0;
  draft.feePerSeason = wholeNumber(values.fee).value_or(0);
  // "250" sets the target; "0" and "-3" read as numbers but leave it unset, just like an empty
  // field.
  if (const auto target = wholeNumber(values.target); target && *target >= 1) draft.pointsTarget = *target;
  draft.seasonsTotal = values.seasons;
  draft.seasonId = deal ? deal->seasonId : std::nullopt;
  return draft;
}

}  // namespace qor
