/*
 * Builds the briefing's modal sheets and returns what the user chose: the checklist, the start of
 * presenting, a quick poll and the debrief mail. Each show function gives showQorSheet a builder
 * that creates the sheet for its modal, then awaits the result. The sheet keeps the edits in its
 * own members and fields and hands its answer to the modal's close() as a QVariant, whose type has
 * to match the one showQorSheet is asked for. For the poll and the mail, a static answerOf decides
 * apart from the widgets whether the input is enough, and the sheet stays open when it is not.
 */
#include "app/features/briefing_room/live/briefing_sheets.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/graphemes.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_switch.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/layout/layout_builder.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

QLabel* heading(const QString& text) { return qorPlainLabel(text, QorType::headingStyle(QorColors::textPrimary())); }

QLabel* lead(const QString& text) {
  QLabel* label = qorFlowLabel(text, QorType::bodyStyle(QorColors::textSecondary()));
  return label;
}

QPushButton* filled(const QString& text, const QString& key) {
  QPushButton* b = qorButton(text, key, QorButtonKind::filled);
  b->setMinimumSize(44, 44);
  return b;
}

QFrame* divider() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  return line;
}

}  // namespace

const QList<ChecklistItem>& briefingChecklistItems() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // The keys are what the ticks are stored under: after a key is renamed, a tick saved under the
  // old one is no longer found and the item starts unticked.
  static const QList<ChecklistItem> items{
      {"bottles", "Bottles ready"}, {"powerups", "Power-ups planned"}, {"radio", "Radio test done"}};
  return items;
}

const QList<PollPreset>& briefingPollPresets() {
  // PollSheet sends a preset as it stands, without passing it through answerOf. Each entry
  // therefore has to meet those rules itself: a question and two to four options that are not
  // blank.
  static const QList<PollPreset> presets{
      {QStringLiteral("Is the plan clear?"), {QStringLiteral("Yes"), QStringLiteral("Not yet")}},
      {QStringLiteral("How are the legs today?"), {QStringLiteral("Great"), QStringLiteral("OK"), QStringLiteral("Heavy")}},
      {QStringLiteral("Bottles and power-ups ready?"), {QStringLiteral("Ready"), QStringLiteral("Two minutes")}},
      {QStringLiteral("Go early or wait for the climb?"), {QStringLiteral("Early"), QStringLiteral("Wait")}}};
  return presets;
}

// ---------------------------------------------------------------- checklist

ChecklistSheet::ChecklistSheet(QorModal& modal, const QMap<QString, bool>& checklist, bool ready)
    : modal_(&modal), ready_(ready) {
  using namespace ui;
  setObjectName(QStringLiteral("briefing-checklist"));
  std::vector<Item> rows;
  for (const ChecklistItem& item : briefingChecklistItems()) {
    const QString key = QString::fromLatin1(item.key);
    // A key missing from the given map counts as unticked. Only the items of the current list are
    // copied, so other keys in the map do not reach the answer.
    ticks_[key] = checklist.value(key, false);
    auto* box = new QCheckBox(QString::fromLatin1(item.title));
    box->setObjectName(QStringLiteral("check-") + key);
    box->setMinimumHeight(44);
    // Set before the connect below, so the initial state does not run the handler.
    box->setChecked(ticks_[key]);
    QorType::bodyStyle(QorColors::textPrimary()).applyTo(box);
    // Keeps ticks_ in step with the boxes, so close() need not read the widgets.
    connect(box, &QCheckBox::toggled, this, [this, key](bool on) { ticks_[key] = on; });
    rows.emplace_back(box);
  }
  QPushButton* readyButton = filled(QStringLiteral("I'm ready"), QStringLiteral("check-ready"));
  QPushButton* save = qorButton(QStringLiteral("Save the checklist"), QStringLiteral("check-save"), QorButtonKind::text);
  save->setMinimumSize(44, 44);
  // Ready does not depend on the ticks: this button answers true even with boxes left open.
  connect(readyButton, &QPushButton::clicked, this, [this] { close(true); });
  // Saving passes on the state the sheet was opened with, so a rider who was already ready stays
  // ready.
  connect(save, &QPushButton::clicked, this, [this] { close(ready_); });
  Column{padding(QorSpace::s24), gap(QorSpace::s12), heading(QStringLiteral("Before the race")),
         Column{gap(QorSpace::s4), std::move(rows)}, Row{gap(QorSpace::s8), save, Stretch{}, readyButton}}
      .into(this);
}

