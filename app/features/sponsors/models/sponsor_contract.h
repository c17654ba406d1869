#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// Where a deal stands: running, expired (league staff may re-sign it) or
// departed (the sponsor left: ended early or unsatisfied at a settlement).
enum class SponsorStatus { active, expired, departed };

// "expired" and "departed" as they are; anything else, none included, is active.
SponsorStatus sponsorStatusFromDb(const std::optional<QString>& text);
QString sponsorStatusToDb(SponsorStatus status);

// One sponsor deal: a "team_sponsors" row merged with its terms from
// "fn_team_sponsor_terms". A row without text ids, or with a value of the
// wrong type, fails the read with RecordFormatError.
struct SponsorContract {
  QString id;
  QString teamId;
  QString name = QStringLiteral("Sponsor");
  std::optional<QString> logoUrl;
  std::optional<QString> linkUrl;
  qint64 feePerSeason = 0;
  qint64 seasonsTotal = 1;
  qint64 seasonsRemaining = 1;
  SponsorStatus status = SponsorStatus::active;
  std::optional<qint64> pointsTarget;
  std::optional<QString> seasonId;
  std::optional<QDateTime> lastSettledAt;

  static SponsorContract fromRow(const QJsonObject& row);
  bool isActive() const { return status == SponsorStatus::active; }
};

// A deal's points progress (the first row of "fn_sponsor_progress").
struct SponsorProgress {
  std::optional<qint64> currentPoints;
  std::optional<qint64> targetPoints;
  std::optional<double> expectedPoints;  // "expected_proportional"
  bool atRisk = false;

  static SponsorProgress fromRow(const QJsonObject& row);
  bool operator==(const SponsorProgress&) const = default;
};

// What the sponsor form saves.
struct SponsorDraft {
  QString teamId;
  QString name;
  std::optional<QString> logoUrl;
  std::optional<QString> linkUrl;
  qint64 displayOrder = 0;
  qint64 feePerSeason = 0;
  qint64 seasonsTotal = 1;
  std::optional<qint64> pointsTarget;
  std::optional<QString> seasonId;

  // The procedure's parameters, "p_team_id" to "p_season_id".
  QJsonObject toParams() const;
};

}  // namespace qor
