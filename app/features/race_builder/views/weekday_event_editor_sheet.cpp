/*
 * Builds the form for a weekday event, keeps it in step with the route catalogue and sends it off
 * as a draft. The constructor fills the inputs from the event's first race, or with defaults, and
 * connects the signals. Choosing a world rebuilds the route picker, and choosing a route writes
 * its values into the ordinary text fields, which stay editable. Saving reads those fields through
 * draft(), validates the result and awaits the save action. The picking and saving coroutines hold
 * the sheet by QPointer, since it may be destroyed while they wait, and both turn back while
 * saving_ is set.
 */
#include "app/features/race_builder/views/weekday_event_editor_sheet.h"

#include "app/core/calendar/zwift_route_catalogue.h"
#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_date_picker.h"
#include "app/core/widgets/qor_drop_down.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/race_builder/models/race_builder_models.h"
#include "app/features/race_builder/views/weekday_races_tab.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Stands for "no catalogue world". It is the picker's first entry as well as the value
// worldChoice_ is compared with, so the two must stay the same text.
const QString kCustom = QStringLiteral("Custom");
// The order here is the order of the chips and of the categories in a draft.
const QStringList kLetters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                              QStringLiteral("E")};

// Collected from the catalogue on first use and kept for the life of the program. Each world
// appears once, however many routes it has.
const QStringList& routeWorlds() {
  static const QStringList worlds = [] {
    QStringList out;
    for (const ZwiftRoute& route : zwiftRouteCatalogue())
      if (!out.contains(route.world)) out.append(route.world);
    std::sort(out.begin(), out.end());
    return out;
  }();
  return worlds;
}

// Keeps catalogue order; the route picker relies on an entry's index matching its place in this
// list.
QList<ZwiftRoute> routesOf(const QString& world) {
  QList<ZwiftRoute> out;
  for (const ZwiftRoute& route : zwiftRouteCatalogue())
    if (route.world == world) out.append(route);
  return out;
}

// None becomes an empty field while a stored 0 shows as "0", so the two remain distinct on screen.
QString integerText(const std::optional<qint64>& value) {
  return value ? QString::number(*value) : QString();
}