void ChecklistSheet::close(bool ready) {
  if (modal_) modal_->close(QVariant::fromValue(ChecklistAnswer{ticks_, ready}));
}

// ---------------------------------------------------------------- present

QString PresentSheet::remindLabel(int minutes) {
  // 30 gives "In 30 min" and 60 gives "In 1 h". The division drops the rest, so 90 would also read
  // "In 1 h" and the label is exact from 60 up only for whole hours.
  if (minutes <= 59) return QStringLiteral("In ") + QString::number(minutes) + QStringLiteral(" min");
  return QStringLiteral("In ") + QString::number(minutes / 60) + QStringLiteral(" h");
}

PresentSheet::PresentSheet(QorModal& modal, bool discord, QDateTime now)
    : modal_(&modal), discord_(discord), now_(std::move(now)), post_(discord) {
  using namespace ui;
  // Posting starts switched on when the team has Discord. Without it the switch is off and
  // disabled and so are the reminder chips, which leaves an answer with no post and no reminder.
  setObjectName(QStringLiteral("briefing-present"));
  auto* postSwitch = new QorSwitch;
  postSwitch->setObjectName(QStringLiteral("present-post"));
  postSwitch->setChecked(post_);
  postSwitch->setEnabled(discord_);
  const QString postTitle = QStringLiteral("Post \u201cBriefing is live\u201d on Discord");
  postSwitch->setAccessibleName(postTitle);
  connect(postSwitch, &QorSwitch::toggled, this, [this](bool on) { post_ = on; });
  QLabel* postLabel = qorPlainLabel(postTitle, QorType::bodyStyle(QorColors::textPrimary(), 600));
  QLabel* postNote = qorFlowLabel(discord_ ? QStringLiteral("In the team channel, with a link to the bus")
                                           : QStringLiteral("The team is not on the Qorvane Dizuro Discord yet"),
                                  QorType::captionStyle(QorColors::textSecondary()));
  std::vector<Item> chips;
  for (int minutes : kRemindChoices) {
    QPushButton* chip =
        qorButton(remindLabel(minutes), QStringLiteral("present-remind-") + QString::number(minutes),
                  QorButtonKind::outlined);
    // A checkable button flips its own check on a click before the handler runs. sync() then sets
    // it again from remind_, which is the one source for what is chosen.
    chip->setCheckable(true);
    chip->setEnabled(discord_);
    chip->setMinimumHeight(44);
    // Connected to clicked and not to toggled, because the setChecked calls in sync() emit toggled
    // too and would run this handler again.
    connect(chip, &QPushButton::clicked, this, [this, minutes] {
      // Pressing the chosen chip clears the reminder and pressing another replaces it: with 30
      // chosen, 30 gives none and 60 gives 60.
      remind_ = remind_ == minutes ? std::nullopt : std::optional<int>(minutes);
      sync();
    });
    chips_.append({minutes, chip});
    chips.emplace_back(chip);
  }
  QPushButton* start = filled(QStringLiteral("Present now"), QStringLiteral("present-start"));
  connect(start, &QPushButton::clicked, this, [this] {
    if (!modal_) return;
    PresentAnswer answer{post_, std::nullopt};
    // Counted from the time given to the constructor, not from the press: a sheet built with 18:00
    // and a choice of 30 answers 18:30, even if the button is pressed at 18:04. The widening keeps
    // the product in 64 bits, as addSecs takes it.
    if (remind_) answer.remindAt = now_.addSecs(qint64(*remind_) * 60);
    modal_->close(QVariant::fromValue(answer));
  });
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         heading(QStringLiteral("Present the briefing")),
         lead(QStringLiteral("Riders follow your board, slides and pen live on their phones. Talk to them on Team Radio.")),
         Row{gap(QorSpace::s12), grow(Column{gap(QorSpace::s2), postLabel, postNote}), postSwitch},
         qorPlainLabel(QStringLiteral("Or remind the team for a later briefing"),
                       QorType::captionStyle(QorColors::textSecondary(), 600)),
         Wrap{gap(QorSpace::s8), std::move(chips)},
         Row{Stretch{}, start}}
      .into(this);
  sync();
}

void PresentSheet::sync() {
  for (const auto& [minutes, chip] : std::as_const(chips_)) {
    // An empty remind_ equals no number of minutes, so all chips go back to outlined.
    const bool on = remind_ == minutes;
    chip->setChecked(on);
    qorSetButtonKind(chip, on ? QorButtonKind::filled : QorButtonKind::outlined);
  }
}

