/*
 * Runs a question-and-answer page for the user's team: fetch finds the team, showContent builds
 * the page from the members, and ask sends one question at a time through askTask. The members
 * hold the truth and the widgets are only a picture of it, so the page can be rebuilt at any
 * moment, even while a question is out. Widgets are held in QPointers that are null without a
 * team, which is why code running after a wait checks them first. applyAskState brings the
 * composer in line with asking_ and askError_ and has to follow each change of those two.
 */
#include "app/features/ai_recommend/screens/strategic_advisor_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/league/league_cache.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/features/ai_recommend/services/ai_recommend_service.h"
#include "app/features/ai_recommend/services/prompt_builders.h"
#include "app/features/ai_recommend/views/ai_answer_view.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/animation.h"
#include "lib/ui/motion/motion.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kSparkle = 0xe65f;  // auto_awesome
constexpr char16_t kSend = 0xe163;
constexpr char16_t kError = 0xe000;

// The composer's ground: the surface colour with a subtle border along its top.
class ComposerGround : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QorColors::surface());
    // Painted after the fill, which would otherwise cover this one-pixel line. Both colours are
    // read at each paint, so a repaint picks up a changed palette.
    p.fillRect(QRect(0, 0, width(), 1), QorColors::borderSubtle());
  }
};

}  // namespace

// The question field: an outlined multi-line field from one to four lines
// high, without a length limit. Return asks; Shift+Return starts a new line.
class AdvisorInput : public QPlainTextEdit {
 public:
  explicit AdvisorInput(std::function<void()> onSubmit) : onSubmit_(std::move(onSubmit)) {
    setObjectName(QStringLiteral("advisor-input"));
    setPlaceholderText(QStringLiteral("Ask the advisor\u2026"));
    setAccessibleName(QStringLiteral("Ask the advisor"));
    // Tab moves on to the next control instead of typing a tab character, so the keyboard can
    // leave the field.
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { onTextChanged(); });
    fitLines();
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Return and the keypad's Enter both ask. The event is consumed here, so the question gets no
    // stray line break; only Shift lets it through to the editor.
    if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
      if (onSubmit_) onSubmit_();
      return;
    }
    QPlainTextEdit::keyPressEvent(event);
  }

 private:
  void onTextChanged() { fitLines(); }
  // Sets the height from the number of lines shown, counting wrapped lines through each block's
  // layout; a block not yet laid out counts as one. With a line spacing of 20 and a document
  // margin of 4, seven lines are held to four: 80 + 8 + the contents margins + 4. Beyond four
  // lines the text scrolls inside the field.
  void fitLines() {
    int lines = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
      lines += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
    lines = std::clamp(lines, 1, 4);
    const int line = fontMetrics().lineSpacing();
    const QMargins m = contentsMargins();
    setFixedHeight(lines * line + int(document()->documentMargin() * 2) + m.top() + m.bottom() + 4);
  }

  std::function<void()> onSubmit_;
};

