/*
 * Shows and edits the basics of one season, whether it is new or already stored. The controls
 * write into the working copy s_, and refresh() draws that copy together with the busy and message
 * state; the name is the exception, staying in its line edit until a save reads it. Picking a date
 * and saving are coroutines that hold the widget by QPointer, since it can be destroyed while they
 * wait. busy_ is set for the length of a save and locks the form.
 */
#include "app/features/season_admin/views/basics_step.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_date_picker.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/season_admin/views/readiness_panel.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kCalendarIcon = 0xe878;  // event
constexpr char16_t kSaveIcon = 0xe161;

QorStateText* text(const QString& value, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  return qorParagraph(value, font, std::move(color), key);
}

QWidget* labelled(const QString& label, QWidget* field) {
  using namespace ui;
  auto* box = new QWidget;
  Column{gap(QorSpace::s4), text(label, QorType::font(12, 600), &QorColors::textSecondary), field}.into(box);
  return box;
}

// The calendar day on this machine's local time, not in the league time zone chosen in the form.
QDate today() {
  return clock().nowDateTime().toLocalTime().date();
}

}  // namespace

// A current zone outside the fixed list is appended, so that the combo box has an entry to select
// for it: "Europe/Paris" becomes the ninth entry, while "UTC" or an empty string leaves the eight
// as they are.
QStringList basicsTimeZones(const QString& current) {
  QStringList zones{QStringLiteral("Europe/Copenhagen"), QStringLiteral("Europe/London"),
                    QStringLiteral("Europe/Amsterdam"),  QStringLiteral("Europe/Berlin"),
                    QStringLiteral("America/New_York"),  QStringLiteral("America/Los_Angeles"),
                    QStringLiteral("Australia/Sydney"),  QStringLiteral("UTC")};
  if (!current.isEmpty() && !zones.contains(current)) zones << current;
  return zones;
}

// The locale is fixed to English, so day and month names match the English labels whatever the
// system language is.
QString BasicsStep::fmt(const QDate& date) {
  return QLocale(QLocale::English).toString(date, QStringLiteral("ddd d MMM yyyy"));
}

