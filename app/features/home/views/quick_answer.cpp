/*
 * Asks whether the user can race one stage, saves the answer and shows what was saved. A tap runs
 * answer(), which marks the save as under way and starts the save coroutine; its result lands in
 * saved_ or error_. State changes are shown by calling rebuild(), which replaces the whole content
 * from the current fields. A generation number ties a running save to the stage it was started
 * for.
 */
#include "app/features/home/views/quick_answer.h"

#include "app/core/calendar/calendar_sheets.h"
#include "app/core/feedback/broadcast/qor_result_pill.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/routing/race_day_routes.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/features/home/models/home_board_texts.h"
#include "app/features/home/services/availability_answer.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/rl_page_title.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kCalendarIcon = 0xebcc;  // calendar_month

QPushButton* textButton(const QString& text, const QString& key, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(key);
  qorSetButtonKind(button, QorButtonKind::text);
  button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  return button;
}

}  // namespace

NextRaceQuickAnswer::NextRaceQuickAnswer(BoardStage stage, Open open, QWidget* parent)
    : QWidget(parent), stage_(std::move(stage)), open_(std::move(open)) {
  setObjectName(QStringLiteral("todo-my-availability"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, QorSpace::s4, 0, QorSpace::s4);
  layout->setSpacing(0);
  rebuild();
}

void NextRaceQuickAnswer::setStage(const BoardStage& stage) {
  // The same stage id may still come with a new date or label, so the copy and rebuild below run
  // in both cases while the answer state stays.
  if (stage.stageId != stage_.stageId) {
    // Another stage: nothing answered for the last one carries over, and a
    // save still on its way for it no longer lands here.
    ++generation_;
    saved_.reset();
    saving_ = false;
    error_.reset();
  }
  stage_ = stage;
  rebuild();
}

// One save at a time: a second answer during a save is dropped. The old error goes at once, so it
// does not stand beside the new attempt.
void NextRaceQuickAnswer::answer(StageAvailability answer) {
  if (saving_) return;
  saving_ = true;
  error_.reset();
  rebuild();
  // The generation is passed by value, as it is now. If setStage moves from 0 to 1 during the
  // save, the result still carries 0 and is ignored.
  startDetached(save(QPointer<NextRaceQuickAnswer>(this), stage_.stageId, answer, generation_));
}

// Static, with a guarded pointer and copied arguments, because the view can be destroyed while the
// coroutine waits. Nothing of the view may be touched after the wait before the check below.
QCoro::Task<> NextRaceQuickAnswer::save(QPointer<NextRaceQuickAnswer> self, QString stageId,
                                        StageAvailability answer, quint64 generation) {
  // A value is the failure text to show; an empty optional means the answer was saved.
  const std::optional<QString> failure = co_await sendStageAvailability(stageId, answer);
  if (!self || self->generation_ != generation) co_return;
  if (failure) {
    self->error_ = failure;
  } else {
    self->saved_ = answer;
    // The answer is saved: a moment that cannot play is logged, never read as a failed save.
    try {
      QorMoments::fire(self, moment::availabilityAnswered,
                       answer == StageAvailability::yes ? QStringLiteral("Saved: you can race")
                                                        : QStringLiteral("Saved: you cannot race"));
    } catch (const std::exception& e) {
      qor::log(u"NextRaceQuickAnswer", QStringLiteral("moment: ") + qor::errorText(e));
    }
  }
  // Reached after success and failure alike, so the view can be answered again. After a failed
  // save saved_ stays as it was, and the yes and no buttons come back with the error under them.
  self->saving_ = false;
  self->rebuild();
}

void NextRaceQuickAnswer::calendar() {
  showCalendarSyncSheet(this, EventFilter{});
}

void NextRaceQuickAnswer::rebuild() {
  using namespace ui;
  // A rebuild can come from a click on a button inside the old content, so that content must
  // outlive the signal. It is hidden now, to not show beside the new one, and deleted later by the
  // event loop.
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = new QWidget(this);
  auto* column = content_;
  const QString question = QStringLiteral("Can you race ") + stage_.label() + QLatin1Char('?');
  auto* title = homeLabel(question, QorType::bodyStyle(QorColors::textPrimary(), 700), column);
  title->setObjectName(QStringLiteral("quick-answer-question"));
  std::vector<Item> rows{title};
  QStringList detail;
  // Worded against the time of this rebuild; the line does not change until the next one.
  if (stage_.raceDate) detail << boardWhen(*stage_.raceDate, clock().nowDateTime());
  if (stage_.world) detail << *stage_.world;
  if (!detail.isEmpty()) {
    auto* line = homeLabel(detail.join(QStringLiteral(" · ")), QorType::bodyStyle(QorColors::textMuted()), column);
    line->setObjectName(QStringLiteral("quick-answer-when"));
    rows.push_back(line);
  }
  rows.push_back(Space{QorSpace::s8});
  if (!saved_) {
    QPointer<NextRaceQuickAnswer> self(this);
    // Guards the callback with a weak pointer, as the button may hold it longer than the view
    // lives.
    auto press = [self](StageAvailability a) -> std::function<void()> {
      return [self, a] {
        if (self) self->answer(a);
      };
    };
    // While a save runs both buttons get an empty callback, so a tap has no answer to send.
    auto* yes = new RlAnswerButton(QStringLiteral("I can"), materialicon::check, QorColors::success(), false, false,
                                   saving_ ? std::function<void()>() : press(StageAvailability::yes), column);
    yes->setObjectName(QStringLiteral("quick-answer-yes"));
    auto* no = new RlAnswerButton(QStringLiteral("I can't"), materialicon::close, QorColors::error(), false, false,
                                  saving_ ? std::function<void()>() : press(StageAvailability::no), column);
    no->setObjectName(QStringLiteral("quick-answer-no"));
    rows.push_back(Row{gap(QorSpace::s8), grow(yes, 1), grow(no, 1)});
  }
  std::vector<Item> controls;
  if (saved_) {
    auto* pill = new QorResultPill(*saved_ == StageAvailability::yes ? QStringLiteral("You can race")
                                                                     : QStringLiteral("You can't race"),
                                   std::nullopt, std::nullopt, column);
    pill->setObjectName(QStringLiteral("quick-answer-saved"));
    controls.push_back(align(pill, Qt::AlignVCenter));
    auto* change = textButton(QStringLiteral("Change"), QStringLiteral("quick-answer-change"), column);
    connect(change, &QPushButton::clicked, this, [this] {
      // Forgets the answer in this view alone and brings the two buttons back; nothing is sent
      // until one of them is tapped.
      saved_.reset();
      rebuild();
    });
    controls.push_back(change);
  }
  auto* details = textButton(QStringLiteral("Details"), QStringLiteral("quick-answer-details"), column);
  connect(details, &QPushButton::clicked, this, [this] {
    // The stage id is read at the click. Without an open callback the button does nothing.
    if (open_) open_(stagePageRoute(stage_.stageId));
  });
  controls.push_back(details);
  auto* sync = textButton(QStringLiteral("Add races to my calendar"), QStringLiteral("quick-answer-calendar"), column);
  setMaterialButtonIcon(sync, kCalendarIcon, 18, QorColors::primary());
  connect(sync, &QPushButton::clicked, this, [this] { calendar(); });
  controls.push_back(sync);
  rows.push_back(Wrap{gap(QorSpace::s8, QorSpace::s4), controls});
  if (error_) {
    auto* error = homeLabel(*error_, QorType::bodyStyle(QorColors::error()), column);
    error->setObjectName(QStringLiteral("quick-answer-error"));
    rows.push_back(Space{QorSpace::s4});
    rows.push_back(error);
  }
  Column{rows}.into(column);
  layout()->addWidget(content_);
  content_->show();
}

}  // namespace qor
