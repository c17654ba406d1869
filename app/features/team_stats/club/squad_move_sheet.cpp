/*
 * Lets staff propose a move, loan or swap of a rider and then shows what to do next on WTRL. The
 * choices live in kind_, rider_, to_, rounds_ and swap_; each control only changes one of them
 * through a choose or toggle method, and refresh() derives labels, lists, visibility and the send
 * button from them. runSend() checks the choices, sends the proposal and on success sets done_,
 * which swaps the form for the done view and freezes the choices. The shared flag sent_ outlives
 * the sheet and tells showSquadMoveSheet that a proposal went out.
 */
#include "app/features/team_stats/club/squad_move_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/graphemes.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_drop_down.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/zrl/zrl_round_draft.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/views/ta_glyph.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kWarningIcon = 0xe002;  // warning
constexpr char16_t kCheckIcon = 0xe86c;    // check_circle
constexpr char16_t kBoxIcon = 0xe835;      // check_box_outline_blank
constexpr int kLastRound = 20;

QLabel* fieldLabel(const QString& text, const QString& key) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setObjectName(key);
  label->setFont(QorType::font(12, 600));
  return label;
}

QString kindLabel(MoveKind kind) {
  switch (kind) {
    case MoveKind::move:
      return QStringLiteral("Move");
    case MoveKind::loan:
      return QStringLiteral("Loan");
    case MoveKind::swap:
      return QStringLiteral("Swap");
  }
  return {};
}

// Shows `id` as chosen when the box lists it, else no choice.
void showChosen(QComboBox* box, const std::optional<QString>& id) {
  // findData gives -1 for an id that is not listed, and index -1 shows the box without a choice.
  box->setCurrentIndex(id ? box->findData(*id) : -1);
}

}  // namespace