BasicsStep::BasicsStep(SeasonBasics season, QList<SeasonBasics> otherSeasons, OnSave onSave,
                       std::optional<QString> clockProblem, std::function<bool()> createAllowed, QWidget* parent)
    : QWidget(parent),
      s_(std::move(season)),
      others_(std::move(otherSeasons)),
      onSave_(std::move(onSave)),
      createAllowed_(std::move(createAllowed)),
      pick_(&pickQorDate) {
  using namespace ui;
  setObjectName(QStringLiteral("basics-step"));
  // Sets the initial copy source by hand, because the copy box gets its first selection before its
  // handler is connected.
  for (const SeasonBasics& other : others_)
    if (other.id) {
      copyFrom_ = other.id;
      break;
    }

  name_ = new QLineEdit(s_.name);
  name_->setObjectName(QStringLiteral("basics-name"));
  name_->setPlaceholderText(QStringLiteral("Season 3"));
  name_->setAccessibleName(QStringLiteral("Season name"));

  // The click handlers start detached coroutines that can outlast this widget, so they are given a
  // guarded pointer instead of `this`.
  QPointer<BasicsStep> self(this);
  start_ = qorButton(QString(), QStringLiteral("basics-start"), QorButtonKind::outlined);
  end_ = qorButton(QString(), QStringLiteral("basics-end"), QorButtonKind::outlined);
  connect(start_, &QPushButton::clicked, this, [self] { startDetached(pick(self, false)); });
  connect(end_, &QPushButton::clicked, this, [self] { startDetached(pick(self, true)); });

  zone_ = new QComboBox;
  zone_->setObjectName(QStringLiteral("basics-timezone"));
  zone_->setAccessibleName(QStringLiteral("League time zone"));
  zone_->addItems(basicsTimeZones(s_.timezone));
  zone_->setCurrentText(s_.timezone);
  // Connected after the box is filled, so the initial selection does not write to s_. An empty
  // text, as an emptied box reports, is ignored and keeps the zone.
  connect(zone_, &QComboBox::currentTextChanged, this, [this](const QString& zone) {
    if (!zone.isEmpty()) s_.timezone = zone;
  });

  lineup_ = new BuilderStepper(QStringLiteral("Line-up size"), s_.lineupSize, 1, 20, [this](int v) {
    s_.lineupSize = v;
    refresh();
  });
  reserves_ = new BuilderStepper(QStringLiteral("Reserves"), s_.reserves, 0, 10, [this](int v) {
    s_.reserves = v;
    refresh();
  });
  // The deadline runs from 1 to 336 hours, which is 14 days, in steps of one hour.
  deadline_ = new BuilderStepper(
      QStringLiteral("Line-up deadline"), s_.deadlineHours, 1, 336,
      [this](int v) {
        s_.deadlineHours = v;
        refresh();
      },
      1, QStringLiteral(" h"));

  scoring_ = new QCheckBox(QStringLiteral("Line-up scoring"));
  scoring_->setObjectName(QStringLiteral("basics-lineup-scoring"));
  scoring_->setChecked(s_.lineupScoring);
  // No refresh() is needed here, as nothing it draws depends on this setting.
  connect(scoring_, &QCheckBox::toggled, this, [this](bool on) { s_.lineupScoring = on; });
  auto* scoringNote = text(
      QStringLiteral("On: only the starters of a team's locked line-up count for its stage score, and a reserve stands "
                     "in for a starter who did not start. Off: the team's best riders count. Applies from the next "
                     "line-up lock; stages already locked keep their rule."),
      QorType::font(12), &QorColors::textMuted, QStringLiteral("basics-lineup-scoring-note"));

  // The copy row exists only when there are other seasons. The box and its button are created
  // together, so refresh() tests the box alone before touching both.
  QWidget* copyRow = nullptr;
  if (!others_.isEmpty()) {
    copyBox_ = new QComboBox;
    copyBox_->setObjectName(QStringLiteral("basics-copy-from"));
    copyBox_->setAccessibleName(QStringLiteral("Copy settings from"));
    copyBox_->setMaximumWidth(280);
    // A season without an id is stored with an empty string, which the handler below turns back
    // into no source, and that disables Copy.
    for (const SeasonBasics& other : others_) copyBox_->addItem(other.name, other.id.value_or(QString()));
    connect(copyBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
      const QString id = copyBox_->itemData(index).toString();
      copyFrom_ = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
      refresh();
    });
    copyButton_ = qorButton(QStringLiteral("Copy"), QStringLiteral("basics-copy"), QorButtonKind::outlined);
    connect(copyButton_, &QPushButton::clicked, this, [this] { copy(); });
    copyRow = new QWidget;
    Row{gap(QorSpace::s8), align(labelled(QStringLiteral("Copy settings from"), copyBox_), Qt::AlignBottom),
        align(copyButton_, Qt::AlignBottom), Stretch{}}
        .into(copyRow);
  }

  saveButton_ = qorButton(QString(), QStringLiteral("basics-save"), QorButtonKind::filled, QorButtonTone::accent);
  connect(saveButton_, &QPushButton::clicked, this, [self] { startDetached(save(self)); });
  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("basics-progress"));
  // A range of 0 to 0 makes Qt show a busy indicator, since a save reports no measurable progress.
  progress_->setRange(0, 0);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(4);
  messageLine_ = text(QString(), QorType::font(12), &QorColors::success, QStringLiteral("basics-message"));

  QorStateText* clockLine = nullptr;
  if (clockProblem)
    clockLine =
        text(*clockProblem, QorType::font(12, 600), &QorColors::warning, QStringLiteral("basics-clock-problem"));

  Column{gap(QorSpace::s12),
         labelled(QStringLiteral("Season name"), name_),
         Wrap{gap(QorSpace::s8, QorSpace::s8), start_, end_},
         labelled(QStringLiteral("League time zone"), zone_),
         text(QStringLiteral("Every stage time the calendar sets is league time; riders see their own time too."),
              QorType::font(12), &QorColors::textMuted, QStringLiteral("basics-timezone-note")),
         when(clockLine != nullptr, Item(clockLine)),
         Wrap{gap(QorSpace::s24, QorSpace::s8), lineup_, reserves_, deadline_},
         Column{gap(QorSpace::s2), scoring_, scoringNote},
         when(copyRow != nullptr, Item(copyRow)),
         Space{QorSpace::s4},
         Row{saveButton_, Stretch{}},
         progress_,
         messageLine_}
      .into(this);
  for (BuilderStepper* stepper : {lineup_, reserves_, deadline_}) stepper->setMinimumWidth(260);
  // The save icon is drawn in the palette's colour.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { refresh(); });
  // The date and save buttons were created without text; this first call gives them their labels
  // and sets every enabled state.
  refresh();
}

BasicsStep::~BasicsStep() = default;

// Pushes the state into the widgets and has to follow each change to the dates, the steppers'
// values, busy_, copyFrom_ or the message. It does not write the name, the time zone or the
// scoring box, so code that changes those in s_ must update their widgets itself, as copy() does
// for the last two.
void BasicsStep::refresh() {
  const bool idle = !busy_;
  start_->setText(s_.startDate ? QStringLiteral("Starts: ") + fmt(*s_.startDate) : QStringLiteral("Starts"));
  end_->setText(s_.endDate ? QStringLiteral("Ends: ") + fmt(*s_.endDate) : QStringLiteral("Ends"));
  setMaterialButtonIcon(start_, kCalendarIcon, 18, QorColors::accent());
  setMaterialButtonIcon(end_, kCalendarIcon, 18, QorColors::accent());
  lineup_->setValue(s_.lineupSize);
  reserves_->setValue(s_.reserves);
  deadline_->setValue(s_.deadlineHours);
  for (BuilderStepper* stepper : {lineup_, reserves_, deadline_}) stepper->setLocked(!idle);
  for (QWidget* w : std::initializer_list<QWidget*>{name_, start_, end_, zone_, scoring_}) w->setEnabled(idle);
  if (copyBox_) {
    copyBox_->setEnabled(idle);
    copyButton_->setEnabled(idle && copyFrom_.has_value());
  }
  const bool creating = !s_.id;
  saveButton_->setText(creating ? QStringLiteral("Create season") : QStringLiteral("Save basics"));
  // createAllowed_ matters only for a season without an id, and a missing callback counts as
  // permission. It is asked only when refresh() runs, so a changed answer shows at the next
  // refresh.
  saveButton_->setEnabled(idle && (!creating || !createAllowed_ || createAllowed_()));
  setMaterialButtonIcon(saveButton_, kSaveIcon, 18, QorColors::onPrimary());
  progress_->setVisible(busy_);
  messageLine_->setText(message_.value_or(QString()));
  messageLine_->setColor(messageIsError_ ? std::function<QColor()>(&QorColors::error)
                                         : std::function<QColor()>(&QorColors::success));
  messageLine_->setVisible(message_.has_value());
}