StrategicAdvisorScreen::StrategicAdvisorScreen(QWidget* parent) : QorScreen(parent, QList<Notifier*>{}) {
  setObjectName(QStringLiteral("advisor-screen"));
  using namespace ui;
  auto* back = new QPushButton(QStringLiteral("\u2190"));
  back->setObjectName(QStringLiteral("advisor-back"));
  back->setToolTip(QStringLiteral("Back"));
  back->setAccessibleName(QStringLiteral("Back"));
  back->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  qorSetButtonKind(back, QorButtonKind::text);
  connect(back, &QPushButton::clicked, this, [this] { leave(); });
  auto* title = qorPlainLabel(QStringLiteral("AI advisor"), QorType::headingStyle(QorColors::textPrimary()),
                              QStringLiteral("advisor-title"));
  auto* bar = new QorAppBar(Row{gap(QorSpace::s8), back, grow(title)}.widget());
  // Relies on the base screen's layout being a QVBoxLayout; index 0 puts the bar above the
  // content.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

// Defined here because the header only declares Animation, and the unique_ptr needs the full type
// to delete it.
StrategicAdvisorScreen::~StrategicAdvisorScreen() = default;

std::chrono::seconds StrategicAdvisorScreen::revisitMaxAge() const {
  // The team is found once; the page is a conversation, not a view of data.
  return std::chrono::hours(24 * 365);
}

// The read itself changes no member: it returns a closure that stores id and name together when it
// is run. Having no team is a normal result, not a failure: both stay empty and showContent shows
// the no-team line.
QCoro::Task<QorScreen::Keep> StrategicAdvisorScreen::fetch(LoadOptions) {
  const std::optional<TeamSummary> summary = co_await LeagueCache::instance().myTeamSummary();
  std::optional<QString> id;
  std::optional<QString> name;
  if (summary) {
    id = summary->id;
    name = summary->name;
  }
  co_return [self = this, id, name] {
    self->teamId_ = id;
    self->teamName_ = name;
  };
}

QWidget* StrategicAdvisorScreen::failureView(const std::exception_ptr& error, bool, std::function<void()> retry) {
  using namespace ui;
  auto* line = qorFlowLabel(loadErrorText(error, QStringLiteral("Couldn't load your team. Tap Retry to try again.")),
                            QorType::bodyStyle(QorColors::textPrimary()), QStringLiteral("advisor-load-error"));
  line->setAlignment(Qt::AlignHCenter);
  auto* again = new QPushButton(QStringLiteral("Retry"));
  again->setObjectName(QStringLiteral("advisor-retry"));
  again->setMinimumSize(QorSize::tapTarget * 2, QorSize::tapTarget);
  qorSetButtonKind(again, QorButtonKind::outlined);
  connect(again, &QPushButton::clicked, this, [retry] { retry(); });
  auto* column = Column{padding(QorSpace::s24), gap(QorSpace::s12), Stretch{},
                        align(new QorIconGlyph(kError, 36, QorColors::error()), Qt::AlignHCenter), line,
                        align(again, Qt::AlignHCenter), Stretch{}}
                     .widget();
  return new QorPage(column, 600);
}

// Before the composer is built, or without a team, there is no field and the kept draft answers
// instead.
QString StrategicAdvisorScreen::inputText() const {
  return input_ ? input_->toPlainText() : draft_;
}

void StrategicAdvisorScreen::showContent() {
  using namespace ui;
  // Rebuilt from the state (a palette change, a reconnect): the reader's
  // place, the typed question and the history stay.
  const int scrolledTo = historyArea_ ? historyArea_->verticalScrollBar()->value() : 0;
  // Must come before input_ is cleared below, since the new field is filled from draft_.
  if (input_) draft_ = input_->toPlainText();
  // A running scroll animation drives the old area, so it is dropped before that area is replaced.
  // The pointers below are cleared by hand because the old widgets may still be alive here; left
  // set, they would lead later code to a page on its way out, above all when the no-team branch
  // returns early.
  scroll_.reset();
  historyArea_ = nullptr;
  historyList_ = nullptr;
  emptyView_ = nullptr;
  input_ = nullptr;
  send_ = nullptr;
  sending_ = nullptr;
  errorLine_ = nullptr;

  if (!teamId_ || !teamName_) {
    auto* none = qorFlowLabel(QStringLiteral("You need a team before the advisor can help."),
                              QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("advisor-no-team"));
    none->setAlignment(Qt::AlignHCenter);
    setContent(new QorPage(Column{padding(0, QorSpace::s24), Stretch{}, none, Stretch{}}.widget()));
    return;
  }

  QLabel* examples = qorPlainLabel(QStringLiteral("Ask a strategic question.\n\nExamples:\n\u2022 Which division should I "
                                                 "aim for?\n\u2022 What's my biggest roster gap?\n\u2022 Should I sell my "
                                                 "sprinter?"),
                                  QorType::bodyStyle(QorColors::textMuted()));
  examples->setAlignment(Qt::AlignHCenter);
  auto* empty =
      Column{gap(QorSpace::s12), Stretch{}, align(new QorIconGlyph(kSparkle, 36, QorColors::textMuted()), Qt::AlignHCenter),
             align(examples, Qt::AlignHCenter), Stretch{}}
          .widget();
  empty->setObjectName(QStringLiteral("advisor-empty"));
  emptyView_ = empty;

  auto* list = new QWidget;
  auto* listLayout = new QVBoxLayout(list);
  listLayout->setContentsMargins(0, QorSpace::s16, 0, QorSpace::s16);
  listLayout->setSpacing(QorSpace::s16);
  for (const Entry& e : std::as_const(history_)) listLayout->addWidget(entryCard(e));
  // The stretch keeps a short history at the top and has to stay the last item: askTask inserts
  // new cards just before it.
  listLayout->addStretch(1);
  historyList_ = listLayout;
  auto* area = new QorKeptScrollArea;
  area->setObjectName(QStringLiteral("advisor-history"));
  area->replaceContent(list);
  // Puts the reader back where they were; at 0 the fresh area is already at the top.
  if (scrolledTo > 0) area->holdAt(scrolledTo);
  historyArea_ = area;
  // Exactly one of the two is visible; askTask makes the same switch when the first answer
  // arrives.
  empty->setVisible(history_.isEmpty());
  area->setVisible(!history_.isEmpty());

  auto* body = Column{grow(empty), grow(area), composer()}.widget();
  setContent(new QorPage(body, QorPage::kDefaultMaxWidth));
  // The new composer knows nothing of a question under way or a failed one, so the state is
  // applied again: a rebuild while asking still shows the spinner and a disabled field.
  applyAskState();
}

QWidget* StrategicAdvisorScreen::composer() {
  using namespace ui;
  QPointer<StrategicAdvisorScreen> self(this);
  input_ = new AdvisorInput([self] {
    if (self) self->ask();
  });
  // Filled before the handler below is connected, so restoring the draft doesn't write it back.
  // The cursor goes to the end so that typing carries on where it stopped.
  input_->setPlainText(draft_);
  input_->moveCursor(QTextCursor::End);
  // Keeps draft_ equal to the field at each edit.
  connect(input_, &QPlainTextEdit::textChanged, this, [this] {
    if (input_) draft_ = input_->toPlainText();
  });
  send_ = new QPushButton(QStringLiteral("Ask"));
  send_->setObjectName(QStringLiteral("advisor-send"));
  send_->setMinimumSize(88, QorSize::tapTarget);
  qorSetButtonKind(send_, QorButtonKind::filled);
  setMaterialButtonIcon(send_, kSend, 18, QorColors::onPrimary());
  connect(send_, &QPushButton::clicked, this, [this] { ask(); });
  auto* spinner = new QorSpinner(20, std::nullopt, true);
  spinner->setObjectName(QStringLiteral("advisor-asking"));
  // As wide as the button's minimum and as high, so swapping the two doesn't make the field beside
  // them jump.
  spinner->setFixedSize(88, QorSize::tapTarget);
  sending_ = spinner;
  auto* error = qorFlowLabel(QString(), QorType::bodyStyle(QorColors::error()), QStringLiteral("advisor-ask-error"));
  errorLine_ = error;
  auto* ground = new ComposerGround;
  Column{padding(QorSpace::s12), gap(QorSpace::s8), error,
         Row{gap(QorSpace::s8), grow(input_.data()), align(send_.data(), Qt::AlignBottom), align(spinner, Qt::AlignBottom)}}
      .into(ground);
  return ground;
}

void StrategicAdvisorScreen::applyAskState() {
  // The composer creates the field, the button, the spinner and the error line together, so this
  // one check stands for all of them; it fails on the no-team page.
  if (!input_) return;
  input_->setEnabled(!asking_);
  send_->setVisible(!asking_);
  sending_->setVisible(asking_);
  if (auto* line = qobject_cast<QLabel*>(errorLine_.data())) {
    if (askError_) line->setText(loadErrorText(askError_, QStringLiteral("Couldn't get an answer. Try again in a moment.")));
    line->setVisible(askError_ != nullptr);
  }
}

// The button and the Return key both end here. asking_ is set before the task starts, so a second
// press while waiting does nothing, and the team check also guards the two dereferences below. A
// new question clears the error of the last one.
void StrategicAdvisorScreen::ask() {
  const QString question = inputText().trimmed();
  if (question.isEmpty() || !teamId_ || !teamName_ || asking_) return;
  asking_ = true;
  askError_ = nullptr;
  applyAskState();
  startDetached(askTask(QPointer<StrategicAdvisorScreen>(this), question, *teamId_, *teamName_));
}

// Static and given copies of everything it needs, because the screen may be closed during the
// wait; only the QPointer leads back to it.
QCoro::Task<> StrategicAdvisorScreen::askTask(QPointer<StrategicAdvisorScreen> self, QString question, QString teamId,
                                              QString teamName) {
  // settle hands an exception back as outcome.failure, so the lines below run either way and
  // asking_ can't stay stuck at true.
  Settled<AiRecommendReply> outcome =
      co_await settle(aiRecommendServiceProvider().strategicFor(question, std::move(teamId), std::move(teamName)));
  // Has to be the first step after the wait: from here on members are touched. askSettled isn't
  // emitted in this case.
  if (!self) co_return;
  self->asking_ = false;
  if (outcome.failure) {
    // The question stays in the field to be sent again.
    self->askError_ = outcome.failure;
    self->applyAskState();
    Q_EMIT self->askSettled();
    co_return;
  }
  const Entry entry{question, outcome.value->text, outcome.value->tokens()};
  self->history_.append(entry);
  // Cleared apart from the field, which may not exist at this moment; otherwise the next rebuild
  // would bring the answered question back.
  self->draft_.clear();
  if (self->input_) self->input_->clear();
  if (self->historyList_) {
    // Inserts before the closing stretch: with two cards and the stretch, count() is 3 and the new
    // card goes in at 2. The history entry was appended above, so a later rebuild gives the same
    // order.
    self->historyList_->insertWidget(self->historyList_->count() - 1, self->entryCard(entry));
    self->emptyView_->hide();
    self->historyArea_->show();
  }
  self->applyAskState();
  // Only after applyAskState, because a disabled field can't take the focus.
  if (self->input_) self->input_->setFocus();
  self->scrollToEnd();
  Q_EMIT self->askSettled();
}

// Built from the entry alone, so a card added by askTask and one remade by showContent look the
// same.
QWidget* StrategicAdvisorScreen::entryCard(const Entry& entry) const {
  using namespace ui;
  auto* question = new QorTintedBox(
      qorFlowLabel(entry.question, QorType::bodyStyle(QorColors::textPrimary()), QStringLiteral("advisor-question")),
      {.fill = QorTintedBox::tint(&QorColors::accent, 0.10), .border = QorTintedBox::tint(&QorColors::accent, 0.40)});
  auto* answer = new QorTintedBox(Column{gap(QorSpace::s8), aiAnswerLabel(entry.answer, QStringLiteral("advisor-answer")),
                                         aiTokenCaption(entry.tokens, QStringLiteral("advisor-caption"))}
                                      .widget(),
                                  {.fill = &QorColors::surface, .border = &QorColors::borderSubtle});
  auto* card = Column{gap(QorSpace::s8), question, answer}.widget();
  card->setObjectName(QStringLiteral("advisor-entry"));
  return card;
}

void StrategicAdvisorScreen::scrollToEnd() {
  // After the next turn of the event loop, once the new card is laid out.
  QPointer<StrategicAdvisorScreen> self(this);
  QMetaObject::invokeMethod(
      this,
      [self] {
        // Checked again because the call was queued: the screen may have closed or been rebuilt in
        // between.
        if (!self || !self->historyArea_) return;
        QScrollBar* bar = self->historyArea_->verticalScrollBar();
        if (qorReduceMotion(self)) {
          bar->setValue(bar->maximum());
          return;
        }
        self->scrollFrom_ = bar->value();
        // Assigning a new animation destroys the one still running, so two never pull at the same
        // scroll bar.
        self->scroll_ = std::make_unique<Animation>(self.data(), [self] {
          if (!self || !self->historyArea_ || !self->scroll_) return;
          QScrollBar* b = self->historyArea_->verticalScrollBar();
          const double t = self->scroll_->progress();
          // Moves from the starting value towards the bottom: from 100 with a maximum of 500, half
          // the progress gives 300. The maximum is read at each step, so the scroll still ends at
          // the bottom if the content grows on the way.
          b->setValue(self->scrollFrom_ + int(std::lround((b->maximum() - self->scrollFrom_) * t)));
        });
        self->scroll_->start(std::chrono::milliseconds(250), CubicBezier::easeOut());
      },
      Qt::QueuedConnection);
}

void StrategicAdvisorScreen::leave() {
  // Where no router is found for this widget, the Back button does nothing.
  if (routing::Router* router = routing::Router::of(this)) router->popOr(QStringLiteral("/my-team"));
}

}  // namespace qor
