/*
 * Builds the sheet for creating or editing a team event and carries out its save and delete. The
 * kind, times and link live in values_, while title, location and description stay in their input
 * widgets until save() combines both into a draft. Clicks on the date, time, link, save and delete
 * buttons start detached coroutines that hold only a QPointer to the form, so each checks it again
 * after waiting before touching the form. refresh() then copies values_, error_ and busy_ to the
 * widgets. A successful write closes the modal with true, which becomes the result of
 * showEventForm.
 */
#include "app/features/calendar/views/event_form.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/errors/write_outcome.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/league_time.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_date_picker.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/calendar/views/event_form_sheet.h"
#include "app/features/calendar/views/stage_link_picker.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kCalendar = 0xe935;
constexpr char16_t kClock = 0xe8b5;
constexpr char16_t kLink = 0xe157;
constexpr char16_t kClose = 0xe5cd;
// Limits on typed text; pickLink cuts the texts it fills in to the same lengths.
constexpr int kTitleMax = 120;
constexpr int kLocationMax = 200;
constexpr int kDescriptionMax = 2000;

QLineEdit* field(const QString& key, const QString& placeholder, int maxLength) {
  auto* edit = new QLineEdit;
  edit->setObjectName(key);
  edit->setPlaceholderText(placeholder);
  edit->setMaxLength(maxLength);
  edit->setMinimumHeight(QorSize::control);
  return edit;
}

ui::Item labelled(const QString& label, ui::Item control) {
  using namespace ui;
  auto* caption = new QorTextLine(label);
  caption->setTextFont(QorType::font(12, 600));
  caption->setColor(&QorColors::textSecondary);
  // Ignoring the width hint keeps a long caption from dictating the width of the form.
  caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return Column{gap(QorSpace::s4), caption, std::move(control)};
}

}  // namespace

