/*
 * Turns a rider's stage status into two lines of text, one about the deadline and one about the
 * place in the line-up. Each function depends only on its arguments, the current time included,
 * apart from the local time zone, and returns none when there is nothing to say.
 */
#include "app/features/stage_lineups/views/availability_texts.h"

#include "app/features/stage_lineups/views/lineup_picker.h"

#include <QLocale>

namespace qor {

std::optional<QString> answerByLabel(const MyStageStatus& status, const QDateTime& now) {
  if (!status.deadline) return std::nullopt;
  const QString date =
      QLocale(QLocale::English).toString(status.deadline->toLocalTime(), QStringLiteral("ddd d MMM HH:mm"));
  // At the exact moment of the deadline the answer already counts as closed.
  if (*status.deadline > now)
    return QStringLiteral("Answer by ") + date + QStringLiteral(" · closes ") + countdownLabel(*status.deadline, now);
  return QStringLiteral("Closed ") + date;
}

std::optional<QString> selectionLabel(const MyStageStatus& status) {
  const LineupSelection& s = status.selection;
  // An empty selection (no slot, not a reserve) is no place in the line-up.
  if (!s.slot && !s.reserve) return std::nullopt;
  // A selection without a line-up record counts as state none, which ends in the draft wording
  // below.
  const LineupState state = status.lineup ? status.lineup->state : LineupState::none;
  const QString role = s.raceRole ? QStringLiteral(" as ") + raceRoleLabel(*s.raceRole) : QString();
  const QString slot = s.slot ? QString::number(*s.slot) : QStringLiteral("-");
  // Being a reserve wins over a slot, and neither slot nor role is then mentioned.
  if (s.reserve) {
    if (state == LineupState::locked) return QStringLiteral("You're a reserve");
    return QStringLiteral("Reserve in the ") +
           (state == LineupState::submitted ? QStringLiteral("submitted") : QStringLiteral("draft")) +
           QStringLiteral(" line-up");
  }
  if (state == LineupState::locked) return QStringLiteral("You race") + role + QStringLiteral(" · slot ") + slot;
  // For slot 3 without a role this gives "Picked · slot 3".
  if (state == LineupState::submitted) return QStringLiteral("Picked") + role + QStringLiteral(" · slot ") + slot;
  return QStringLiteral("In the draft line-up") + role + QStringLiteral(" · slot ") + slot;
}

}  // namespace qor