// Lets the user choose the end date when `end` is true, otherwise the start date. The choice
// changes only the working copy; a save has to follow to store it.
QCoro::Task<> BasicsStep::pick(QPointer<BasicsStep> self, bool end) {
  if (!self || self->busy_) co_return;
  const QDate now = today();
  const QDate initial = basicsPickerFirstDate(end, self->s_, now);
  // Both bounds are a 1 January: in 2030 they are those of 2028 and 2034, so the upper bound opens
  // its year and does not include the rest of it.
  const QDate first(now.year() - 2, 1, 1);
  const QDate last(now.year() + 4, 1, 1);
  // The picker function is copied into the coroutine frame, so it stays alive if the widget is
  // destroyed while the dialog is open.
  const PickDate pickDate = self->pick_;
  const QString help = end ? QStringLiteral("Season ends") : QStringLiteral("Season starts");
  const std::optional<QDate> chosen = co_await pickDate(self, help, first, last, initial);
  // A picker closed without a choice leaves the date as it was.
  if (!self || !chosen) co_return;
  if (end)
    self->s_.endDate = chosen;
  else
    self->s_.startDate = chosen;
  self->refresh();
}

// Takes the settings of the chosen season into the working copy without saving them. Since
// copyFrom_ holds a value past the guard, a season without an id never matches.
void BasicsStep::copy() {
  if (busy_ || !copyFrom_) return;
  for (const SeasonBasics& other : others_) {
    if (other.id != copyFrom_) continue;
    s_ = s_.copySettingsFrom(other);
    // Signals stay blocked while the box is refilled. Otherwise adding items to the emptied box
    // would select the first one, and the handler would write "Europe/Copenhagen" over the copied
    // zone before it is selected below.
    zone_->blockSignals(true);
    zone_->clear();
    zone_->addItems(basicsTimeZones(s_.timezone));
    zone_->setCurrentText(s_.timezone);
    zone_->blockSignals(false);
    scoring_->setChecked(s_.lineupScoring);
    message_ = QStringLiteral("Settings copied from ") + other.name;
    messageIsError_ = false;
    refresh();
    return;
  }
}

// Checks the form, passes a snapshot of it to onSave_ and reports the result in the message line.
// Problems found by validate() are shown without calling onSave_.
QCoro::Task<> BasicsStep::save(QPointer<BasicsStep> self) {
  if (!self || self->busy_) co_return;
  const QString name = self->name_->text().trimmed();
  // The trimmed name goes into the snapshot only, so s_ keeps its earlier name; the later message
  // uses the same trimmed text.
  const SeasonBasics toSave = self->s_.copyWith({.name = name});
  if (const std::optional<QString> problem = toSave.validate()) {
    self->message_ = problem;
    self->messageIsError_ = true;
    self->refresh();
    co_return;
  }
  // Asked again because the answer may have changed since the button was last drawn. A refusal
  // ends the save without a message.
  if (!toSave.id && self->createAllowed_ && !self->createAllowed_()) co_return;
  // Set before the first suspension, so a second click during the save returns at the guard above.
  self->busy_ = true;
  self->message_.reset();
  self->refresh();
  // A local copy keeps the callback alive even if the widget that owns it is destroyed during the
  // save.
  const OnSave onSave = self->onSave_;
  std::exception_ptr failure;
  try {
    co_await onSave(toSave);
  } catch (...) {
    // The exception is kept so that success and failure share the steps below: check that the
    // widget still exists, then unlock the form. If the widget is gone, the failure is dropped, as
    // there is nowhere to show it.
    failure = std::current_exception();
  }
  if (!self) co_return;
  self->busy_ = false;
  if (failure) {
    self->message_ = friendlyErrorText(failure);
    self->messageIsError_ = true;
  } else {
    // The snapshot's id tells an update from a creation: a new season entered as " Season 3 "
    // reports "Season 3 created".
    self->message_ = toSave.id ? QStringLiteral("Saved") : name + QStringLiteral(" created");
    self->messageIsError_ = false;
  }
  self->refresh();
}

}  // namespace qor