// Starting values are worked out first, then the widgets are made. The date, time and link widgets
// are created with empty text, so the constructor has to end with refresh() to fill them.
EventFormSheet::EventFormSheet(std::optional<QString> teamName, QString timezone, EventFormInputs inputs,
                               QorModal& modal, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), timezone_(std::move(timezone)), modal_(&modal) {
  using namespace ui;
  setObjectName(QStringLiteral("event-form"));
  values_ = initialEventFormValues(inputs_.existing, inputs_.prefilledDate, inputs_.prefilledHour,
                                   inputs_.prefilledEndHour, inputs_.linkStageId, inputs_.linkStageLabel,
                                   clock().nowDateTime());
  // Captured by the slots that start coroutines: the form may be destroyed while a picker or
  // request is still pending, and the pointer then turns null.
  QPointer<EventFormSheet> self(this);

  QFont headingFont = QorType::headingStyle().font;
  headingFont.setWeight(QFont::Bold);
  auto* heading = qorParagraph(editing() ? QStringLiteral("Edit event") : QStringLiteral("New event"), headingFont,
                               &QorColors::textPrimary, QStringLiteral("event-form-heading"));
  QWidget* forTeam = nullptr;
  // Stays null for a missing or empty team name, and the layout below then leaves the line out.
  if (teamName && !teamName->isEmpty())
    forTeam = qorParagraph(QStringLiteral("For ") + *teamName, QorType::font(12), &QorColors::textMuted,
                           QStringLiteral("event-form-team"));

  title_ = field(QStringLiteral("event-form-title"), QString(), kTitleMax);
  location_ = field(QStringLiteral("event-form-location"), QStringLiteral("Zwift world, Discord voice channel, \u2026"),
                    kLocationMax);
  description_ = new QPlainTextEdit;
  description_->setObjectName(QStringLiteral("event-form-description"));
  // Keeps the box between two and six text lines plus 16 px: a line spacing of 18 gives 52 to 124.
  const int line = QFontMetrics(description_->font()).lineSpacing();
  description_->setMinimumHeight(line * 2 + 16);
  description_->setMaximumHeight(line * 6 + 16);
  connect(description_, &QPlainTextEdit::textChanged, this, [this] {
    // At most 2000 characters, a paste cut rather than refused.
    const QString text = description_->toPlainText();
    // setPlainText emits textChanged again, but the second pass finds exactly 2000 characters and
    // stops. It also puts the cursor at the start, hence the move to the end.
    if (text.size() > kDescriptionMax) {
      description_->setPlainText(text.left(kDescriptionMax));
      description_->moveCursor(QTextCursor::End);
    }
  });
  // The slot above is already connected, so a stored description passes through the same length
  // limit.
  if (inputs_.existing) {
    title_->setText(inputs_.existing->title);
    location_->setText(inputs_.existing->location.value_or(QString()));
    description_->setPlainText(inputs_.existing->description.value_or(QString()));
  }

  std::vector<Item> chips;
  for (const QString& kind : teamEventKinds()) {
    QPushButton* chip = qorButton(kindLabel(kind), QStringLiteral("event-form-kind-") + kind, QorButtonKind::outlined);
    chip->setCheckable(true);
    // Clicking a checkable button toggles it on its own, so even the selected chip would go off.
    // Setting all chips from values_.kind undoes that and clears the previous choice.
    connect(chip, &QPushButton::clicked, this, [this, kind] {
      values_.kind = kind;  // the selected chip stays selected
      rebuildKinds();
    });
    kindChips_.append({kind, chip});
    chips.emplace_back(chip);
  }

  dateButton_ = qorButton(QString(), QStringLiteral("event-form-date"), QorButtonKind::outlined,
                          QorButtonTone::accent, kCalendar, 18);
  startButton_ = qorButton(QString(), QStringLiteral("event-form-start"), QorButtonKind::outlined,
                           QorButtonTone::accent, kClock, 18);
  endButton_ = qorButton(QString(), QStringLiteral("event-form-end"), QorButtonKind::outlined,
                         QorButtonTone::accent, kClock, 18);
  connect(dateButton_, &QPushButton::clicked, this, [self] { startDetached(pickDate(self)); });
  connect(startButton_, &QPushButton::clicked, this, [self] { startDetached(pickTime(self, false)); });
  connect(endButton_, &QPushButton::clicked, this, [self] { startDetached(pickTime(self, true)); });
  echo_ = qorParagraph(QString(), QorType::font(12), &QorColors::textMuted, QStringLiteral("event-form-echo"));

  linkRow_ = qorButton(QStringLiteral("Link to a stage or race"), QStringLiteral("event-form-link"),
                       QorButtonKind::text, QorButtonTone::accent, kLink, 18);
  connect(linkRow_, &QPushButton::clicked, this, [self] { startDetached(pickLink(self)); });
  linkChip_ = new QWidget;
  linkChip_->setObjectName(QStringLiteral("event-form-link-chip"));
  auto* chipRow = new QHBoxLayout(linkChip_);
  chipRow->setContentsMargins(0, 0, 0, 0);
  chipRow->setSpacing(6);
  linkChipText_ = new QorTextLine;
  linkChipText_->setObjectName(QStringLiteral("event-form-link-label"));
  linkChipText_->setTextFont(QorType::font(13, 600));
  linkChipText_->setColor(&QorColors::accent);
  linkClear_ = qorButton(QString(), QStringLiteral("event-form-link-clear"), QorButtonKind::text,
                         QorButtonTone::accent, kClose, 16);
  linkClear_->setAccessibleName(QStringLiteral("Remove link"));
  // All three fields go together: refresh() picks between link button and chip by the label alone,
  // while the ids are separate values. Title and location text that came from the link stays.
  connect(linkClear_, &QPushButton::clicked, this, [this] {
    values_.stageId.reset();
    values_.raceId.reset();
    values_.linkLabel.reset();
    refresh();
  });
  chipRow->addWidget(linkChipText_);
  chipRow->addWidget(linkClear_);
  chipRow->addStretch(1);

  errorLine_ = qorParagraph(QString(), QorType::font(13), &QorColors::error, QStringLiteral("event-form-error"));
  saveButton_ = qorButton(editing() ? QStringLiteral("Save changes") : QStringLiteral("Create event"),
                          QStringLiteral("event-form-save"), QorButtonKind::filled);
  saveButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(saveButton_, &QPushButton::clicked, this, [self] { startDetached(save(self)); });
  // Otherwise deleteButton_ stays null, which refresh() and the layout both test for.
  if (editing() && inputs_.existing->canManage) {
    deleteButton_ = qorButton(QStringLiteral("Delete event"), QStringLiteral("event-form-delete"),
                              QorButtonKind::text, QorButtonTone::danger);
    connect(deleteButton_, &QPushButton::clicked, this, [self] { startDetached(remove(self)); });
  }

  Column{padding(20),
         gap(QorSpace::s12),
         heading,
         when(forTeam != nullptr, forTeam),
         labelled(QStringLiteral("Title"), title_),
         Wrap{gap(QorSpace::s8), std::move(chips)},
         Wrap{gap(QorSpace::s8), dateButton_, startButton_, endButton_},
         echo_,
         linkRow_,
         linkChip_,
         labelled(QStringLiteral("Location"), location_),
         labelled(QStringLiteral("Description"), description_),
         errorLine_,
         saveButton_,
         when(deleteButton_ != nullptr, deleteButton_)}
      .into(this);
  rebuildKinds();
  refresh();
}

// setChecked does not emit clicked, so this cannot run the chips' click slots again.
void EventFormSheet::rebuildKinds() {
  for (auto& [kind, chip] : kindChips_) chip->setChecked(kind == values_.kind);
}