// The trimmed text as a whole number; none when blank or not one.
std::optional<qint64> wholeNumber(const QString& text) {
  // The flag is what separates a real 0 from a failed parse, because toLongLong returns 0 for
  // both. " 42 " gives 42; "4.5" and "" give none.
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Blank or whitespace-only input counts as not given, so a draft carries none instead of an empty
// string.
std::optional<QString> trimmedOrNone(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

QorStateText* paragraph(const QString& text, const QFont& font, std::function<QColor()> colour,
                        const QString& key = {}) {
  return qorParagraph(text, font, std::move(colour), key);
}

// With numbers set, the field only hints at a numeric keyboard. It does not reject other text, so
// readers of the field must still parse it and handle failure.
QLineEdit* lineField(const QString& key, const QString& text, bool numbers = false) {
  auto* edit = new QLineEdit;
  edit->setObjectName(key);
  edit->setText(text);
  edit->setMinimumHeight(QorSize::control);
  if (numbers) edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  return edit;
}

QComboBox* dropDown(const QString& key) {
  return qorDropDown(key, 12);
}

// A caption over its control, as every field of the sheet is labelled.
ui::Item labelled(const QString& label, ui::Item control) {
  using namespace ui;
  auto* caption = new QorTextLine(label);
  caption->setTextFont(QorType::font(12, 600));
  caption->setColor(&QorColors::textSecondary);
  caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return Column{gap(QorSpace::s4), caption, std::move(control)};
}

QString routeLabel(const ZwiftRoute& route) {
  return route.name + QStringLiteral(" \u00b7 ") + QString::number(route.distanceKm) + QStringLiteral(" km \u00b7 ") +
         QString::number(route.elevationM) + QStringLiteral(" m");
}

}  // namespace

// Initial values are set on each control before its change signal is connected, so filling in the
// form does not run the handlers and overwrite stored values.
WeekdayEventEditorSheet::WeekdayEventEditorSheet(std::optional<WeekdayEvent> event, SaveAction saveAction,
                                                 QWidget* parent)
    : QWidget(parent), event_(std::move(event)), saveAction_(std::move(saveAction)), worldChoice_(kCustom) {
  using namespace ui;
  setObjectName(QStringLiteral("wk-editor"));

  // What the form starts with: the defaults for a new event, else the first
  // race's values (the event's races share everything but the category).
  QString name, zp, fee = QStringLiteral("0"), max, laps = QStringLiteral("1"), world, routeName, distance, elevation,
                url, description;
  // An event without races has nothing to copy from, so it gets the defaults and the "New weekday
  // event" title.
  if (event_ && !event_->races.isEmpty()) {
    const Race& first = event_->first();
    name = baseEventName(first.name);
    // Held in local time, which is what the date line shows and the pickers work in.
    start_ = first.scheduledAt.toLocalTime();
    zp = integerText(first.zpEventId);
    max = integerText(first.maxRiders);
    elevation = integerText(first.elevationM);
    fee = QString::number(first.entryFee);
    minTier_ = first.minDivisionTier;
    laps = first.laps ? QString::number(*first.laps) : QStringLiteral("1");
    world = first.world.value_or(QString());
    routeName = first.routeName.value_or(QString());
    url = first.routeUrl.value_or(QString());
    description = first.description.value_or(QString());
    distance = first.distanceKm ? QString::number(*first.distanceKm) : QString();
    // Categories are the one value gathered from all of the event's races, not just the first.
    for (const QString& c : event_->categories()) categories_.insert(c);
    // When the stored world and name match a catalogue route, the pickers open on it. The route is
    // not applied here, so a stored distance or elevation that differs from the catalogue's is
    // kept.
    route_ = findRoute(first.world, first.routeName);
    if (route_) worldChoice_ = route_->world;
  }

  const QString titleText = event_ && !event_->races.isEmpty()
                                ? QStringLiteral("Edit ") + baseEventName(event_->first().name)
                                : QStringLiteral("New weekday event");
  QFont titleFont = QorType::headingStyle().font;
  titleFont.setWeight(QFont::Bold);
  auto* title = paragraph(titleText, titleFont, &QorColors::textPrimary, QStringLiteral("wk-editor-title"));

  name_ = lineField(QStringLiteral("wk-name"), name);
  dateText_ = new QorTextLine;
  dateText_->setObjectName(QStringLiteral("wk-date-text"));
  dateText_->setTextFont(QorType::font(14));
  dateText_->setColor(&QorColors::textPrimary);
  dateText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  dateButton_ = qorButton(QStringLiteral("Pick"), QStringLiteral("wk-date-btn"), QorButtonKind::outlined);
  // The click handlers start detached coroutines that can outlive the sheet; this pointer turns
  // null when the sheet is destroyed.
  QPointer<WeekdayEventEditorSheet> self(this);
  connect(dateButton_, &QPushButton::clicked, this, [self] { startDetached(pickStart(self)); });
  zpEvent_ = lineField(QStringLiteral("wk-zp-event"), zp, true);

  QFont headingFont = QorType::font(12, 700);
  headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
  auto* categoriesHeading =
      paragraph(QStringLiteral("CATEGORIES (one race each)"), headingFont, &QorColors::textMuted);
  std::vector<Item> chips;
  for (const QString& letter : kLetters) {
    auto* chip = qorButton(QStringLiteral("Cat ") + letter, QStringLiteral("wk-cat-") + letter,
                           QorButtonKind::outlined);
    chip->setCheckable(true);
    chip->setChecked(categories_.contains(letter));
    // categories_ follows the chips from here on, and draft() reads the set, not the buttons.
    connect(chip, &QPushButton::toggled, this, [this, letter](bool on) {
      if (on)
        categories_.insert(letter);
      else
        categories_.remove(letter);
    });
    categoryChips_.append(chip);
    chips.emplace_back(chip);
  }

  worldPicker_ = dropDown(QStringLiteral("wk-route-world"));
  worldPicker_->addItem(kCustom);
  worldPicker_->addItems(routeWorlds());
  // findText gives -1 for a world not in the list, and max turns that into index 0, "Custom". This
  // comes before the connect because chooseWorld() would clear the route just found.
  worldPicker_->setCurrentIndex(std::max(0, worldPicker_->findText(worldChoice_)));
  connect(worldPicker_, &QComboBox::currentIndexChanged, this, [this](int index) {
    chooseWorld(index < 0 ? kCustom : worldPicker_->itemText(index));
  });
  routePickerSlot_ = new QWidget;
  // An empty column gives the slot a layout, which rebuildRoutePicker() fetches and fills.
  Column{gap(0)}.into(routePickerSlot_);

  world_ = lineField(QStringLiteral("wk-world"), world);
  routeName_ = lineField(QStringLiteral("wk-route"), routeName);
  laps_ = lineField(QStringLiteral("wk-laps"), laps, true);
  // With a catalogue route chosen, a new lap count recomputes distance and elevation, replacing
  // anything typed there. While the field is blank, zero or unreadable, the old figures stay.
  connect(laps_, &QLineEdit::textChanged, this, [this] {
    if (route_ && lapsValue() > 0) applyRoute(*route_);
  });
  distance_ = lineField(QStringLiteral("wk-distance"), distance, true);
  elevation_ = lineField(QStringLiteral("wk-elevation"), elevation, true);
  routeUrl_ = lineField(QStringLiteral("wk-route-url"), url);
  fee_ = lineField(QStringLiteral("wk-fee"), fee, true);
  auto* feeHint = paragraph(QStringLiteral("Fees stay 0 until subscriptions are live"), QorType::font(12),
                            &QorColors::textMuted, QStringLiteral("wk-fee-hint"));
  max_ = lineField(QStringLiteral("wk-max"), max, true);

  tier_ = dropDown(QStringLiteral("wk-tier"));
  // The invalid QVariant marks "no minimum"; the change handler below turns it back into none.
  tier_->addItem(QStringLiteral("Open to all"), QVariant());
  for (qint64 t = 1; t <= 5; ++t) tier_->addItem(QStringLiteral("Division tier \u2264 ") + QString::number(t), t);
  // A stored tier outside the offered ones stays as it was unless changed.
  if (minTier_ && (*minTier_ < 1 || *minTier_ > 5))
    tier_->addItem(QStringLiteral("Division tier \u2264 ") + QString::number(*minTier_), *minTier_);
  // Index 0 is "Open to all". A stored tier of 7 was appended after the five offered ones, so it
  // is found at index 6. Connecting earlier would let this setup overwrite minTier_.
  tier_->setCurrentIndex(minTier_ ? std::max(0, tier_->findData(*minTier_)) : 0);
  connect(tier_, &QComboBox::currentIndexChanged, this, [this](int index) {
    const QVariant data = tier_->itemData(index);
    minTier_ = data.isValid() ? std::optional<qint64>(data.toLongLong()) : std::nullopt;
  });

  description_ = new QPlainTextEdit;
  description_->setObjectName(QStringLiteral("wk-description"));
  description_->setPlainText(description);
  description_->setFixedHeight(QFontMetrics(description_->font()).lineSpacing() * 3 + 16);

  errorLine_ = paragraph(QString(), QorType::font(13), &QorColors::error, QStringLiteral("wk-editor-error"));
  errorLine_->hide();
  saveButton_ = qorButton(QStringLiteral("Save event"), QStringLiteral("wk-save"), QorButtonKind::filled);
  connect(saveButton_, &QPushButton::clicked, this, [self] { startDetached(save(self)); });

  Column{padding(20),
         gap(QorSpace::s12),
         title,
         labelled(QStringLiteral("Name"), name_),
         Row{gap(QorSpace::s8), grow(dateText_), dateButton_},
         labelled(QStringLiteral("ZwiftPower event id"), zpEvent_),
         Space{QorSpace::s4},
         categoriesHeading,
         Wrap{gap(QorSpace::s8), std::move(chips)},
         Space{QorSpace::s4},
         labelled(QStringLiteral("World (route catalogue)"), worldPicker_),
         routePickerSlot_,
         labelled(QStringLiteral("World"), world_),
         labelled(QStringLiteral("Route name"), routeName_),
         labelled(QStringLiteral("Laps"), laps_),
         labelled(QStringLiteral("Distance (km)"), distance_),
         labelled(QStringLiteral("Elevation (m)"), elevation_),
         labelled(QStringLiteral("Route URL"), routeUrl_),
         labelled(QStringLiteral("Entry fee (credits)"), fee_),
         feeHint,
         labelled(QStringLiteral("Max riders per category (empty = no limit)"), max_),
         labelled(QStringLiteral("Minimum division tier"), tier_),
         labelled(QStringLiteral("Description"), description_),
         errorLine_,
         saveButton_}
      .into(this);
  // Comes after the layout is built, since making a widget visible while it has no parent would
  // open it as a window of its own.
  rebuildRoutePicker();
  refresh();
}

WeekdayEventEditorSheet::~WeekdayEventEditorSheet() = default;

// Drops the chosen route but leaves the text fields as they are. With route_ empty, later lap
// changes no longer touch distance or elevation.
void WeekdayEventEditorSheet::chooseWorld(const QString& world) {
  if (saving_) return;
  worldChoice_ = world.isEmpty() ? kCustom : world;
  route_.reset();
  rebuildRoutePicker();
}

void WeekdayEventEditorSheet::rebuildRoutePicker() {
  using namespace ui;
  // Keyed by the world: a picker of another world starts afresh.
  if (routePicker_) {
    // Hidden at once because deleteLater() removes the widget only when control is back in the
    // event loop.
    routePicker_->hide();
    routePicker_->deleteLater();
    routePicker_ = nullptr;
  }
  QLayout* slot = routePickerSlot_->layout();
  // takeAt() hands over the layout item but not the widget inside it, so each is disposed of
  // separately. The loop ends when the layout is empty and takeAt() returns null.
  while (QLayoutItem* item = slot->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  routePickerSlot_->setVisible(worldChoice_ != kCustom);
  if (worldChoice_ == kCustom) return;
  const QList<ZwiftRoute> routes = routesOf(worldChoice_);
  routePicker_ = dropDown(QStringLiteral("wk-route-pick-") + worldChoice_);
  for (const ZwiftRoute& route : routes) routePicker_->addItem(routeLabel(route));
  // Without a chosen route the index is -1, so nothing appears selected. Set before the connect,
  // so opening a stored event does not reapply its route over the stored fields.
  routePicker_->setCurrentIndex(route_ ? int(routes.indexOf(*route_)) : -1);
  // The handler keeps its own copy of the list, so an index still refers to the routes this picker
  // was filled with.
  connect(routePicker_, &QComboBox::currentIndexChanged, this, [this, routes](int index) {
    if (index >= 0 && index < routes.size()) applyRoute(routes[index]);
  });
  auto* block = new QWidget;
  Column{labelled(QStringLiteral("Route"), routePicker_)}.into(block);
  slot->addWidget(block);
}

// Returns 0 for blank or unreadable text; callers treat anything not above 0 as no usable lap
// count.
int WeekdayEventEditorSheet::lapsValue() const {
  bool ok = false;
  const int value = laps_->text().trimmed().toInt(&ok);
  return ok ? value : 0;
}

// Overwrites world, name, distance, elevation and URL, but not laps, whose change signal calls
// this method. An unusable lap count is taken as 1. For 3 laps of a 120 m route the elevation
// becomes 360.
void WeekdayEventEditorSheet::applyRoute(const ZwiftRoute& route) {
  const int n = lapsValue() > 0 ? lapsValue() : 1;
  route_ = route;
  world_->setText(route.world);
  routeName_->setText(route.name);
  distance_->setText(QString::number(routeDistanceKm(route, n)));
  elevation_->setText(QString::number(std::llround(n * double(route.elevationM))));
  routeUrl_->setText(routeUrl(route));
}

// Reads the form without judging it; save() passes the result to validateWeekdayDraft(). Route
// details come from the text fields, not route_, so manual edits after choosing a route are what
// gets sent.
WeekdayEventDraft WeekdayEventEditorSheet::draft() const {
  WeekdayEventDraft d;
  if (event_) d.eventGroup = event_->eventGroup;
  d.name = name_->text();
  d.scheduledAt = start_;
  d.zpEventId = wholeNumber(zpEvent_->text());
  // Walking kLetters gives a fixed order: ticking C and then A still yields A, C.
  for (const QString& letter : kLetters)
    if (categories_.contains(letter)) d.categories.append(letter);
  // A blank or unreadable fee becomes -1, which keeps it apart from a real fee of 0.
  d.entryFeeCredits = wholeNumber(fee_->text()).value_or(-1);
  // Blank means no limit and leaves the value unset, while unreadable text becomes 0, so the two
  // can be told apart. Laps below follow the same pattern.
  if (!max_->text().trimmed().isEmpty()) d.maxRiders = wholeNumber(max_->text()).value_or(0);
  d.minDivisionTier = minTier_;
  d.world = trimmedOrNone(world_->text());
  d.routeName = trimmedOrNone(routeName_->text());
  d.routeUrl = trimmedOrNone(routeUrl_->text());
  d.description = trimmedOrNone(description_->toPlainText());
  if (!laps_->text().trimmed().isEmpty()) d.laps = lapsValue();
  bool ok = false;
  const double km = distance_->text().trimmed().toDouble(&ok);
  if (ok && std::isfinite(km)) d.distanceKm = km;
  d.elevationM = wholeNumber(elevation_->text());
  return d;
}

// Brings the date line, error line and button label in line with start_, error_ and saving_. It
// must be called after any of them changes; the inputs are left alone.
void WeekdayEventEditorSheet::refresh() {
  dateText_->setText(QStringLiteral("Start (your time): ") +
                     (start_ ? weekdayTimeText(*start_) : QStringLiteral("\u2014")));
  errorLine_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
  saveButton_->setText(saving_ ? QStringLiteral("Saving\u2026") : QStringLiteral("Save event"));
}

// Asks for the day and then the time. Cancelling either one leaves start_ as it was, so a day is
// never stored without its time.
QCoro::Task<> WeekdayEventEditorSheet::pickStart(QPointer<WeekdayEventEditorSheet> self) {
  if (!self || self->saving_) co_return;
  // Without a start yet, the pickers open a week from now at the current time of day.
  const QDateTime from = self->start_.value_or(clock().nowDateTime().toLocalTime().addDays(7)).toLocalTime();
  const int year = from.date().year();
  // The range follows the year of the starting value, not today's: from 1 January of the year
  // before to 1 January two years after.
  auto date = pickQorDate(self, QString(), QDate(year - 1, 1, 1), QDate(year + 2, 1, 1), from.date());
  const std::optional<QDate> day = co_await std::move(date);
  if (!day || !self) co_return;
  auto time = pickQorTime(self, QString(), from.time());
  const std::optional<QTime> at = co_await std::move(time);
  // Checked again after the wait, as the sheet may have gone or a save may have begun while the
  // picker was open.
  if (!at || !self || self->saving_) co_return;
  // Seconds are set to zero, so a start taken from the current time falls on a whole minute.
  self->start_ = QDateTime(*day, QTime(at->hour(), at->minute(), 0), Qt::LocalTime);
  self->refresh();
}

// An invalid draft stops here with its message shown and nothing sent. Otherwise the action is
// awaited and saveSettled is emitted on success and failure alike, provided the sheet still
// exists.
QCoro::Task<> WeekdayEventEditorSheet::save(QPointer<WeekdayEventEditorSheet> self) {
  if (!self || self->saving_) co_return;
  // Taken once, so the draft that was validated is exactly the one sent, even if the fields change
  // during the wait.
  const WeekdayEventDraft draft = self->draft();
  if (const std::optional<QString> problem = validateWeekdayDraft(draft)) {
    self->error_ = *problem;
    self->refresh();
    co_return;
  }
  // The event is created for good once sent: the layer stays up until the
  // answer, and after a success nothing can send it again.
  WriteInFlight write(self, &self->saving_, {self->saveButton_, self->dateButton_});
  // Clears the message of an earlier attempt so it is not shown beside the running save.
  self->error_.reset();
  self->refresh();
  // Copied into the coroutine because the sheet, and saveAction_ with it, may be destroyed while
  // the action is still running.
  SaveAction action = self->saveAction_;
  // settle() delivers an exception as done.failure, so both outcomes continue below instead of
  // unwinding past the clean-up.
  Settled<void> done = co_await settle(action(draft));
  if (!done.failure) {
    // Reported before self is checked, because the action may already have led to the sheet being
    // destroyed.
    write.succeeded();
    if (self) Q_EMIT self->saveSettled();
    co_return;
  }
  if (!self) co_return;
  // Ends the write before refresh(), which reads saving_ to choose the button's label. The inputs
  // are not touched, so the user can correct them and save again.
  write.end();
  self->error_ = friendlyErrorText(done.failure);
  self->refresh();
  Q_EMIT self->saveSettled();
}

}  // namespace qor