// ---------------------------------------------------------------- poll

std::optional<PollAnswer> PollSheet::answerOf(const QString& question, const QStringList& options) {
  PollAnswer answer;
  answer.question = question.trimmed();
  // Blank options are dropped before the count below, so "Yes", "", "No", "" passes with two. The
  // gaps close up, and an option's index then follows the kept texts and not the field it was
  // typed in.
  for (const QString& o : options)
    if (!o.trimmed().isEmpty()) answer.options << o.trimmed();
  if (answer.question.isEmpty() || answer.options.size() < 2) return std::nullopt;
  // Anything after the fourth option is cut without a refusal.
  answer.options = answer.options.mid(0, 4);
  return answer;
}

PollSheet::PollSheet(QorModal& modal) : modal_(&modal) {
  using namespace ui;
  setObjectName(QStringLiteral("briefing-poll"));
  std::vector<Item> presets;
  const QList<PollPreset>& all = briefingPollPresets();
  for (qsizetype i = 0; i < all.size(); ++i) {
    const PollPreset& preset = all[i];
    auto* content = new QWidget;
    QLabel* title = qorPlainLabel(preset.question, QorType::bodyStyle(QorColors::textPrimary(), 600));
    QLabel* subtitle =
        qorPlainLabel(preset.options.join(QStringLiteral(" \u00b7 ")), QorType::captionStyle(QorColors::textSecondary()));
    Row{padding(QorSpace::s8, QorSpace::s4, QorSpace::s8, QorSpace::s4), gap(QorSpace::s8),
        grow(Column{gap(QorSpace::s2), title, subtitle})}
        .into(content);
    // The preset is copied into the handler. A tap answers at once with it, whatever has been
    // typed in the fields below.
    auto* row = new TapTarget(content, [this, preset] {
      if (modal_) modal_->close(QVariant::fromValue(PollAnswer{preset.question, preset.options}));
    });
    row->setFillsChild(true);
    row->setObjectName(QStringLiteral("poll-preset-") + QString::number(i));
    row->setMinimumHeight(44);
    row->setAccessibleName(preset.question);
    presets.emplace_back(row);
  }
  question_ = new QLineEdit;
  question_->setObjectName(QStringLiteral("poll-question"));
  question_->setPlaceholderText(QStringLiteral("Your question"));
  question_->setAccessibleName(QStringLiteral("Your question"));
  // The field stops typed and pasted text at the limit. answerOf does not check lengths, so the
  // limits on question and options are kept here and at the option fields.
  question_->setMaxLength(kQuestionMax);
  std::vector<Item> fields;
  // With Yes and No filled in, a question is all that is missing for a valid poll.
  const QStringList prefill{QStringLiteral("Yes"), QStringLiteral("No"), QString(), QString()};
  for (int i = 0; i < 4; ++i) {
    auto* field = new QLineEdit(prefill[i]);
    field->setObjectName(QStringLiteral("poll-option-") + QString::number(i));
    // Indexes count from 0 and labels from 1, so field 2 reads "Answer 3 (optional)". The first
    // two carry no such note because answerOf asks for at least two options.
    const QString label = QStringLiteral("Answer ") + QString::number(i + 1) + (i >= 2 ? QStringLiteral(" (optional)") : QString());
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setMaxLength(kOptionMax);
    field->setFixedWidth(150);
    // send() reads the texts in the order they are appended here, which becomes the order of the
    // options.
    options_.append(field);
    fields.emplace_back(field);
  }
  QPushButton* ask = filled(QStringLiteral("Ask the bus"), QStringLiteral("poll-send"));
  connect(ask, &QPushButton::clicked, this, [this] { send(); });
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         heading(QStringLiteral("Quick poll")),
         lead(QStringLiteral("Riders answer with one tap; you see the answers come in. Nothing is stored.")),
         Column{gap(QorSpace::s4), std::move(presets)},
         divider(),
         question_,
         Wrap{gap(QorSpace::s8), std::move(fields)},
         Row{Stretch{}, ask}}
      .into(this);
}

void PollSheet::send() {
  QStringList texts;
  for (QLineEdit* field : std::as_const(options_)) texts << field->text();
  const std::optional<PollAnswer> answer = answerOf(question_->text(), texts);
  // With no question or fewer than two options nothing happens, and the typed text stays for the
  // user to complete.
  if (answer && modal_) modal_->close(QVariant::fromValue(*answer));
}

// ---------------------------------------------------------------- debrief mail