// The starting choices are read from inputs_, the member, because the parameter has already been
// moved from. Without an api the shared instance is used.
SquadMoveSheet::SquadMoveSheet(SquadMoveSheetInputs inputs, QorModal* modal, TeamStatsApi* api,
                               std::shared_ptr<bool> sent, QWidget* parent)
    : QWidget(parent),
      inputs_(std::move(inputs)),
      modal_(modal),
      api_(api ? api : &TeamStatsApi::instance()),
      sent_(std::move(sent)),
      kind_(inputs_.kind),
      rider_(inputs_.riderId),
      to_(inputs_.toSquad),
      swap_(inputs_.swapRiderId) {
  using namespace ui;
  setObjectName(QStringLiteral("squad-move-sheet"));

  auto* title = qorParagraph(QStringLiteral("Move, loan or swap a rider"), QorType::headingStyle().font,
                             &QorColors::textPrimary, QStringLiteral("move-title"));
  QWidget* intro =
      taSmall(QStringLiteral("The rider stays on the team and keeps the same contract. It changes which WTRL "
                             "team the rider races for, so the rider decides and accepts in My Career."));

  auto* kinds = new QWidget;
  kinds->setObjectName(QStringLiteral("move-kind"));
  auto* kindRow = new QHBoxLayout(kinds);
  kindRow->setContentsMargins(0, 0, 0, 0);
  kindRow->setSpacing(QorSpace::s8);
  for (MoveKind kind : {MoveKind::move, MoveKind::loan, MoveKind::swap}) {
    auto* chip = new QorChoiceChip(kindLabel(kind), QStringLiteral("move-kind-") + moveKindKey(kind));
    connect(chip, &QorChoiceChip::clicked, this, [this, kind] { chooseKind(kind); });
    // Stored under the enum's number; refresh() finds the chip again by the same index to mark the
    // chosen kind.
    kinds_[int(kind)] = chip;
    kindRow->addWidget(chip);
  }
  kindRow->addStretch(1);

  riderBox_ = qorDropDown(QStringLiteral("move-rider"));
  riderBox_->setAccessibleName(QStringLiteral("Rider"));
  // Filled once, since the riders do not change while the sheet is open. The id travels as item
  // data, so two riders of the same name stay distinct.
  for (const SquadMember& rider : allRiders()) riderBox_->addItem(rider.name, rider.riderId);
  // Qt emits activated only for a choice made by the user, so setting the index in refresh() does
  // not come back through chooseRider.
  connect(riderBox_, &QComboBox::activated, this,
          [this](int index) { chooseRider(riderBox_->itemData(index).toString()); });
  nowLine_ = qorParagraph(QString(), QorType::captionStyle(std::nullopt, 500).font, &QorColors::textSecondary,
                          QStringLiteral("move-now"));

  targetLabel_ = fieldLabel(QStringLiteral("To squad"), QStringLiteral("move-to-label"));
  targetBox_ = qorDropDown(QStringLiteral("move-to"));
  connect(targetBox_, &QComboBox::activated, this,
          [this](int index) { chooseTarget(targetBox_->itemData(index).toString()); });

  // A loan's rounds: the four from the round moves count from, none past 20.
  roundsBlock_ = new QWidget;
  roundsBlock_->setObjectName(QStringLiteral("move-rounds"));
  auto* chipRow = new QHBoxLayout;
  chipRow->setContentsMargins(0, 0, 0, 0);
  chipRow->setSpacing(QorSpace::s8);
  // Without a known round the chips are 1 to 4. From round 19 the limit leaves 19 and 20, and a
  // start past 20 makes no chips, in which case refresh() hides the whole block.
  const int start = inputs_.fromRound.value_or(1);
  for (int r = start; r <= start + 3 && r <= kLastRound; ++r) {
    auto* chip = new QorChoiceChip(QStringLiteral("Round ") + QString::number(r),
                                   QStringLiteral("move-round-") + QString::number(r));
    connect(chip, &QorChoiceChip::clicked, this, [this, r] { toggleRound(r); });
    roundChips_.append({r, chip});
    chipRow->addWidget(chip);
  }
  chipRow->addStretch(1);
  Column{gap(QorSpace::s8), taCaption(QStringLiteral("Rounds")), chipRow}.into(roundsBlock_);

  swapBlock_ = new QWidget;
  swapLabel_ = fieldLabel(QString(), QStringLiteral("move-swap-label"));
  swapBox_ = qorDropDown(QStringLiteral("move-swap"));
  connect(swapBox_, &QComboBox::activated, this,
          [this](int index) { chooseSwap(swapBox_->itemData(index).toString()); });
  Column{gap(QorSpace::s4), swapLabel_, swapBox_,
         taSmall(QStringLiteral("A swap keeps both squads at their size. It happens only when both riders accept."))}
      .into(swapBlock_);

  fullText_ = qorParagraph(QString(), QorType::font(13, 600), &QorColors::warning, QStringLiteral("move-full"));
  fullWarning_ =
      Row{gap(QorSpace::s8), align(new TaGlyph(kWarningIcon, 18, &QorColors::warning), Qt::AlignTop), grow(fullText_)}
          .widget();

  note_ = new QLineEdit;
  note_->setObjectName(QStringLiteral("move-note"));
  note_->setAccessibleName(QStringLiteral("A note to the rider (optional)"));
  note_->setMinimumHeight(QorSize::control);
  note_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  counter_ = new QLabel;
  counter_->setObjectName(QStringLiteral("move-note-counter"));
  counter_->setTextFormat(Qt::PlainText);
  QorType::captionStyle(QorColors::textMuted()).applyTo(counter_);
  // The limit counts what a reader sees: no emoji is cut in half.
  connect(note_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (graphemeCount(text) > kNoteMax) {
      // Without the blocker, setting the shortened text would enter this handler again; refresh()
      // below updates the counter once for the final text.
      const QSignalBlocker block(note_);
      note_->setText(firstGraphemes(text, kNoteMax));
    }
    refresh();
  });
  // Stays null when the round is unknown, and the layout then leaves the line out.
  QWidget* countsFrom = inputs_.fromRound
                            ? taSmall(QStringLiteral("Counts from round ") + QString::number(*inputs_.fromRound) +
                                          QStringLiteral(" (the season's rule; default: the next round)."),
                                      {}, std::nullopt, QStringLiteral("move-counts-from"))
                            : nullptr;

  errorLine_ = qorParagraph(QString(), QorType::font(13), &QorColors::error, QStringLiteral("move-error"));
  sendButton_ = qorButton(QStringLiteral("Send to the rider"), QStringLiteral("move-send"), QorButtonKind::filled);
  sendButton_->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  sendButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(sendButton_, &QPushButton::clicked, this, [this] { send(); });

  form_ = Column{gap(QorSpace::s12),
                 title,
                 intro,
                 kinds,
                 Column{gap(QorSpace::s4), fieldLabel(QStringLiteral("Rider"), QStringLiteral("move-rider-label")),
                        riderBox_, nowLine_},
                 Column{gap(QorSpace::s4), targetLabel_, targetBox_},
                 roundsBlock_,
                 swapBlock_,
                 fullWarning_,
                 Column{gap(QorSpace::s4),
                        fieldLabel(QStringLiteral("A note to the rider (optional)"), QStringLiteral("move-note-label")),
                        note_, align(counter_, Qt::AlignRight)},
                 when(countsFrom != nullptr, countsFrom),
                 errorLine_,
                 sendButton_}
              .widget();

  // What happens next, once the proposal is on its way.
  auto checklist = [](const QString& text) -> QWidget* {
    return Row{gap(QorSpace::s8), align(new TaGlyph(kBoxIcon, 18), Qt::AlignTop),
               grow(qorParagraph(text, QorType::bodyStyle().font, &QorColors::textSecondary))}
        .widget();
  };
  QPushButton* doneButton = qorButton(QStringLiteral("Done"), QStringLiteral("move-done-close"), QorButtonKind::filled);
  doneButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // modal_ may be gone by the time of the click, hence the test. Closing with true gives the
  // caller the same answer as the sent flag does.
  connect(doneButton, &QPushButton::clicked, this, [this] {
    if (modal_) modal_->close(QVariant(true));
  });
  doneView_ = Column{gap(QorSpace::s12),
                     Row{gap(QorSpace::s8), align(new TaGlyph(kCheckIcon, 24, &QorColors::success), Qt::AlignVCenter),
                         grow(qorParagraph(QStringLiteral("Sent. The rider decides."), QorType::headingStyle().font,
                                           &QorColors::textPrimary, QStringLiteral("move-done")))},
                     qorParagraph(QStringLiteral("The rider gets a Mail and answers in My Career. Once the rider "
                                                 "accepts, change it on WTRL too:"),
                                  QorType::bodyStyle().font, &QorColors::textPrimary),
                     checklist(QStringLiteral("The rider leaves the old WTRL team on ") + QLatin1String(kWtrlHost) +
                               QStringLiteral(" (or that team's captain does it).")),
                     checklist(QStringLiteral("The captain of the new WTRL team sends the rider an invite there.")),
                     checklist(QStringLiteral("Check the WTRL rule on changing teams within a round.")),
                     doneButton}
                  .widget();
  doneView_->setObjectName(QStringLiteral("move-done-view"));

  // Both views are built up front and sit in one column; refresh() shows one of them at a time, so
  // sending needs no new widgets.
  Column{padding(QorSpace::s24, 0, QorSpace::s24, QorSpace::s24), gap(QorSpace::s12),
         align(makeSheetHandle(), Qt::AlignHCenter), form_, doneView_}
      .into(this);
  setMinimumWidth(320);
  refresh();
}

