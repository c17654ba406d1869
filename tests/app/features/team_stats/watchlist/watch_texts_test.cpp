/*
 * Pins the words, colours and links that a watchlist entry is turned into. The tests fill a
 * WatchEntry by hand, pass it to the text functions and compare the results, with no window or
 * backend involved. Chips are checked by position, so the order of the list is part of what is
 * tested: specialty at 0, transfer status at 3, contract at 4 and the V figure at 5.
 */
#include "app/core/team/watchlist_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/team_stats/watchlist/watch_texts.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(WatchTexts, TheConfirmationNamesTheRiderOrThisRider) {
  EXPECT_EQ(watchToggleMessage(QStringLiteral("  Tove Berg "), true), QStringLiteral("Tove Berg is on your watchlist."));
  EXPECT_EQ(watchToggleMessage(QStringLiteral("Tove Berg"), false), QStringLiteral("Tove Berg is off your watchlist."));
  // A name of nothing but spaces, tabs or newlines counts as no name, so the sentence falls back
  // to "This rider" instead of opening with a gap.
  for (const char* blank : {"", "   ", "\t\n"})
    EXPECT_EQ(watchToggleMessage(QString::fromLatin1(blank), true), QStringLiteral("This rider is on your watchlist."));
}

TEST(WatchTexts, ChipsFollowFormContractAndTransferStatus) {
  // The expected colours below are read from the active palette, so it has to be set before the
  // tables are built.
  QorColors::activate(QorPalette::dark());
  struct Case {
    int form;
    QColor color;
  };
  // Both limits are exclusive: 30 and -30 still give the warning colour, and only 31 and -31 leave
  // it.
  for (const Case& c : {Case{31, QorColors::success()}, Case{30, QorColors::warning()}, Case{0, QorColors::warning()},
                        Case{-30, QorColors::warning()}, Case{-31, QorColors::error()}})
    EXPECT_EQ(watchFormColor(c.form)(), c.color) << c.form;

  struct Contract {
    bool freeAgent;
    int seasons;
    const char* chip;
    const char* route;
  };
  // Free agency outranks the seasons: the first row has 2 left and still reads FREE AGENT. The
  // contract page is used only with at least one season left; otherwise the link goes to the
  // peloton. The slash in r/1 becomes %2F so that the id stays one path segment.
  const Contract contracts[] = {
      {true, 2, "FREE AGENT", "/peloton?rider=r%2F1"},
      {false, 0, "No active contract", "/peloton?rider=r%2F1"},
      {false, 1, "1 season left", "/rider/r%2F1/contract?name=Zo%C3%AB%20%26%20Co"},
      {false, 3, "3 seasons left", "/rider/r%2F1/contract?name=Zo%C3%AB%20%26%20Co"},
  };
  for (const Contract& c : contracts) {
    WatchEntry e;
    e.riderId = QStringLiteral("r/1");
    e.displayName = QStringLiteral("Zoë & Co");
    e.isFreeAgent = c.freeAgent;
    e.contractSeasonsRemaining = c.seasons;
    const QList<WatchChip> chips = watchChips(e);
    ASSERT_EQ(chips.size(), 6);
    EXPECT_EQ(chips[4].label, QString::fromUtf8(c.chip));
    EXPECT_EQ(chips[4].color(), c.freeAgent ? QorColors::success() : QorColors::textSecondary());
    EXPECT_EQ(watchEntryRoute(e), QString::fromUtf8(c.route));
  }

  WatchEntry e;
  e.riderId = QStringLiteral("r");
  e.riderV = 71;
  QStringList labels;
  // The last value is no known status and must read as SETTLED, the same as "settled" itself.
  for (const char* status : {"wants_out", "open", "settled", "anything"}) {
    e.transferStatus = QString::fromLatin1(status);
    labels << watchChips(e)[3].label;
  }
  EXPECT_EQ(labels, (QStringList{"WANTS OUT", "OPEN", "SETTLED", "SETTLED"}));
  // No specialty has been set on this entry, which gives the muted "unclassified" chip.
  const QList<WatchChip> chips = watchChips(e);
  EXPECT_EQ(chips[0].label, QStringLiteral("unclassified"));
  EXPECT_EQ(chips[0].color(), QorColors::textMuted());
  EXPECT_EQ(chips[2].tooltip, QStringLiteral("Estimated: form is not measured from races yet."));
  EXPECT_EQ(chips[5].label, QStringLiteral("V=71"));
  e.riderV = 14790;
  EXPECT_EQ(watchChips(e)[5].label, QStringLiteral("V=14,790"));  // the figure grouped as credits are
  e.specialty = QStringLiteral("climber");
  EXPECT_EQ(watchChips(e)[0].label, QStringLiteral("climber"));
  EXPECT_EQ(watchChips(e)[0].color(), QorColors::secondary());
}

}  // namespace
}  // namespace qor
