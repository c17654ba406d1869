// The stage header's shared texts, which the races overview uses too: the
// type labels and the start in the user's and the league's clocks.
#include "app/features/stage_page/views/header/stage_header_text.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(StageHeaderTextTest, TypesMapExactlyAndOthersAreUpperCased) {
  const struct {
    const char* type;
    const char* label;
  } cases[] = {{"flat", "FLAT"},
               {"hilly", "HILLY"},
               {"mountainous", "MOUNTAIN"},
               {"time_trial", "TIME TRIAL"},
               {"team_time_trial", "TEAM TIME TRIAL"},
               {"Flat", "FLAT"},
               {"cobbles", "COBBLES"}};
  for (const auto& c : cases) EXPECT_EQ(stageTypeLabel(QString::fromUtf8(c.type)), QString::fromUtf8(c.label)) << c.type;
  // Case matters for the colour: a stored "Flat" is no known type.
  EXPECT_NE(stageTypeColor(QStringLiteral("Flat")), stageTypeColor(QStringLiteral("flat")));
  EXPECT_EQ(stageTypeColor(QStringLiteral("time_trial")), stageTypeColor(QStringLiteral("team_time_trial")));
}

TEST(StageHeaderTextTest, TheLeagueLabelShowsOnlyWhenItsClockReadsOtherwise) {
  const QDateTime start(QDate(2026, 7, 4), QTime(19, 0), QTimeZone::utc());
  const QString local = QLocale(QLocale::English).toString(start.toLocalTime(), QStringLiteral("ddd d MMM \u00b7 HH:mm"));

  const auto unknownZone = stageStartLabels(start, QStringLiteral("Nowhere/Unknown"));
  EXPECT_FALSE(unknownZone.league.has_value());
  EXPECT_EQ(unknownZone.local, local);

  // Copenhagen in summer is UTC+2: 21:00 on the league clock, shown only
  // when the user's own clock reads otherwise.
  const auto labels = stageStartLabels(start, QStringLiteral("Europe/Copenhagen"));
  EXPECT_EQ(labels.local, local);
  if (start.toLocalTime().offsetFromUtc() == 7200) {
    EXPECT_FALSE(labels.league.has_value());
  } else {
    EXPECT_EQ(labels.league, QStringLiteral("Sat 4 Jul \u00b7 21:00"));
  }
}

}  // namespace
}  // namespace qor