QList<SquadMember> SquadMoveSheet::allRiders() const {
  QList<SquadMember> riders;
  // A rider listed by several squads appears once, as in the first squad that lists them; riders
  // on no squad come last.
  QSet<QString> seen;
  auto add = [&](const SquadMember& member) {
    if (seen.contains(member.riderId)) return;
    seen.insert(member.riderId);
    riders << member;
  };
  for (const Squad& squad : inputs_.squads.squads)
    for (const SquadMember& member : squad.members) add(member);
  for (const SquadMember& member : inputs_.squads.notOnSquad) add(member);
  return riders;
}

// Only a primary entry makes a squad the rider's own. A squad that lists the rider under another
// kind is passed over, and a rider without a primary entry has no squad to leave.
std::optional<Squad> SquadMoveSheet::fromSquad() const {
  if (!rider_) return std::nullopt;
  for (const Squad& squad : inputs_.squads.squads)
    for (const SquadMember& member : squad.members)
      if (member.riderId == *rider_ && member.kind == u"primary") return squad;
  return std::nullopt;
}

QList<Squad> SquadMoveSheet::targets() const {
  // A loan may go to any squad; a move or swap leads away from the rider's own.
  const std::optional<Squad> from = fromSquad();
  // With squads A, B and C and a rider of A, a move or swap offers B and C, a loan all three. A
  // rider without an own squad is offered every squad.
  QList<Squad> out;
  for (const Squad& squad : inputs_.squads.squads)
    if (kind_ == MoveKind::loan || !from || squad.id != from->id) out << squad;
  return out;
}