std::optional<QString> DebriefMailSheet::answerOf(const QString& text) {
  const QString trimmed = text.trimmed();
  // Measured after trimming, so spaces and line breaks around the text do not help to reach the
  // minimum. The trimmed text is also what gets sent.
  if (trimmed.size() < kMinLength) return std::nullopt;
  return trimmed;
}

DebriefMailSheet::DebriefMailSheet(QorModal& modal, const QString& text) : modal_(&modal) {
  using namespace ui;
  setObjectName(QStringLiteral("briefing-debrief-mail"));
  field_ = new QPlainTextEdit;
  field_->setObjectName(QStringLiteral("debrief-mail-text"));
  field_->setAccessibleName(QStringLiteral("Debrief mail"));
  // The text is shortened before the handler below is connected, so a long draft already fits when
  // the sheet opens.
  field_->setPlainText(graphemesWithin(text, kMaxLength));
  const int line = field_->fontMetrics().lineSpacing();
  // Between 8 and 16 lines high plus 16 px: a line spacing of 18 gives 160 to 304 px.
  field_->setMinimumHeight(line * 8 + 16);
  field_->setMaximumHeight(line * 16 + 16);
  // The mail's field holds at most 1000 characters, however it is filled.
  connect(field_, &QPlainTextEdit::textChanged, this, [this] {
    const QString now = field_->toPlainText();
    // Ends the second run as well: setPlainText below emits textChanged again, and this handler is
    // re-entered with the shortened text. The result of graphemesWithin must therefore fit
    // kMaxLength, or the calls would not stop.
    if (now.size() <= kMaxLength) return;
    QTextCursor cursor = field_->textCursor();
    // Remembered because setPlainText puts the cursor back at the start and would interrupt
    // someone typing. It also clears the undo history.
    const int at = cursor.position();
    const QString kept = graphemesWithin(now, kMaxLength);
    field_->setPlainText(kept);
    cursor = field_->textCursor();
    // The old position may lie past the new end: after a paste that leaves the cursor at 1040, a
    // text cut to 1000 puts it at 1000.
    cursor.setPosition(std::min<int>(at, int(kept.size())));
    field_->setTextCursor(cursor);
  });
  QPushButton* sendButton = filled(QStringLiteral("Send to the team"), QStringLiteral("debrief-mail-send"));
  setMaterialButtonIcon(sendButton, 0xe158 /* mail */, 18, QorColors::onPrimary());
  connect(sendButton, &QPushButton::clicked, this, [this] { send(); });
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         heading(QStringLiteral("Send the debrief")),
         lead(QStringLiteral("Every rider of the team gets it as a mail. Change anything you like first.")),
         field_,
         Row{Stretch{}, sendButton}}
      .into(this);
}

void DebriefMailSheet::send() {
  const std::optional<QString> answer = answerOf(field_->toPlainText());
  // Wrapped as a plain QString, the type showDebriefMailSheet asks for.
  if (answer && modal_) modal_->close(QVariant(*answer));
}

QCoro::Task<std::optional<QString>> showDebriefMailSheet(QWidget* context, QString text) {
  // The text is taken by value and copied into the builder, because a coroutine can be suspended
  // after its caller's own variables are gone. The other show functions do the same with their
  // arguments, apart from the context pointer.
  QorModal::Builder builder = [text](QorModal& modal) -> QWidget* { return new DebriefMailSheet(modal, text); };
  co_return co_await showQorSheet<QString>(context, std::move(builder));
}

QCoro::Task<std::optional<ChecklistAnswer>> showChecklistSheet(QWidget* context, QMap<QString, bool> checklist,
                                                               bool ready) {
  QorModal::Builder builder = [checklist, ready](QorModal& modal) -> QWidget* {
    return new ChecklistSheet(modal, checklist, ready);
  };
  co_return co_await showQorSheet<ChecklistAnswer>(context, std::move(builder));
}

QCoro::Task<std::optional<PresentAnswer>> showPresentSheet(QWidget* context, bool discord, QDateTime now) {
  QorModal::Builder builder = [discord, now](QorModal& modal) -> QWidget* { return new PresentSheet(modal, discord, now); };
  co_return co_await showQorSheet<PresentAnswer>(context, std::move(builder));
}

QCoro::Task<std::optional<PollAnswer>> showPollSheet(QWidget* context) {
  QorModal::Builder builder = [](QorModal& modal) -> QWidget* { return new PollSheet(modal); };
  co_return co_await showQorSheet<PollAnswer>(context, std::move(builder));
}

}  // namespace qor
