/*
 * Shows a rider's own answer for one stage and, to users who may edit or submit the line-up, a
 * summary of it with a button. The content is built from status_: setStatus, a saved answer or an
 * edited note replaces it, and rebuild then discards the old content and builds it afresh. A tap
 * starts a coroutine that locks the buttons through saving_, sends the answer and resumes later,
 * so generation_ tells it whether the card has moved to another stage meanwhile. The Zwift line
 * survives a rebuild, parked in a hidden widget while the content is replaced.
 */
#include "app/features/stage_lineups/views/stage_availability_card.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_micro.h"
#include "app/core/feedback/qor_pop.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zwift/views/zwift_readiness_line.h"
#include "app/features/stage_lineups/views/answer_button.h"
#include "app/features/stage_lineups/views/availability_sheet.h"
#include "app/features/stage_lineups/views/availability_texts.h"
#include "app/features/stage_lineups/views/lineup_picker.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace qor {

namespace {

constexpr char16_t kSeatIcon = 0xe16b;  // event_seat
constexpr char16_t kBikeIcon = 0xe52f;  // directions_bike
constexpr char16_t kNoteIcon = 0xe745;  // edit_note
constexpr char16_t kListIcon = 0xe242;  // format_list_numbered

QLabel* caption(const QString& text, const QString& key) {
  QFont font = QorType::captionStyle().font;
  font.setWeight(QFont::Bold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  auto* label = qorPlainLabel(text, QorType::captionStyle(QorColors::textMuted()), key);
  label->setFont(font);
  return label;
}

class IconBox : public QWidget {
 public:
  IconBox(char16_t icon, QColor color) : icon_(icon), color_(std::move(color)) { setFixedSize(20, 20); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMaterialIcon(p, QRectF(rect()), icon_, 20, color_, true);
  }

 private:
  char16_t icon_;
  QColor color_;
};

bool mayRunLineup(const MyStageStatus& s) {
  return s.canEdit || s.canSubmit;
}

QCoro::Task<> openSettingsOver(QPointer<QWidget> context) {
  routing::Router* router = context ? routing::Router::of(context) : nullptr;
  if (!router) co_return;
  // Pushed, so that Back returns to the stage; done once the settings close.
  co_await router->push(QStringLiteral("/settings"));
}

}  // namespace

ZwiftReadinessLine* makeAvailabilityZwiftLine(QWidget* parent) {
  // The line is the context its own tap navigates from.
  auto context = std::make_shared<QPointer<QWidget>>();
  // The callback needs the line, which does not exist until this constructor returns. It therefore
  // captures a shared holder that is filled just below; the QPointer inside turns null when the
  // line is destroyed.
  auto* line = new ZwiftReadinessLine([context] { return openSettingsOver(*context); },
                                      QStringLiteral("availability-zwift"), parent);
  *context = line;
  return line;
}

StageAvailabilityCard::StageAvailabilityCard(MyStageStatus status, std::optional<QString> stageLabel,
                                             std::function<void()> openLineup, QWidget* parent)
    : QWidget(parent),
      status_(std::move(status)),
      stageLabel_(std::move(stageLabel)),
      openLineup_(std::move(openLineup)) {
  setObjectName(QStringLiteral("availability-card"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(QorSpace::s16, QorSpace::s16, QorSpace::s16, 0);
  // Where the Zwift line waits, unseen, while the card does not place it.
  park_ = new QWidget(this);
  park_->hide();
  // The line starts out in the hidden parking widget. Both must exist before the first rebuild,
  // which begins by moving the line there.
  zwift_ = makeAvailabilityZwiftLine(park_);
  rebuild();
}

QorPop* StageAvailabilityCard::popOf(StageAvailability answer) const {
  for (const auto& [a, pop] : pops_)
    if (a == answer) return pop;
  return nullptr;
}

// For the same stage, saving_ is left alone: the buttons stay locked, and an answer still on its
// way replaces this status if it is saved.
void StageAvailabilityCard::setStatus(const MyStageStatus& status) {
  if (status.stageId != status_.stageId) {
    // Another stage: an answer on its way for the last one no longer lands here.
    ++generation_;
    // The coroutine that set this flag returns early on its generation check and does not clear
    // it, so the new stage's buttons would stay disabled.
    saving_ = false;
    shownAnswer_.reset();  // another stage's answer is no change of this one
  }
  status_ = status;
  rebuild();
}

void StageAvailabilityCard::tap(StageAvailability a) {
  if (saving_) return;
  // Tapping the answer already given withdraws it. With yes stored, a tap on yes sends nullopt,
  // while a tap on maybe sends maybe.
  const std::optional<StageAvailability> send = status_.availability == a ? std::nullopt : std::optional(a);
  startDetached(answer(QPointer<StageAvailabilityCard>(this), send, generation_));
}

// Works on a guarded pointer instead of this, since the card can be destroyed during the await.
// The generation is the one at the tap, so a change of stage shows up as a difference afterwards.
QCoro::Task<> StageAvailabilityCard::answer(QPointer<StageAvailabilityCard> self,
                                            std::optional<StageAvailability> answer, quint64 generation) {
  if (!self || self->saving_) co_return;
  self->saving_ = true;
  self->rebuild();
  MyStageStatus current = self->status_;
  // Read before `current` is moved into the call below. A withdrawn answer is sent without a note.
  const std::optional<QString> note = answer ? current.note : std::nullopt;
  Settled<MyStageStatus> savedRead =
      co_await settle(sendAvailabilityAnswer(std::move(current), answer, note, "StageAvailabilityCard"));
  std::optional<MyStageStatus> saved = std::move(savedRead.value);
  std::exception_ptr failure = savedRead.failure;
  // For a card that has changed stage nothing is touched, not even saving_: it may be true again
  // for an answer to the new stage, and clearing it would unlock those buttons too early.
  if (!self || self->generation_ != generation) co_return;
  self->saving_ = false;
  if (saved) {
    self->status_ = *saved;
    // The answer is already saved at this point, so an exception from the moment is only logged.
    // Let out, it would skip the rebuild and leave the buttons disabled.
    try {
      QorMoments::fire(self, moment::availabilityAnswered);
    } catch (const std::exception& e) {
      qor::log(u"StageAvailabilityCard", QStringLiteral("moment: ") + errorText(e));
    }
  } else {
    showSnackBar(self, friendlyErrorText(failure));
  }
  self->rebuild();
  // Emitted after success and failure alike, once the card is redrawn, but not for an answer
  // dropped at the generation check.
  Q_EMIT self->answerSettled();
}

// The label and status are copied before the sheet opens, because the card may be gone or show
// another stage when it closes. No result, or a changed generation, leaves the card as it is.
QCoro::Task<> StageAvailabilityCard::editNote(QPointer<StageAvailabilityCard> self, quint64 generation) {
  if (!self || self->saving_) co_return;
  std::optional<QString> label = self->stageLabel_;
  MyStageStatus current = self->status_;
  const std::optional<MyStageStatus> saved = co_await showAvailabilitySheet(self, std::move(label), std::move(current));
  if (!self || !saved || self->generation_ != generation) co_return;
  self->status_ = *saved;
  self->rebuild();
}

void StageAvailabilityCard::rebuild() {
  using namespace ui;
  // The Zwift line outlives the content it is placed in.
  zwift_->setParent(park_);
  // These point into the content about to be deleted, so popOf must no longer find them.
  pops_.clear();
  if (content_) {
    // Deletion is deferred because a rebuild can run inside the click of one of these very
    // buttons. Hiding takes the old content off the card until then.
    content_->hide();
    content_->deleteLater();
    content_ = nullptr;
  }
  const MyStageStatus& s = status_;
  // Two levels of optional: the outer one is empty when there are no earlier buttons to compare
  // with, the inner one when they were shown with nothing selected.
  const std::optional<std::optional<StageAvailability>> before = shownAnswer_;
  // Forgetting the shown answer keeps the buttons from popping when the card appears again.
  // content_ is null here, so paintEvent draws no frame either.
  if (!s.teamId || (!s.racing && !mayRunLineup(s))) {
    shownAnswer_.reset();
    setVisible(false);
    return;
  }
  setVisible(true);
  const QDateTime now = clock().nowDateTime();
  content_ = new QWidget(this);
  std::vector<Item> rows;
  const QorTextStyle secondary = QorType::bodyStyle(QorColors::textSecondary());
  if (s.racing) {
    auto* chip = new AvailabilityChip(s.effective);
    chip->setObjectName(QStringLiteral("availability-effective"));
    rows.push_back(
        Row{grow(caption(s.canAnswer ? QStringLiteral("ARE YOU RACING?") : QStringLiteral("YOUR AVAILABILITY"),
                         QStringLiteral("availability-heading"))),
            align(chip, Qt::AlignVCenter)});
    if (const auto line = selectionLabel(s)) {
      auto* row = new QWidget;
      row->setObjectName(QStringLiteral("availability-selection"));
      Row{gap(QorSpace::s8),
          align(new IconBox(s.selection.reserve ? kSeatIcon : kBikeIcon, QorColors::primary()), Qt::AlignVCenter),
          grow(qorPlainLabel(*line, QorType::bodyStyle(QorColors::textPrimary()),
                             QStringLiteral("availability-selection-text")))}
          .into(row);
      rows.push_back(row);
    }
    // Placed only for a racing rider. Otherwise the line stays in park_, which is what the
    // visibility check near the end tests.
    rows.push_back(zwift_);
    // The effective status wins over the condition: a rider noted as doubtful but effectively
    // unavailable reads only this first note.
    if (s.effective == StageAvailability::injured || s.effective == StageAvailability::unavailable) {
      rows.push_back(qorPlainLabel(QStringLiteral("Your team marked you ") +
                                       stageAvailabilityLabel(s.effective).toLower() +
                                       QStringLiteral(": you are not picked unless the staff override it."),
                                   secondary, QStringLiteral("availability-condition-note")));
    } else if (s.condition == u"doubtful") {
      rows.push_back(qorPlainLabel(QStringLiteral("Your team noted you as doubtful for now."), secondary,
                                   QStringLiteral("availability-condition-note")));
    }
    if (s.canAnswer) {
      std::vector<Item> buttons;
      QPointer<StageAvailabilityCard> self(this);
      for (StageAvailability a : {StageAvailability::yes, StageAvailability::maybe, StageAvailability::no}) {
        auto* b = new AnswerButton(a, s.availability == a, [self, a] {
          if (self) self->tap(a);
        });
        b->setObjectName(QStringLiteral("availability-") + stageAvailabilityWire(a));
        b->setEnabled(!saving_);
        // A button whose selected state changed since the last build pops as it appears.
        const bool selected = s.availability == a;
        // Say the last build showed yes and the status is now no. For yes, true differs from
        // false, and for no, false differs from true, so both count as changed; maybe was and is
        // unselected. On the first build `before` is empty and none counts.
        const bool changed = before && ((*before == a) != selected);
        QorPop* pop = QorMicro::pop(b, selected, changed);
        pops_.append({a, pop});
        buttons.push_back(pop);
      }
      shownAnswer_ = s.availability;
      rows.push_back(Wrap{gap(QorSpace::s8, QorSpace::s8), buttons});
      auto* edit = new QPushButton(s.note ? QStringLiteral("Edit note") : QStringLiteral("Add a note"));
      edit->setObjectName(QStringLiteral("availability-edit-note"));
      qorSetButtonKind(edit, QorButtonKind::text);
      setMaterialButtonIcon(edit, kNoteIcon, 18, QorColors::primary());
      edit->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
      edit->setEnabled(!saving_);
      connect(edit, &QPushButton::clicked, this,
              [this] { startDetached(editNote(QPointer<StageAvailabilityCard>(this), generation_)); });
      std::vector<Item> noteRow;
      if (s.note) {
        auto* note = qorPlainLabel(QStringLiteral("Note: ") + *s.note, secondary, QStringLiteral("availability-note"));
        // Caps the note at two lines of text plus 2 px: a line spacing of 17 gives 36.
        note->setMaximumHeight(QFontMetrics(note->font()).lineSpacing() * 2 + 2);
        note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        noteRow.push_back(grow(note));
      } else {
        noteRow.push_back(Stretch{});
      }
      noteRow.push_back(edit);
      rows.push_back(Row{gap(QorSpace::s8), noteRow});
      if (const auto by = answerByLabel(s, now))
        rows.push_back(
            qorPlainLabel(*by, QorType::captionStyle(QorColors::textMuted()), QStringLiteral("availability-deadline")));
      if (s.onHold)
        rows.push_back(qorPlainLabel(QStringLiteral("Dizuro is on hold: this stage's date may still move."),
                                     QorType::captionStyle(QorColors::textMuted()),
                                     QStringLiteral("availability-on-hold")));
    } else {
      // Either part may be missing, and the dash appears only between two. The note is shown only
      // along with an answer, so a note on its own is left out.
      QStringList parts;
      if (s.availability) {
        QString part = QStringLiteral("You answered \"") + stageAvailabilityLabel(*s.availability) + u'"';
        if (s.note) part += QStringLiteral(" · ") + *s.note;
        parts << part;
      }
      if (s.closed) parts << QStringLiteral("Answers closed: ") + *s.closed + u'.';
      rows.push_back(
          qorPlainLabel(parts.join(QStringLiteral(" — ")), secondary, QStringLiteral("availability-closed")));
    }
  }
  if (mayRunLineup(s) && s.lineup) {
    if (!rows.empty()) rows.push_back(Space{QorSpace::s16});
    const LineupSummary& l = *s.lineup;
    auto* name =
        new QorTextLine((s.teamName ? s.teamName->toUpper() : QStringLiteral("TEAM")) + QStringLiteral(" LINE-UP"));
    name->setObjectName(QStringLiteral("lineup-heading"));
    QFont font = QorType::captionStyle().font;
    font.setWeight(QFont::Bold);
    name->setTextFont(font);
    name->setColor(QorColors::textMuted());
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* chip = qorPlainLabel(lineupStateLabel(l.state), QorType::captionStyle(QorColors::textSecondary(), 700),
                               QStringLiteral("lineup-state-chip"));
    chip->setWordWrap(false);
    rows.push_back(Row{gap(QorSpace::s8), grow(name), chip});
    QString counts = QString::number(l.starters) + u'/' + QString::number(l.maxStarters) +
                     QStringLiteral(" starters · ") + QString::number(l.reserves) + u'/' +
                     QString::number(l.maxReserves) + QStringLiteral(" reserves");
    // The countdown is left out once the line-up is closed or the deadline has passed. It is
    // computed at build time and moves on only with the next rebuild.
    if (!l.closed && s.deadline && *s.deadline > now)
      counts += QStringLiteral(" · closes ") + countdownLabel(*s.deadline, now);
    rows.push_back(qorPlainLabel(counts, secondary, QStringLiteral("lineup-counts")));
    // The wording follows canEdit while the line-up is open, so someone who may only submit gets
    // the reading text. The click does the same in both cases.
    auto* open =
        new QPushButton(!l.closed && s.canEdit ? QStringLiteral("Set the line-up") : QStringLiteral("See the line-up"));
    open->setObjectName(QStringLiteral("lineup-open"));
    qorSetButtonKind(open, QorButtonKind::text);
    setMaterialButtonIcon(open, kListIcon, 18, QorColors::primary());
    open->setMinimumHeight(QorSize::tapTarget);
    connect(open, &QPushButton::clicked, this, [this] {
      if (openLineup_) openLineup_();
    });
    rows.push_back(Row{open, Stretch{}});
  }
  Column{padding(QorSpace::s16), gap(QorSpace::s8), rows}.into(content_);
  layout()->addWidget(content_);
  content_->show();
  // Taken out and put back, the line shows what it already holds.
  if (zwift_->parentWidget() != park_) zwift_->setVisible(zwift_->text().has_value() || zwift_->showsVerified());
  // The card itself paints the frame around the content's geometry, so new content needs the card
  // repainted.
  update();
}

void StageAvailabilityCard::paintEvent(QPaintEvent*) {
  if (!content_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The card sits inside the 16 px the card leaves on its left, top and right.
  paintCard(p, QRectF(content_->geometry()), qorCardDecoration());
}

}  // namespace qor
