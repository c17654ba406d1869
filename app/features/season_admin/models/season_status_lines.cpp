/*
 * Works out the wording and tone of a season card's status lines, leaving the painting to the
 * views. The set-up line is built from counts in a setup-status answer, the readiness line wraps
 * readinessSummary, and the movement functions choose what a completed season shows. Nothing here
 * keeps state or calls the backend, so the same records give the same line.
 */
#include "app/features/season_admin/models/season_status_lines.h"

#include "app/core/utils/strict_fields.h"

namespace qor {

SeasonSetupCounts SeasonSetupCounts::fromAnswer(const QJsonObject& answer) {
  // The type is tested first, so strict::int32 sees numbers only and a null or a text counts as 0
  // instead of failing the card.
  const auto count = [&](const char* key) {
    const QJsonValue v = answer.value(QLatin1String(key));
    return v.isDouble() ? strict::int32(answer, QString::fromLatin1(key), 0) : 0;
  };
  return SeasonSetupCounts{count("divisions"), count("teams_placed"), count("slates")};
}

QString countedWord(int count, const QString& singular, const QString& plural) {
  return QString::number(count) + QLatin1Char(' ') + (count == 1 ? singular : plural);
}

QString SeasonSetupCounts::text() const {
  return QStringLiteral("Setup \u00b7 ") + countedWord(divisions, QStringLiteral("division"), QStringLiteral("divisions")) +
         QStringLiteral(" \u00b7 ") + countedWord(teams, QStringLiteral("team"), QStringLiteral("teams")) +
         QStringLiteral(" \u00b7 ") + countedWord(slates, QStringLiteral("slate"), QStringLiteral("slates"));
}

// A single zero is enough for the warning: 2 divisions, 1 team and 0 slates give a warning.
SeasonLineTone SeasonSetupCounts::tone() const {
  return divisions > 0 && teams > 0 && slates > 0 ? SeasonLineTone::muted : SeasonLineTone::warning;
}

SeasonReadinessLineText SeasonReadinessLineText::of(const SeasonReadiness& readiness) {
  SeasonReadinessLineText line;
  const QString summary = readinessSummary(readiness);
  // The visible text drops the call to continue once the season is ready, whereas the accessible
  // text keeps it in both cases.
  line.text = QStringLiteral("Readiness: ") + summary +
              (readiness.ready ? QString() : QStringLiteral(" \u2014 continue building"));
  line.accessible = QStringLiteral("Readiness: ") + summary + QStringLiteral(". Continue building");
  // Readiness is tested before the hold, so a season that is both unready and on hold shows as an
  // error.
  if (!readiness.ready)
    line.tone = SeasonLineTone::error;
  else
    line.tone = readiness.onHold ? SeasonLineTone::warning : SeasonLineTone::success;
  return line;
}

// A failed load wins over a movement kept from an earlier load, so an outdated decision is not
// shown as current.
SeasonMovementShows seasonMovementShows(bool failed, const std::optional<SeasonMovement>& movement) {
  if (failed) return SeasonMovementShows::promoRelButton;
  return movement ? SeasonMovementShows::movementLine : SeasonMovementShows::nothing;
}

// "none", "skipped" and any state not named here fall through to muted.
SeasonLineTone movementTone(const SeasonMovement& movement) {
  if (movement.state == u"pending") return SeasonLineTone::warning;
  if (movement.state == u"applied") return SeasonLineTone::success;
  return SeasonLineTone::muted;
}

// The moves stand in brackets after "decided", for example " (2 up · 1 down)". When nobody moves,
// the brackets go too and the colon follows directly.
QString movementFirstText(const SeasonMovement& movement, const QString& seasonName) {
  const QString moves = movement.movesText();
  return seasonName + QStringLiteral(" can be archived once promotion / relegation is decided") +
         (moves.isEmpty() ? QString() : QStringLiteral(" (") + moves + QStringLiteral(")")) +
         QStringLiteral(": apply the moves, or skip them with a reason so every team keeps its division.");
}

}  // namespace qor
