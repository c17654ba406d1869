/*
 * Decides which race the rider home puts first and words the headline and first name around it.
 * The hero and the headline read the same two sources, the ZRL rounds and the board's next stage,
 * but by separate rules: the hero picks one event with no limit of a week, the headline counts
 * those within seven days.
 */
#include "app/features/home/models/race_hero_choice.h"

#include "app/core/routing/race_day_routes.h"

#include <QRegularExpression>

namespace qor {

namespace {

constexpr qint64 kWeek = 604800;

// The range is half open: a start exactly now counts, one exactly seven days ahead does not.
bool inComingWeek(const QDateTime& start, const QDateTime& now) {
  return start >= now && start < now.addSecs(kWeek);
}

}  // namespace

HeroChoice HeroChoice::of(const std::optional<ZrlBoard>& zrl, const std::optional<HomeBoardModel>& board,
                          const QDateTime& now) {
  std::optional<ZrlRound> round;
  if (zrl) {
    round = zrl->upcoming(now);
    if (!round) {
      // Only without an upcoming round is a round in its race-day window used, and the first match
      // in list order wins.
      for (const ZrlRound& r : zrl->rounds) {
        if (inRaceDayWindow(r.startsAt, now)) {
          round = r;
          break;
        }
      }
    }
  }
  const std::optional<BoardStage> stage = board ? board->nextStage : std::nullopt;
  const std::optional<QDateTime> stageTime = stage ? stage->raceDate : std::nullopt;
  // A stage without a date can't beat a round but is still shown when there is none. On equal
  // times the round wins.
  if (!round || (stage && stageTime && *stageTime < round->startsAt)) {
    if (!stage) return HeroChoice{};
    return HeroChoice{HeroKind::stage, std::nullopt, stage};
  }
  return HeroChoice{HeroKind::zrl, round, std::nullopt};
}

QString weekHeadline(const std::optional<ZrlBoard>& zrl, const std::optional<HomeBoardModel>& board,
                     const QDateTime& now) {
  // The rounds can add any number, the board at most one, since it carries a single next stage.
  qint64 count = 0;
  if (zrl)
    for (const ZrlRound& r : zrl->rounds)
      if (inComingWeek(r.startsAt, now)) ++count;
  if (board && board->nextStage && board->nextStage->raceDate && inComingWeek(*board->nextStage->raceDate, now))
    ++count;
  if (count == 0) return QStringLiteral("No race this week");
  static const char* const words[] = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
  // Zero has already returned, so count - 1 starts at 0; from ten on the number is written in
  // digits.
  const QString number = count <= 9 ? QString::fromLatin1(words[count - 1]) : QString::number(count);
  return number + (count == 1 ? QStringLiteral(" race") : QStringLiteral(" races")) + QStringLiteral(" this week");
}

std::optional<QString> riderFirstName(const std::optional<QString>& displayName) {
  if (!displayName) return std::nullopt;
  const QString trimmed = displayName->trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  static const QRegularExpression space(QStringLiteral("\\s+"));
  return trimmed.split(space).first();
}

}  // namespace qor
