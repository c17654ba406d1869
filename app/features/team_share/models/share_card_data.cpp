/*
 * Turns a team's share data into the texts printed on its card, trimming names and leaving out
 * what is absent. lines() collects the results of the other methods in reading order, so a text
 * added to the card must be added there too.
 */
#include "app/core/utils/formatters.h"
#include "app/features/team_share/models/share_card_data.h"

#include <QRegularExpression>

namespace qor {

QString ShareCardData::name() const {
  const QString trimmed = identity.name().trimmed();
  return trimmed.isEmpty() ? QStringLiteral("Team") : trimmed;
}

std::optional<QString> ShareCardData::tag() const {
  if (!identity.tag()) return std::nullopt;
  const QString trimmed = identity.tag()->trimmed().toUpper();
  // A tag of nothing but spaces counts as no tag, so lines() gets no blank entry.
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

QString ShareCardData::line2() const {
  const QString division = divisionName ? divisionName->trimmed() : QString();
  // The division shows only for a team that is not a manager team and has a non-blank division
  // name; otherwise the general line is used.
  if (!isManagerTeam && !division.isEmpty()) return brand() + QStringLiteral(" · ") + division;
  return QStringLiteral("ZRL and team racing on Qorvane Dizuro");
}

QString ShareCardData::rosterLine() const {
  return formatCount(roster, QStringLiteral("rider"), QStringLiteral("riders"));
}

std::optional<QString> ShareCardData::joinLine() const {
  if (!code) return std::nullopt;
  return QStringLiteral("Join with code ") + *code;
}

std::optional<QString> ShareCardData::displayUrl() const {
  if (!pageUrl) return std::nullopt;
  // Anchored to the very start, so only a leading scheme is cut and the same text further on
  // stays.
  static const QRegularExpression scheme(QStringLiteral("\\Ahttps?://"));
  QString out = *pageUrl;
  return out.remove(scheme);
}

QStringList ShareCardData::lines() const {
  QStringList out;
  if (const auto t = tag()) out << *t;
  out << name() << line2() << rosterLine();
  if (const auto j = joinLine()) out << *j;
  if (const auto d = displayUrl()) out << *d;
  out << betaNote() << brand();
  return out;
}

QString ShareCardData::betaNote() {
  return QStringLiteral("Free during beta · it will become a paid service later, announced in advance");
}

QString ShareCardData::brand() {
  return QStringLiteral("Qorvane Dizuro");
}

}  // namespace qor
