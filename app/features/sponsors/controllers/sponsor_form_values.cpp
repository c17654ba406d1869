#include "app/features/sponsors/controllers/sponsor_form_values.h"

#include "lib/base/checked_number.h"

namespace qor {

namespace {

std::optional<QString> unlessEmpty(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// A whole number of digits only; none for anything else, and for more
// digits than the form takes (a longer run would overflow on the way).
std::optional<qint64> wholeNumber(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || trimmed.size() > SponsorFormValues::kMaxDigits) return std::nullopt;
  for (const QChar c : trimmed)
    if (c < u'0' || c > u'9') return std::nullopt;
  return integerFromText(trimmed, OutOfRange::refuse);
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
  if (values.fee.trimmed().isEmpty()) {
    draft.feePerSeason = 0;
  } else if (const auto fee = wholeNumber(values.fee)) {
    draft.feePerSeason = *fee;
  } else {
    return QStringLiteral("The fee must be a whole number of credits, at most 9 digits.");
  }
  if (!values.target.trimmed().isEmpty()) {
    const auto target = wholeNumber(values.target);
    if (!target) return QStringLiteral("The points target must be a whole number, at most 9 digits.");
    if (*target >= 1) draft.pointsTarget = *target;
  }
  draft.seasonsTotal = values.seasons;
  draft.seasonId = deal ? deal->seasonId : std::nullopt;
  return draft;
}

}  // namespace qor
