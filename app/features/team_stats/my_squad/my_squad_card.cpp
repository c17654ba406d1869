/*
 * Shows the rider his open squad moves, one applied move and his attendance, and sends his answers
 * to the backend. The constructor draws once from empty state, which hides the widget, and then
 * starts a load. Whatever arrives is stored and drawn by rebuild(), which throws the old content
 * away and builds it anew from moves_, attendance_ and answering_. A press goes through answer()
 * to answerFor(), which loads again after a successful reply. The coroutines are static and hold
 * the card by QPointer, so they must test it again after each co_await.
 */
#include "app/features/team_stats/my_squad/my_squad_card.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/team_stats/club/wtrl_link_sheet.h"
#include "app/features/team_stats/my_squad/my_squad_texts.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_marks.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/url_launcher.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace qor {

namespace {

constexpr char16_t kCheck = 0xe5ca;
constexpr char16_t kClose = 0xe5cd;
constexpr char16_t kCheckCircle = 0xe86c;


}  // namespace


MySquadCard::MySquadCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("career-my-squad-host"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  // The icon of the done row holds a fixed colour: a palette switch builds again.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
  startDetached(loadFor(QPointer<MySquadCard>(this)));
}

QCoro::Task<> MySquadCard::load() { return loadFor(QPointer<MySquadCard>(this)); }

// The two parts are fetched one after the other, each with its own try, so a failed moves call
// still lets the attendance load and leaves the stored moves as they were. Failed calls are logged
// and not thrown on, which lets answerFor() reach its clean-up.
QCoro::Task<> MySquadCard::loadFor(QPointer<MySquadCard> self) {
  if (!self) co_return;
  // With two loads under way the first holds ticket 1 and the second raises movesLoad_ to 2, so a
  // late answer to the first no longer matches and is dropped.
  const int movesTicket = ++self->movesLoad_;
  try {
    QList<SquadMove> moves = co_await TeamStatsApi::instance().mySquadMoves();
    if (self && movesTicket == self->movesLoad_) {
      self->moves_ = std::move(moves);
      self->rebuild();
    }
  } catch (...) {
    log(u"TeamStats", QStringLiteral("could not load my squad moves: %1").arg(errorText(std::current_exception())));
  }
  if (!self) co_return;
  // Taken only now, so it counts the order in which the attendance calls start, not the order in
  // which the loads did.
  const int attendanceTicket = ++self->attendanceLoad_;
  try {
    MyAttendance attendance = co_await TeamStatsApi::instance().myAttendance();
    if (self && attendanceTicket == self->attendanceLoad_) {
      self->attendance_ = std::move(attendance);
      self->rebuild();
    }
  } catch (...) {
    log(u"TeamStats", QStringLiteral("could not load my attendance: %1").arg(errorText(std::current_exception())));
  }
}

void MySquadCard::answer(const SquadMove& move, bool accept) {
  if (answering_.contains(move.id)) return;  // its buttons are off: a second press is nothing
  startDetached(answerFor(QPointer<MySquadCard>(this), move, accept));
}

// The move is taken by value because it must outlive the co_await, while the caller's copy goes
// with the button that rebuild() replaces.
QCoro::Task<> MySquadCard::answerFor(QPointer<MySquadCard> self, SquadMove move, bool accept) {
  if (!self) co_return;
  // A QCoro task starts at once, so this runs before answer() returns and the guard there already
  // sees the id on a second press. The rebuild then draws the buttons disabled.
  self->answering_.insert(move.id);
  self->rebuild();
  // The messenger is the window: the card may be gone when the answer comes.
  QPointer<QWidget> page(self->window());
  std::optional<QString> outcome;
  std::exception_ptr failure;
  try {
    outcome = co_await TeamStatsApi::instance().respondMove(move.id, accept);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // A failure does not load again: the move stays in moves_ as it was, and the clean-up below
    // gives its buttons back for another try.
    if (page) showSnackBar(page, friendlyErrorText(failure));
  } else {
    if (page) showSnackBar(page, squadMoveAnswerText(move, accept, *outcome));
    // The id stays in answering_ during this load, so the buttons remain off while moves_ may
    // still hold the answered move as pending. If the card is gone, loadFor() returns at once on
    // the null pointer.
    co_await loadFor(self);
  }
  if (self) {
    self->answering_.remove(move.id);
    self->rebuild();
  }
}