// A swap trades one rider for one and leaves the size as it is, so only moves and loans are
// stopped at 10.
bool SquadMoveSheet::targetFull() const {
  return to_ && to_->size >= 10 && kind_ != MoveKind::swap;
}

QList<int> SquadMoveSheet::rounds() const {
  // The set has no order of its own; sorted, rounds tapped as 4 and then 3 are sent as 3, 4.
  QList<int> out(rounds_.cbegin(), rounds_.cend());
  std::sort(out.begin(), out.end());
  return out;
}

// Only the kind and the error change. Target, rounds and swap partner are kept, so switching to
// another kind and back loses nothing; runSend() passes on only what the chosen kind uses.
void SquadMoveSheet::chooseKind(MoveKind kind) {
  if (done_) return;
  kind_ = kind;
  error_.reset();
  refresh();
}

void SquadMoveSheet::chooseRider(const QString& riderId) {
  if (done_) return;
  rider_ = riderId;  // the target and the swap partner stay
  refresh();
}

void SquadMoveSheet::chooseTarget(const QString& squadId) {
  if (done_) return;
  to_ = inputs_.squads.byId(squadId);
  // The partner came from the members of the former target, so a new target needs a new choice.
  swap_.reset();
  refresh();
}

void SquadMoveSheet::chooseSwap(const QString& riderId) {
  if (done_) return;
  swap_ = riderId;
  refresh();
}

void SquadMoveSheet::toggleRound(int round) {
  if (done_) return;
  if (rounds_.contains(round))
    rounds_.remove(round);
  else
    rounds_.insert(round);
  refresh();
}

void SquadMoveSheet::send() {
  startDetached(runSend(QPointer<SquadMoveSheet>(this)));
}

QCoro::Task<> SquadMoveSheet::runSend(QPointer<SquadMoveSheet> self) {
  // Repeats the conditions that disable the send button, so a call that does not come from the
  // button is stopped as well.
  if (!self || self->sending_ || self->done_ || self->targetFull()) co_return;
  // This check comes first because the lines below dereference rider_ and to_, the swap message
  // among them.
  if (!self->rider_ || !self->to_) {
    self->error_ = QStringLiteral("Pick the rider and the squad.");
    self->refresh();
    co_return;
  }
  // The rounds are asked for only here, since a move or swap has none to pick.
  if (self->kind_ == MoveKind::loan && self->rounds_.isEmpty()) {
    self->error_ = QStringLiteral("Pick the rounds of the loan.");
    self->refresh();
    co_return;
  }
  if (self->kind_ == MoveKind::swap && !self->swap_) {
    self->error_ = QStringLiteral("Pick the rider of ") + self->to_->name + QStringLiteral(" to swap with.");
    self->refresh();
    co_return;
  }
  self->sending_ = true;
  self->error_.reset();
  self->refresh();
  // A note of blanks only becomes empty and is sent as no note at all.
  const QString note = self->note_->text().trimmed();
  const MoveKind kind = self->kind_;
  // Choices left over from another kind are held back: rounds 3 and 4 picked for a loan are not
  // sent once the kind is swap, and a swap partner is not sent with a move.
  auto write = self->api_->proposeMove(self->inputs_.teamId, *self->rider_, self->to_->id, kind,
                                       note.isEmpty() ? std::nullopt : std::optional<QString>(note),
                                       kind == MoveKind::loan ? self->rounds() : QList<int>(),
                                       kind == MoveKind::swap ? self->swap_ : std::nullopt);
  const Settled<void> done = co_await settle(std::move(write));
  // The sheet may have been destroyed while the answer was on its way, so nothing of it is touched
  // before this test.
  if (!self) co_return;
  // Reset for both outcomes: after a failure the button must work again, and after a success done_
  // takes over the blocking.
  self->sending_ = false;
  if (done.failure) {
    self->error_ = friendlyErrorText(done.failure);
    self->refresh();
    co_return;
  }
  self->done_ = true;
  // Set as soon as the backend has accepted, not when "Done" is pressed, so dismissing the done
  // view in another way still counts as sent. A caller may pass no flag.
  if (self->sent_) *self->sent_ = true;
  self->refresh();
}

