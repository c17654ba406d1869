#pragma once

#include "app/features/season_admin/models/season_movement.h"
#include "app/features/season_admin/models/season_readiness.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// What the one-line status views of a season card show, apart from how they
// paint it: the tone picks the palette colour and the icon.
enum class SeasonLineTone { muted, warning, error, success };

// The set-up counts of a season.
struct SeasonSetupCounts {
  int divisions = 0;
  int teams = 0;
  int slates = 0;

  // The "divisions", "teams_placed" and "slates" of a setup-status answer (0 when missing).
  static SeasonSetupCounts fromAnswer(const QJsonObject& answer);
  // "Setup · 2 divisions · 1 team · 0 slates"
  QString text() const;
  // Muted when every count is above 0, else a warning.
  SeasonLineTone tone() const;
};

// "1 division", "2 divisions".
QString countedWord(int count, const QString& singular, const QString& plural);

// The readiness line of a season still in registration.
struct SeasonReadinessLineText {
  QString text;        // "Readiness: 2 to fix — continue building"
  QString accessible;  // "Readiness: 2 to fix. Continue building"
  // error: not ready; success: ready; warning: ready but on hold (the pause icon).
  SeasonLineTone tone = SeasonLineTone::error;

  static SeasonReadinessLineText of(const SeasonReadiness& readiness);
};

// What the movement line of a completed season shows.
enum class SeasonMovementShows { nothing, promoRelButton, movementLine };
// `failed`: the last load failed; `movement`: the last one loaded.
SeasonMovementShows seasonMovementShows(bool failed, const std::optional<SeasonMovement>& movement);
// The state icon's tone of a movement line: pending a warning, applied a success, else muted.
SeasonLineTone movementTone(const SeasonMovement& movement);
// The body of the dialog that stops an archive until the movement is decided.
QString movementFirstText(const SeasonMovement& movement, const QString& seasonName);

}  // namespace qor