void MySquadCard::rebuild() {
  using namespace ui;
  if (shown_) {
    // Hidden now, deleted later: one of its buttons may be what asked.
    shown_->hide();
    shown_->deleteLater();
  }
  // Open moves are all kept in the order of moves_, but of the applied ones only the first is
  // shown: with two applied moves the second is left out.
  QList<SquadMove> open;
  std::optional<SquadMove> done;
  for (const SquadMove& m : moves_) {
    if (squadMoveIsOpen(m)) open << m;
    if (!done && m.applied) done = m;
  }
  const std::optional<AttendanceRow> row = attendance_ ? attendance_->row : std::nullopt;
  // With nothing to show the whole host is hidden, not just emptied, so it takes no room in a
  // layout. shown_ may point at the old card until the event loop deletes it; hiding it twice does
  // no harm.
  if (open.isEmpty() && !done && !row) {
    setVisible(false);
    return;
  }
  auto* title = qorPlainLabel(QStringLiteral("My squad"), QorType::headingStyle(QorColors::textPrimary(), 700),
                              QStringLiteral("my-squad-title"));
  // row can hold a value only when attendance_ does, which is what allows attendance_->races to be
  // read in the last item.
  QWidget* content = Column{gap(QorSpace::s12), title, each(open, [this](const SquadMove& m) { return moveBox(m); }),
                            done ? Item(doneRow(*done)) : Item(),
                            row ? Item(attendanceBlock(*row, int(attendance_->races.size()))) : Item()}
                         .widget();
  auto* card = new TaCard(content, false, QMargins(16, 16, 16, 16), QStringLiteral("career-my-squad"));
  shown_ = card;
  layout_->addWidget(card);
  setVisible(true);
}

QWidget* MySquadCard::moveBox(const SquadMove& move) {
  using namespace ui;
  // The contract part is added without a condition, so a move with neither name still gets a line.
  QStringList parts;
  if (move.proposedByName) parts << QStringLiteral("Asked by ") + *move.proposedByName;
  if (move.fromName) parts << QStringLiteral("now ") + *move.fromName;
  parts << QStringLiteral("your contract stays the same");
  const bool busy = answering_.contains(move.id);
  // The callbacks copy the move, because the reference points into a list that lives only as long
  // as rebuild() runs.
  QPointer<MySquadCard> self(this);
  auto* accept = new TaAction(QStringLiteral("Accept"), kCheck,
                              [self, move] {
                                if (self) self->answer(move, true);
                              },
                              true, QStringLiteral("my-move-accept-") + move.id);
  auto* decline = new TaAction(QStringLiteral("Decline"), kClose,
                               [self, move] {
                                 if (self) self->answer(move, false);
                               },
                               false, QStringLiteral("my-move-decline-") + move.id);
  accept->button()->setEnabled(!busy);
  decline->button()->setEnabled(!busy);
  QWidget* body = Column{gap(QorSpace::s8),
                         qorFlowLabel(squadMoveSummary(move), QorType::bodyStyle(QorColors::textPrimary(), 700),
                                      QStringLiteral("my-move-summary-") + move.id),
                         taSmall(parts.join(QStringLiteral(" · ")), {}, std::nullopt,
                                 QStringLiteral("my-move-line-") + move.id),
                         when(move.note.has_value() && !move.note->isEmpty(),
                              taSmall(QLatin1Char('"') + move.note.value_or(QString()) + QLatin1Char('"'), {},
                                      std::nullopt, QStringLiteral("my-move-note-") + move.id)),
                         Wrap{gap(QorSpace::s8), accept, decline},
                         taSmall(QStringLiteral("Only you decide. It changes which WTRL team you race for."),
                                 &QorColors::textMuted)}
                      .widget();
  QorTintedBox::Look look;
  look.fill = &QorColors::cardBg;
  look.border = &QorColors::accentBorder;
  look.radius = 10;
  auto* box = new QorTintedBox(body, look);
  box->setObjectName(QStringLiteral("my-move-") + move.id);
  return box;
}

QWidget* MySquadCard::doneRow(const SquadMove& move) {
  using namespace ui;
  auto* icon = new QorIconGlyph(kCheckCircle, 20, QorColors::success());
  QWidget* text = taSmall(squadMoveSummary(move) + QStringLiteral(" · done. Change it on WTRL too."), {},
                          std::nullopt, QStringLiteral("my-move-done"));
  text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QPushButton* open = qorTextButton(QStringLiteral("Open WTRL"), QStringLiteral("my-move-open-wtrl"));
  open->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  QPointer<MySquadCard> self(this);
  // Copied for the click handler, since move refers to a local of rebuild() that is gone by then.
  // An absent link is passed on as absent.
  const std::optional<QString> link = move.wtrlUrl;
  connect(open, &QPushButton::clicked, this, [self, link] {
    if (self) openWtrl(self, link);
  });
  QWidget* row = Row{gap(QorSpace::s8), icon, grow(text), open}.widget();
  row->setObjectName(QStringLiteral("my-move-done-row"));
  return row;
}

// The caption counts the races of the whole attendance answer, passed in by rebuild(), while the
// dots come from this row's own marks.
QWidget* MySquadCard::attendanceBlock(const AttendanceRow& row, int races) {
  using namespace ui;
  QWidget* block =
      Column{gap(QorSpace::s8),
             taCaption(QStringLiteral("My attendance · last %1 races").arg(races), {},
                       QStringLiteral("my-attendance-caption")),
             Wrap{gap(QorSpace::s4), each(row.marks, [](AttendanceMark mark) { return new MarkDot(mark, 18); })},
             taSmall(myAttendanceLine(row), {}, std::nullopt, QStringLiteral("my-attendance-line")),
             taSmall(QStringLiteral("Only you and your team staff see this row."), &QorColors::textMuted)}
          .widget();
  block->setObjectName(QStringLiteral("my-attendance"));
  return block;
}

}  // namespace qor