// Rewrites the widgets from the fields, so each handler changes its field first and then calls
// this. It changes none of the choices itself.
void SquadMoveSheet::refresh() {
  form_->setVisible(!done_);
  doneView_->setVisible(done_);
  // The form is hidden from here on, so its controls need no more updates.
  if (done_) return;
  for (MoveKind kind : {MoveKind::move, MoveKind::loan, MoveKind::swap}) kinds_[int(kind)]->setSelected(kind == kind_);
  {
    const QSignalBlocker block(riderBox_);
    showChosen(riderBox_, rider_);
  }
  // Looked up anew each time, because the squad depends on the rider chosen.
  const std::optional<Squad> from = fromSquad();
  nowLine_->setText(from ? QStringLiteral("Now: ") + from->name : QString());
  nowLine_->setVisible(from.has_value());

  targetLabel_->setText(kind_ == MoveKind::loan ? QStringLiteral("Loan to") : QStringLiteral("To squad"));
  targetBox_->setAccessibleName(targetLabel_->text());
  {
    const QSignalBlocker block(targetBox_);
    // Refilled on every pass because the squads on offer depend on both the kind and the rider.
    targetBox_->clear();
    for (const Squad& squad : targets())
      targetBox_->addItem(squad.name + QStringLiteral(" · ") + QString::number(squad.size) + QStringLiteral(" / 10"),
                          squad.id);
    // Must come after the filling: Qt selects the first item added to an empty box, which would
    // look like a choice nobody made.
    showChosen(targetBox_, to_ ? std::optional<QString>(to_->id) : std::nullopt);
  }

  // Rounds belong to loans alone; picks made earlier stay in rounds_ while the block is hidden.
  roundsBlock_->setVisible(kind_ == MoveKind::loan && !roundChips_.isEmpty());
  for (const auto& [round, chip] : roundChips_) {
    chip->setSelected(rounds_.contains(round));
  }

  // Partners come from the target squad, so the block waits until one is chosen.
  swapBlock_->setVisible(kind_ == MoveKind::swap && to_.has_value());
  if (kind_ == MoveKind::swap && to_) {
    swapLabel_->setText(QStringLiteral("Swap with (from ") + to_->name + QStringLiteral(")"));
    swapBox_->setAccessibleName(swapLabel_->text());
    const QSignalBlocker block(swapBox_);
    swapBox_->clear();
    // Only the target's primary riders are offered as partners; a member of another kind is
    // skipped. The chosen partner is then found again by id.
    for (const SquadMember& member : to_->members)
      if (member.kind == u"primary") swapBox_->addItem(member.name, member.riderId);
    showChosen(swapBox_, swap_);
  }

  const bool full = targetFull();
  fullWarning_->setVisible(full);
  // to_ is set whenever targetFull() is true, so its name can be read here. Following the advice
  // and choosing the swap chip clears the warning and enables the button.
  if (full) fullText_->setText(to_->name + QStringLiteral(" has 10 riders, the WTRL limit. Propose a swap instead."));

  // Counts in the same unit as the limit: an emoji made of several UTF-16 units adds 1.
  counter_->setText(QString::number(graphemeCount(note_->text())) + QStringLiteral(" / ") + QString::number(kNoteMax));
  errorLine_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
  sendButton_->setText(sending_ ? QStringLiteral("Sending…") : QStringLiteral("Send to the rider"));
  sendButton_->setEnabled(!sending_ && !full);
}

QCoro::Task<std::optional<bool>> showSquadMoveSheet(QWidget* context, SquadMoveSheetInputs inputs, TeamStatsApi* api) {
  // A sent proposal is news for the caller however the done view is left.
  auto sent = std::make_shared<bool>(false);
  // The flag is captured by value as a shared pointer, so the sheet and this coroutine hold the
  // same bool, and it can still be read after the sheet is gone.
  auto sheet = showQorSheet<bool>(context, [inputs = std::move(inputs), api, sent](QorModal& modal) {
    return static_cast<QWidget*>(new SquadMoveSheet(inputs, &modal, api, sent));
  });
  const std::optional<bool> answer = co_await std::move(sheet);
  // Read before the answer, because a dismissed sheet gives none even when the proposal went out.
  // Without a sent proposal, anything but true becomes nothing.
  if (*sent) co_return true;
  co_return answer == true ? std::optional<bool>(true) : std::nullopt;
}

}  // namespace qor
