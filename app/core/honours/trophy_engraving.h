#pragma once

#include "app/core/honours/trophy.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// The few lines engraved on a trophy's plate, composed from the record
// alone so that one trophy reads the same on every plinth, sheet and sprite.
struct TrophyEngraving {
  std::optional<QString> namesLine;  // winners, then the team: "Ann, Bo · Harbour CC"
  QString headline;                  // always present: "Stage 4 — Winner"
  std::optional<QString> seasonLine;  // "Spring · 2024", "2023/24"
  std::optional<QString> seriesLine;  // "League · Division A", "ZRL · Spring"
  std::optional<QString> dateLine;    // "7 Mar 2025"
  std::optional<QString> shortHeadline;  // small plates: "Stage 4 — Winner", "Yellow jersey"
  std::optional<QString> tinyLabel;      // the smallest plates: "Stage 4", "Div 2 · 1st"

  // Pure and total: missing fields only drop the lines that need them.
  static TrophyEngraving of(const Trophy& trophy);

  // The names line when present, the headline, then meta when present.
  QStringList lines() const;
  // The season, series and date lines that are present, joined by " · ".
  std::optional<QString> meta() const;
  // The tiny label, else the short headline, else the headline.
  QString tiny() const;

  bool operator==(const TrophyEngraving&) const = default;
};

// "7 Mar 2025": the date's own day, English short month and year (no zone
// conversion, no system locale).
QString trophyDate(const QDate& date);
QString trophyDate(const QDateTime& date);

}  // namespace qor