// Call this after changing values_, error_ or busy_. It leaves the title, location and description
// inputs alone, so unsaved typing survives.
void EventFormSheet::refresh() {
  saveButton_->setEnabled(!busy_);
  if (deleteButton_) deleteButton_->setEnabled(!busy_);
  dateButton_->setText(eventFormDateText(values_.start.date()));
  startButton_->setText(QStringLiteral("Start ") + eventFormTimeText(values_.start.time()));
  endButton_->setText(values_.end ? QStringLiteral("End ") + eventFormTimeText(values_.end->time())
                                  : QStringLiteral("End (optional)"));
  // No echo text hides the line altogether instead of leaving an empty one.
  const std::optional<QString> echo = leagueTimeEcho(values_.start, timezone_, values_.end);
  echo_->setText(echo.value_or(QString()));
  echo_->setVisible(echo.has_value());
  // The link button and the chip exclude each other: one shows exactly when the other is hidden.
  linkRow_->setVisible(!values_.linkLabel);
  linkChip_->setVisible(values_.linkLabel.has_value());
  linkChipText_->setText(values_.linkLabel.value_or(QString()));
  errorLine_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
  rebuildKinds();
}

QCoro::Task<> EventFormSheet::pickDate(QPointer<EventFormSheet> self) {
  if (!self) co_return;
  // On 10 June the range normally starts on 11 May, but an event of 1 April moves the start back
  // to 1 April. The last day offered is 400 days ahead.
  const QDate today = clock().nowDateTime().toLocalTime().date();
  // An older event's own day stays reachable.
  const QDate first = std::min(today.addDays(-30), self->values_.start.date());
  auto picker = pickQorDate(self, QString(), first, today.addDays(400), self->values_.start.date());
  const std::optional<QDate> day = co_await std::move(picker);
  // No day means the picker was left without a choice, and values_ stays as it was. The form
  // itself may also have gone while the picker was open.
  if (!day || !self) co_return;
  eventFormMoveToDate(self->values_, *day);
  self->refresh();
}

QCoro::Task<> EventFormSheet::pickTime(QPointer<EventFormSheet> self, bool forEnd) {
  if (!self) co_return;
  // Without an end the picker opens one hour after the start: 19:00 suggests 20:00, and 23:30
  // suggests 00:30, as only the time of day is passed on.
  const QTime initial = forEnd ? self->values_.end.value_or(self->values_.start.addSecs(3600)).time()
                               : self->values_.start.time();
  auto picker = pickQorTime(self, forEnd ? QStringLiteral("End") : QStringLiteral("Start"), initial);
  const std::optional<QTime> time = co_await std::move(picker);
  if (!time || !self) co_return;
  eventFormSetTime(self->values_, *time, forEnd);
  self->refresh();
}

QCoro::Task<> EventFormSheet::pickLink(QPointer<EventFormSheet> self) {
  if (!self) co_return;
  auto picker = showStageLinkPicker(self);
  const std::optional<StageCard> card = co_await std::move(picker);
  if (!card || !self) co_return;
  // The current texts are passed in and the fill comes back as optional fields; one left empty
  // keeps what is in the input.
  const EventFormFill fill = eventFormApplyLink(self->values_, *card, self->title_->text(), self->location_->text());
  // Shortens instead of refusing: a filled title of 130 characters keeps its first 120.
  if (fill.title) self->title_->setText(fill.title->left(kTitleMax));
  if (fill.location) self->location_->setText(fill.location->left(kLocationMax));
  self->refresh();
}

// Takes the draft by value and needs no form, so the check can finish after the sheet has been
// closed.
QCoro::Task<bool> EventFormSheet::createLanded(TeamEventDraft draft) {
  // The create may have landed although its answer never came: look for the
  // event in the team calendar around its start.
  auto read = CalendarService::instance().teamCalendar(draft.startsAt.addDays(-1), draft.startsAt.addDays(1));
  const Settled<TeamCalendarPage> page = co_await settle(std::move(read));
  // A failed read proves nothing, so it counts as not landed and the caller goes on to show the
  // original error.
  if (page.failure) co_return false;
  const QString title = draft.title.trimmed();
  // The lost answer would have carried the new id, so title, start and kind stand in for it.
  // Starts are compared as instants: 19:00 at +02:00 equals 17:00 UTC. The draft's title is
  // trimmed first, so spaces around it do not prevent a match.
  for (const CalendarEvent& e : page.value->events)
    if (e.title == title && e.startsAt.toUTC() == draft.startsAt.toUTC() && e.kind == draft.kind) co_return true;
  co_return false;
}

