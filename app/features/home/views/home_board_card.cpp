/*
 * Stacks the race start reminder above the staff desk and derives both from the latest board.
 * setBoard() stores the board, schedules reminders for its next stage, rebuilds and then reports
 * the staff flag. Before a board arrives the card can hold a reserved height, which setFailed()
 * gives up. Mail changes, ZRL changes and a timer for the next deadline also lead to rebuild().
 */
#include "app/features/home/views/home_board_card.h"

#include "app/core/mail/official_mail_badge.h"
#include "app/core/team/team_context_service.h"
#include "app/core/widgets/measure_size.h"
#include "app/features/home/models/todo_items.h"
#include "app/features/home/services/race_start_reminders.h"
#include "app/features/home/views/home_todo_card.h"
#include "app/features/home/views/open_home_route.h"
#include "app/features/home/views/race_start_reminder_card.h"

#include <QVBoxLayout>

namespace qor {

HomeBoardCard::HomeBoardCard(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("home-board-card"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  // Official mail only rebuilds the desk; it loads nothing.
  connect(&OfficialMailBadge::instance().unreadOfficial(), &Notifier::changed, this, [this] {
    if (board_) rebuild();
  });
  // A ZRL board arriving brings or moves the desk's ZRL rows.
  if (options_.zrlBoard)
    connect(options_.zrlBoard, &Notifier::changed, this, [this] {
      // Only the staff desk reads the ZRL board, so other cards have nothing to redo.
      if (board_ && board_->staff) rebuild();
    });
  rebuild();
}

HomeBoardCard::~HomeBoardCard() = default;

void HomeBoardCard::open(const QString& route) {
  if (options_.open) {
    options_.open(route);
  } else {
    openHomeRoute(this, route);
  }
}

void HomeBoardCard::setBoard(const HomeBoardModel& board) {
  board_ = board;
  if (board.nextStage) RaceStartReminders::instance().schedule(*board.nextStage);
  rebuild();
  if (options_.onStaff) options_.onStaff(board.staff);
}

void HomeBoardCard::setFailed() {
  // Once a board is shown, a failure changes nothing and that board stays.
  if (board_ || failed_) return;
  failed_ = true;
  rebuild();
}

void HomeBoardCard::rebuild() {
  // Each pass decides anew whether a timer is needed, so one left from the previous board must not
  // fire.
  deadlinePassing_.cancel();
  if (content_) {
    layout_->removeWidget(content_);
    content_->deleteLater();
    content_ = nullptr;
  }
  if (!board_) {
    if (reminder_) reminder_->deleteLater();
    reminder_ = nullptr;
    if (!options_.reserve || failed_) {
      setVisible(false);
      return;
    }
    content_ = new ReservedHeight(homeTodoCardPlaceholder(), options_.heightFor, QStringLiteral("home-todo-reserved"),
                                  this);
    layout_->addWidget(content_);
    setVisible(true);
    return;
  }
  const HomeBoardModel& board = *board_;
  // The reminder outlives a rebuild and is only given the new stage, whereas the desk is made anew
  // each time.
  if (board.nextStage) {
    if (!reminder_) {
      reminder_ = new RaceStartReminderCard(*board.nextStage, [this](QString route) { open(route); }, this);
      layout_->insertWidget(0, reminder_);
    } else {
      reminder_->setStage(*board.nextStage);
    }
  } else if (reminder_) {
    reminder_->deleteLater();
    reminder_ = nullptr;
  }
  if (board.staff) {
    const std::optional<ZrlBoard> zrl = options_.zrlBoard ? options_.zrlBoard->value() : std::optional<ZrlBoard>();
    const QDateTime now = clock().nowDateTime();
    // Only a deadline still ahead is armed. One already reached would give a wait of zero or less,
    // and rebuild() would keep triggering itself.
    if (const std::optional<QDateTime> due = deskNextDeadline(board, zrl, now); due && *due > now)
      deadlinePassing_ = clock().singleShot(std::chrono::milliseconds(now.msecsTo(*due)), [this] { rebuild(); });
    const std::optional<TeamContext> context = TeamContextService::instance().contextNotifier().value();
    auto* desk = new HomeTodoCard(board, zrl, OfficialMailBadge::instance().unreadOfficial().value(),
                                  weekRouteFor(context, board.teamId), [this](QString route) { open(route); });
    const double textKey = reservedTextKey(this);
    // The callback and the text key are copied into the lambda, so each size is reported with the
    // key in force when this desk was built.
    OnSize onSize = options_.onSize;
    content_ = new MeasureSize(
        desk,
        [onSize, textKey](QSize size) {
          if (onSize) onSize(size, textKey);
        },
        std::chrono::milliseconds(500), this);
    layout_->addWidget(content_);
  }
  // A rider's card holds only the reminder, which is zero high until it is due.
  setVisible(content_ || reminder_);
}

}  // namespace qor
