// The manager home's cards: the desk with its items and when nothing waits,
// its placeholder, the race start reminder, and the rider-league kit's
// pills, status lines, links and form squares.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/home/views/home_load_error.h"
#include "app/features/home/views/home_todo_card.h"
#include "app/features/home/views/race_start_reminder_card.h"
#include "app/features/home/views/rl_form_squares.h"
#include "app/features/home/views/rl_page_title.h"
#include "app/features/home/views/rl_pill.h"
#include "app/features/home/views/rl_status_line.h"
#include "lib/base/clock.h"
#include "lib/ui/layout/layout_builder.h"

namespace qor::gallery {
namespace {

QWidget* column(std::vector<ui::Item> items) {
  auto* page = new QWidget;
  using namespace ui;
  Column{padding(16), gap(16), Item(std::move(items)), Stretch{}}.into(page);
  return page;
}

HomeBoardModel busyBoard() {
  const QDateTime now = clock().nowDateTime();
  HomeBoardModel board;
  board.teamId = QStringLiteral("t1");
  board.staff = true;
  board.lineup = BoardStage{.stageId = QStringLiteral("s4"),
                            .number = 4,
                            .lineupDeadline = now.addDays(1).toLocalTime(),
                            .unanswered = 2};
  board.offersWaiting = 1;
  board.expiring = 2;
  board.treasury = -1250;
  board.mine.renewals = 1;
  return board;
}

QWidget* desks() {
  HomeBoardModel quiet;
  quiet.staff = true;
  return column({new HomeTodoCard(busyBoard(), 2, QStringLiteral("/ds"), {}), new HomeTodoCard(quiet, 0, {}, {}),
                 homeTodoCardPlaceholder()});
}

QWidget* reminder() {
  auto* host = new QWidget;
  BoardStage stage{.stageId = QStringLiteral("s4"),
                   .number = 4,
                   .raceDate = clock().nowDateTime().addSecs(25 * 60)};
  auto* card =
      new RaceStartReminderCard(stage, {}, host, [](QString) -> QCoro::Task<std::optional<bool>> { co_return true; });
  using namespace ui;
  Column{padding(16), card, new HomeLoadError(QStringLiteral("Could not load your desk."), [] {}, host), Stretch{}}
      .into(host);
  card->refresh();
  return host;
}

QWidget* kit() {
  return column({new RlPageTitle(QStringLiteral("Your week"), QStringLiteral("Harbour Flyers")),
                 ui::Row{ui::gap(8), new RlAnswerButton(QStringLiteral("I can"), char16_t(0xe5ca), QorColors::success(),
                                                        true, false, [] {}),
                         new RlAnswerButton(QStringLiteral("I can't"), char16_t(0xe5cd), QorColors::error(), false,
                                            false, [] {})},
                 ui::Row{ui::gap(8), new RlPill(QStringLiteral("Promoted"), QorColors::success()),
                         new RlPill(QStringLiteral("2 new"), QorColors::primary(), char16_t(0xe838)),
                         new RlPill(QStringLiteral("Relegation"), QorColors::error()), ui::Stretch{}},
                 new RlStatusLine(QStringLiteral("Line-up confirmed for Stage 4 · 6 starters"), QorColors::success()),
                 new RlStatusLine(QStringLiteral("Two riders have not answered their availability yet, the line-up "
                                                 "closes tomorrow evening"),
                                  QorColors::warning(), char16_t(0xe002)),
                 new RlLink(QStringLiteral("Open the stage"), [] {}),
                 new RlFormSquares({4, 1, 12, 2, 7}, 6, 28)});
}

const GalleryRegistration desk{QStringLiteral("home-desk-card"), desks};
const GalleryRegistration remind{QStringLiteral("home-race-start-reminder"), reminder};
const GalleryRegistration rlKit{QStringLiteral("home-rider-league-kit"), kit};

}  // namespace
}  // namespace qor::gallery