// Validates, sends, and then either closes the modal or shows the error and lets the user try
// again. Returning at once while busy keeps a second click from sending the event twice.
QCoro::Task<> EventFormSheet::save(QPointer<EventFormSheet> self) {
  if (!self || self->busy_) co_return;
  // A snapshot taken before the first wait: edits made while the request runs are not part of it,
  // and the later calendar check compares against what was really sent.
  const TeamEventDraft draft = eventFormDraft(self->values_, self->title_->text(), self->location_->text(),
                                              self->description_->toPlainText());
  // Checked before busy_ is set, so the button stays enabled for another attempt after the input
  // is corrected.
  if (const std::optional<QString> problem = draft.validate()) {
    self->error_ = *problem;
    self->refresh();
    co_return;
  }
  // Save and Delete wait for the answer; the fields stay usable and the sheet can be closed.
  self->busy_ = true;
  // Clears the message of an earlier attempt, so that it does not stand next to a running request.
  self->error_.reset();
  self->refresh();
  const bool editing = self->editing();
  const QString eventId = editing ? self->inputs_.existing->id : QString();
  std::exception_ptr failure;
  if (editing) {
    // settle hands a thrown error back as a value in failure, so both branches end in the same
    // handling below.
    const Settled<void> done = co_await settle(CalendarService::instance().updateEvent(eventId, draft));
    failure = done.failure;
  } else {
    const Settled<QString> done = co_await settle(CalendarService::instance().createEvent(draft));
    failure = done.failure;
    // Only an unknown outcome is worth checking; after a definite refusal the event was not
    // created and the error is shown directly.
    if (failure && writeOutcomeUnknown(failure)) {
      log("EventForm", QStringLiteral("create answer lost; checking the team calendar"));
      // Finding the event turns the lost answer into a success, so the form closes instead of
      // inviting a second create.
      if (co_await createLanded(draft)) failure = nullptr;
    }
  }
  // The form may have been destroyed during the waits above. The write has had its effect by then,
  // and there is nothing left to update.
  if (!self) co_return;
  if (!failure) {
    // Busy stays set: the form is closing.
    if (self->modal_) self->modal_->close(QVariant(true));
    co_return;
  }
  // Reached only on failure: clearing busy_ enables the buttons again, and the fields still hold
  // what was typed.
  self->busy_ = false;
  self->error_ = teamEventErrorText(failure);
  self->refresh();
}

// Asks for confirmation first, then deletes. The busy flag is not yet set while the question is
// open.
QCoro::Task<> EventFormSheet::remove(QPointer<EventFormSheet> self) {
  if (!self || self->busy_ || !self->editing()) co_return;
  ConfirmSheetTexts texts{.sheetKey = QStringLiteral("event-delete-confirm"),
                          .heading = QStringLiteral("Delete this event?"),
                          .headingKey = QStringLiteral("event-delete-heading"),
                          .line = QStringLiteral("Everyone on the team is told it is cancelled."),
                          .lineKey = QStringLiteral("event-delete-line"),
                          .yes = QStringLiteral("Delete event"),
                          .yesKey = QStringLiteral("event-delete-yes"),
                          .keepKey = QStringLiteral("event-delete-no")};
  const bool yes = co_await confirmInSheet(self, std::move(texts));
  // Checks everything again, because the form may have gone or another write may have started
  // while the confirmation was open.
  if (!yes || !self || self->busy_) co_return;
  // Telling the team is not undone by closing the sheet: it stays until the answer.
  WriteInFlight write(self, &self->busy_);
  self->error_.reset();
  self->refresh();
  const Settled<void> done = co_await settle(CalendarService::instance().deleteEvent(self->inputs_.existing->id));
  if (!done.failure) {
    // The local write object is told of the success even if the form has gone; only closing the
    // modal needs the form.
    write.succeeded();
    if (self && self->modal_) self->modal_->close(QVariant(true));
    co_return;
  }
  if (!self) co_return;
  // Ends the write before refresh(), so that the buttons come back together with the error text.
  write.end();
  self->error_ = teamEventErrorText(done.failure);
  self->refresh();
}

// Parameters are taken by value, so they live in the coroutine and stay valid while the sheet is
// open.
QCoro::Task<std::optional<bool>> showEventForm(QWidget* context, std::optional<QString> teamName, QString timezone,
                                               EventFormInputs inputs) {
  const QString zone = timezone.isEmpty() ? QStringLiteral("Europe/Copenhagen") : timezone;
  // The builder keeps its own copies of the inputs. The form gets the modal by reference but
  // stores it as a QPointer, so closing goes through a null check.
  auto sheet = showQorSheet<bool>(context, [teamName, zone, inputs](QorModal& modal) -> QWidget* {
    return new EventFormSheet(teamName, zone, inputs, modal);
  });
  co_return co_await std::move(sheet);
}

}  // namespace qor
