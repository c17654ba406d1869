/*
 * Shows the form that creates a stage or edits an existing one, and hands the result to a save
 * callback. The constructor fills the fields from the optional stage, and refresh() pushes the
 * values kept outside the fields (race start, deadline, error, saving flag) into the widgets.
 * Choosing a catalogue route writes the route fields, which can still be edited by hand; draft()
 * reads the fields, not the chosen route. save() builds and validates the draft before it calls
 * the callback. The pickers and save() are static coroutines holding a guarded pointer, because
 * the sheet can be destroyed while they wait.
 */
#include "app/features/race_builder/views/stage_editor_sheet.h"

#include "app/core/calendar/zwift_route_catalogue.h"
#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_date_picker.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/race_builder/views/builder_view_parts.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

QLineEdit* lineField(const QString& key, const QString& value = {}) {
  auto* edit = new QLineEdit(value);
  edit->setObjectName(key);
  return edit;
}

QWidget* labelled(const QString& label, QWidget* field) {
  using namespace ui;
  return Column{gap(QorSpace::s4), builderview::text(label, 13, 600, &QorColors::textSecondary), field}.widget();
}

// Shown in the viewer's local time, so 19:30 UTC reads 20:30 in a zone one hour ahead. The C
// locale keeps day and month names English whatever the system language is.
QString editorTime(const std::optional<QDateTime>& time) {
  if (!time) return QStringLiteral("—");
  return QLocale::c().toString(time->toLocalTime(), QStringLiteral("ddd d MMM yyyy · HH:mm"));
}

QString integerText(const std::optional<qint64>& value) { return value ? QString::number(*value) : QString(); }

// Turns a blank field into no value rather than an empty string: "  " gives none, " Watopia "
// gives "Watopia".
std::optional<QString> trimmedOrNone(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

QString routeItemText(const ZwiftRoute& r) {
  return r.name + QStringLiteral(" · ") + builderview::shortDecimal(r.distanceKm) + QStringLiteral(" km · ") +
         QString::number(r.elevationM) + QStringLiteral(" m");
}

}  // namespace

// Tier 1 gives A and tier 4 gives D. Tiers outside 1 to 26 are clamped, so 0 gives A and 30 gives
// Z instead of a character beyond the alphabet.
QString StageEditorSheet::tierLetter(int tier) {
  const int t = std::clamp(tier, 1, 26);
  return QString(QChar(u'A' + (t - 1)));
}

// Built on the first call and kept for the life of the program, with each world once and in sorted
// order. A later change to the catalogue would not show up here.
const QStringList& StageEditorSheet::worlds() {
  static const QStringList list = [] {
    QStringList out;
    for (const ZwiftRoute& r : zwiftRouteCatalogue())
      if (!out.contains(r.world)) out << r.world;
    std::sort(out.begin(), out.end());
    return out;
  }();
  return list;
}

StageEditorSheet::StageEditorSheet(QString seasonId, QList<BuilderDivision> divisions,
                                   std::optional<BuilderStage> stage, SaveAction save, QWidget* parent)
    : QWidget(parent),
      seasonId_(std::move(seasonId)),
      divisions_(std::move(divisions)),
      stage_(std::move(stage)),
      save_(std::move(save)) {
  using namespace ui;
  setObjectName(QStringLiteral("stage-editor"));
  const BuilderStage* s = stage_ ? &*stage_ : nullptr;

  auto* title = builderview::text(
      s ? QStringLiteral("Edit stage ") + QString::number(s->stageNumber) : QStringLiteral("New stage"), 18, 800,
      &QorColors::textPrimary, QStringLiteral("stage-editor-title"));
  name_ = lineField(QStringLiteral("stage-name"), s ? s->name : QString());
  type_ = new QComboBox;
  type_->setObjectName(QStringLiteral("stage-type"));
  // The label is what the admin sees and the key is kept as item data, which draft() reads back.
  for (const QString& key : racebuilder::stageTypeKeys()) type_->addItem(racebuilder::stageTypeLabel(key), key);
  // A stage of a type outside the five (the league's own "road_race") keeps
  // it as its choice: saving an edit of anything else must not make it "flat".
  if (s && !s->stageType.trimmed().isEmpty() && type_->findData(s->stageType) < 0)
    type_->addItem(racebuilder::stageTypeLabel(s->stageType), s->stageType);
  // A new stage starts on the first type. A stage with a blank type finds no entry, and its -1
  // becomes 0 as well.
  const int typeIndex = s ? type_->findData(s->stageType) : 0;
  type_->setCurrentIndex(typeIndex < 0 ? 0 : typeIndex);

  world_ = new QComboBox;
  world_->setObjectName(QStringLiteral("route-world"));
  // This entry is the marker chooseWorld() compares with; it means no catalogue world, and the
  // route list is hidden.
  world_->addItem(QStringLiteral("Custom"));
  world_->addItems(worlds());
  routePick_ = new QComboBox;
  routePick_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  routePick_->setMinimumContentsLength(12);
  routePickRow_ = labelled(QStringLiteral("Route"), routePick_);

  worldText_ = lineField(QStringLiteral("stage-world"), s ? s->world.value_or(QString()) : QString());
  routeName_ = lineField(QStringLiteral("stage-route"), s ? s->routeName.value_or(QString()) : QString());
  laps_ = lineField(QStringLiteral("stage-laps"), s ? QString::number(s->laps) : QStringLiteral("1"));
  laps_->setInputMethodHints(Qt::ImhDigitsOnly);
  // The shortest form that reads back to the same number: 35.7 shows as "35.7" and draft() parses
  // it to the same value, so saving an untouched field does not alter the distance.
  distance_ = lineField(QStringLiteral("stage-distance"),
                        s && s->distanceKm ? QString::number(*s->distanceKm, 'g', QLocale::FloatingPointShortest)
                                           : QString());
  distance_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  elevation_ = lineField(QStringLiteral("stage-elevation"),
                         s && s->elevationM ? QString::number(*s->elevationM) : QString());
  elevation_->setInputMethodHints(Qt::ImhDigitsOnly);
  routeUrl_ = lineField(QStringLiteral("stage-route-url"), s ? s->routeUrl.value_or(QString()) : QString());
  zpEvent_ = lineField(QStringLiteral("stage-zp-event"), s ? integerText(s->zwiftpowerEventId) : QString());
  zpEvent_->setInputMethodHints(Qt::ImhDigitsOnly);
  description_ = new QPlainTextEdit(s ? s->description.value_or(QString()) : QString());
  description_->setObjectName(QStringLiteral("stage-description"));
  // Room for three lines of text plus 20 px: a line spacing of 17 px gives 71.
  description_->setFixedHeight(QFontMetrics(description_->font()).lineSpacing() * 3 + 20);
  if (s) {
    raceStart_ = s->raceDate;
    deadline_ = s->lineupDeadline;
    // Only remembers the matching catalogue route so that the lists can show it. applyRoute() is
    // not called, so stored distance, elevation and link stay as saved until a route is picked or
    // the laps are edited.
    if (const auto found = findRoute(s->world, s->routeName)) {
      route_ = found;
      worldChoice_ = found->world;
    }
  }

  QPointer<StageEditorSheet> self(this);
  // `line` is a reference to the member pointer, so the label built here is the one refresh()
  // fills later. The click handler copies `self` and `pick`, because this lambda's own captures
  // end with the constructor.
  const auto dateRow = [&](const QString& label, const QString& key, QorStateText*& line, auto pick) {
    line = builderview::text(QString(), 14, 400, &QorColors::textPrimary, key + QStringLiteral("-text"));
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line->setProperty("rowLabel", label);
    auto* button = qorButton(QStringLiteral("Pick"), key, QorButtonKind::outlined);
    connect(button, &QPushButton::clicked, this, [self, pick] { startDetached(pick(self)); });
    return Row{gap(QorSpace::s8), grow(line), button}.widget();
  };
  QWidget* raceRow = dateRow(QStringLiteral("Race start"), QStringLiteral("race-date-btn"), raceDateText_,
                             &StageEditorSheet::pickRaceDate);
  QWidget* deadlineRow = dateRow(QStringLiteral("Lineup deadline"), QStringLiteral("deadline-btn"), deadlineText_,
                                 &StageEditorSheet::pickDeadline);

  std::vector<Item> divisionRows;
  for (const BuilderDivision& d : divisions_) {
    DivisionRow row;
    row.division = d;
    // Stays null for a new stage and for a division the stage does not map. If a division were
    // mapped twice, the first mapping would fill the row.
    const StageMapping* mapping = nullptr;
    if (s)
      for (const StageMapping& m : s->mappings)
        if (m.divisionId == d.id) {
          mapping = &m;
          break;
        }
    row.toggle = new QCheckBox;
    row.toggle->setObjectName(QStringLiteral("div-toggle-") + d.id);
    // A new stage starts with its divisions ticked; an existing one ticks just those it maps.
    row.toggle->setChecked(!s || mapping != nullptr);
    // A mapped division keeps its stored category, even an empty one. The tier letter is only a
    // suggestion for a division without a mapping.
    row.category = lineField(QStringLiteral("div-cat-") + d.id, mapping ? mapping->zpCategory : tierLetter(d.tier));
    row.category->setFixedWidth(64);
    row.zpEvent = lineField(QStringLiteral("div-event-") + d.id,
                            mapping ? mapping->zpEventId.value_or(QString()) : QString());
    row.zpEvent->setPlaceholderText(QStringLiteral("ZP event"));
    row.zpEvent->setInputMethodHints(Qt::ImhDigitsOnly);
    QString zwift;
    if (mapping) {
      // One field holds either form of the event. The link is preferred when both are stored, and
      // draft() parses the text again into id and link.
      if (mapping->zwiftEventUrl && !mapping->zwiftEventUrl->isEmpty()) zwift = *mapping->zwiftEventUrl;
      else zwift = mapping->zwiftEventId.value_or(QString());
    }
    row.zwiftEvent = lineField(QStringLiteral("div-zwift-") + d.id, zwift);
    row.zwiftEvent->setPlaceholderText(QStringLiteral("Zwift event (id or link)"));
    rows_.append(row);
  }
  // Runs after the checkboxes got their first state. divisionRow() connects them to refresh(),
  // which needs the warning, the error line and the save button, and those are created further
  // down.
  for (DivisionRow& row : rows_) divisionRows.push_back(divisionRow(row));

  warning_ = builderview::text(
      QStringLiteral("No division mapped: results are placed by team only, and teamless riders stay unassigned."), 13,
      400, [] { return QorColors::legible(QorColors::warning()); }, QStringLiteral("no-mapping-warning"));
  errorLine_ = builderview::text(QString(), 13, 600, [] { return QorColors::legible(QorColors::error()); },
                                 QStringLiteral("stage-editor-error"));
  saveButton_ = qorButton(QStringLiteral("Save stage"), QStringLiteral("stage-save"), QorButtonKind::filled);
  connect(saveButton_, &QPushButton::clicked, this, [self] { startDetached(StageEditorSheet::save(self)); });

  Column{padding(20),
         gap(QorSpace::s12),
         title,
         labelled(QStringLiteral("Name"), name_),
         labelled(QStringLiteral("Type"), type_),
         labelled(QStringLiteral("World (route catalogue)"), world_),
         routePickRow_,
         labelled(QStringLiteral("World"), worldText_),
         labelled(QStringLiteral("Route name"), routeName_),
         Row{gap(QorSpace::s12), grow(labelled(QStringLiteral("Laps"), laps_)),
             grow(labelled(QStringLiteral("Distance (km)"), distance_)),
             grow(labelled(QStringLiteral("Elevation (m)"), elevation_))},
         labelled(QStringLiteral("Route URL"), routeUrl_),
         raceRow,
         deadlineRow,
         labelled(QStringLiteral("ZwiftPower event id"), zpEvent_),
         labelled(QStringLiteral("Description"), description_),
         builderview::sectionLabel(QStringLiteral("DIVISIONS")),
         divisionRows,
         warning_,
         errorLine_,
         align(Item(saveButton_), Qt::AlignRight)}
      .into(this);

  // Set before the signal is connected: the handler below would clear the route found for an
  // edited stage. chooseWorld() is therefore called by hand to fill the route list.
  world_->setCurrentText(worldChoice_);
  chooseWorld(worldChoice_);
  connect(world_, &QComboBox::currentTextChanged, this, [this](const QString& w) {
    // Forgetting the route stops later lap edits from rewriting the fields with a route of the
    // previous world. Texts already in the fields stay.
    route_.reset();
    chooseWorld(w.isEmpty() ? QStringLiteral("Custom") : w);
  });
  // activated comes from the user's choice alone, so refilling the list applies nothing, while
  // picking the same route again restores its values.
  connect(routePick_, &QComboBox::activated, this, [this](int index) {
    QList<ZwiftRoute> inWorld;
    // The index counts the routes of the chosen world in catalogue order. This filter must stay
    // the same as the one in chooseWorld(), or a pick would apply another route than the one
    // shown.
    for (const ZwiftRoute& r : zwiftRouteCatalogue())
      if (r.world == worldChoice_) inWorld << r;
    if (index >= 0 && index < inWorld.size()) applyRoute(inWorld[index]);
  });
  connect(laps_, &QLineEdit::textChanged, this, [this] {
    // Replacing "2" by "3" can pass through an empty field, which counts as 0 laps and is skipped,
    // so the distance keeps its last value until a usable number is there.
    if (route_ && lapsValue() > 0) applyRoute(*route_);
  });
  refresh();
}

StageEditorSheet::~StageEditorSheet() = default;

QWidget* StageEditorSheet::divisionRow(DivisionRow& row) {
  using namespace ui;
  const BuilderDivision& d = row.division;
  auto* label = builderview::text(d.name + QStringLiteral(" (tier ") + QString::number(d.tier) + QStringLiteral(")"),
                                  14, 600, &QorColors::textPrimary, QStringLiteral("div-label-") + d.id);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  connect(row.toggle, &QCheckBox::toggled, this, [this] { refresh(); });
  return Column{gap(QorSpace::s4),
                Row{gap(QorSpace::s8), row.toggle, grow(label), row.category},
                Row{padding(28, 0, 0, 0), gap(QorSpace::s8), grow(row.zpEvent, 1), grow(row.zwiftEvent, 2)}}
      .widget();
}

// Refills the route list for `world` without writing to the text fields. The route in route_ is
// selected again if it belongs to that world; otherwise nothing is selected.
void StageEditorSheet::chooseWorld(const QString& world) {
  worldChoice_ = world;
  const bool custom = world == u"Custom";
  routePickRow_->setVisible(!custom);
  // Clearing and filling would otherwise emit index changes for each intermediate state.
  const QSignalBlocker quiet(routePick_);
  routePick_->clear();
  routePick_->setObjectName(QStringLiteral("route-pick-") + world);
  int selected = -1;
  if (!custom)
    for (const ZwiftRoute& r : zwiftRouteCatalogue())
      if (r.world == world) {
        // count() before the item is added is the index the item will get.
        if (route_ && *route_ == r) selected = routePick_->count();
        routePick_->addItem(routeItemText(r));
      }
  routePick_->setCurrentIndex(selected);
}

// Gives 0 for text that is not a whole number, such as "" or "2.5". A negative number passes
// through, so callers that need a real lap count test for more than 0.
int StageEditorSheet::lapsValue() const {
  bool ok = false;
  const int n = laps_->text().trimmed().toInt(&ok);
  return ok ? n : 0;
}

// Overwrites the five route fields, including anything typed by hand. It does not write the laps
// field, whose change signal calls this method, so the two cannot call each other in a loop.
void StageEditorSheet::applyRoute(const ZwiftRoute& route) {
  const int n = lapsValue() > 0 ? lapsValue() : 1;
  route_ = route;
  worldText_->setText(route.world);
  routeName_->setText(route.name);
  distance_->setText(QString::number(routeDistanceKm(route, n), 'g', QLocale::FloatingPointShortest));
  // The climb of one lap times the laps: 32 m over 3 laps gives 96.
  elevation_->setText(QString::number(qRound64(n * double(route.elevationM))));
  routeUrl_->setText(routeUrl(route));
}

// Runs one way, from the members and checkboxes to the labels and enabled states, so code that
// changes one of those members calls it afterwards. Fields of an unticked division are disabled
// but keep their text, and ticking it again brings the mapping back.
void StageEditorSheet::refresh() {
  raceDateText_->setText(QStringLiteral("Race start: ") + editorTime(raceStart_));
  deadlineText_->setText(QStringLiteral("Lineup deadline: ") + editorTime(deadline_));
  bool anyIncluded = false;
  for (const DivisionRow& row : rows_) {
    const bool on = row.toggle->isChecked();
    anyIncluded = anyIncluded || on;
    row.category->setEnabled(on);
    row.zpEvent->setEnabled(on);
    row.zwiftEvent->setEnabled(on);
  }
  // Only a warning: refresh() leaves the save button usable when no division is ticked.
  warning_->setVisible(!anyIncluded);
  errorLine_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
  saveButton_->setText(saving_ ? QStringLiteral("Saving\u2026") : QStringLiteral("Save stage"));
}

// Reads the form as it stands and checks little itself; validateDraft() judges the result. It can
// throw ZwiftEventFormatError for an event field, so a caller must be ready to catch it.
StageDraft StageEditorSheet::draft() const {
  StageDraft d;
  // A new stage leaves both unset, and the missing id is what tells a create from an edit.
  if (stage_) {
    d.stageId = stage_->id;
    d.stageNumber = stage_->stageNumber;
  }
  d.seasonId = seasonId_;
  d.name = name_->text();
  d.stageType = type_->currentData().toString().isEmpty() ? QStringLiteral("flat") : type_->currentData().toString();
  d.raceStart = raceStart_;
  d.lineupDeadline = deadline_;
  d.world = trimmedOrNone(worldText_->text());
  d.routeName = trimmedOrNone(routeName_->text());
  d.routeUrl = trimmedOrNone(routeUrl_->text());
  d.description = trimmedOrNone(description_->toPlainText());
  bool ok = false;
  const double km = distance_->text().trimmed().toDouble(&ok);
  if (ok && std::isfinite(km)) d.distanceKm = km;
  // Each conversion sets `ok` anew, so a failure in one field does not carry over to the next.
  // Text that is no whole number leaves its value unset.
  const int elevation = elevation_->text().trimmed().toInt(&ok);
  if (ok) d.elevationM = elevation;
  const qint64 zp = zpEvent_->text().trimmed().toLongLong(&ok);
  if (ok) d.zwiftpowerEventId = zp;
  d.laps = lapsValue();
  for (const DivisionRow& row : rows_) {
    // Skipped before the event field is parsed, so a malformed link in an unticked row does not
    // stop the save.
    if (!row.toggle->isChecked()) continue;
    const auto [eventId, eventUrl] = parseZwiftEventInput(row.zwiftEvent->text());
    StageMapping m;
    m.divisionId = row.division.id;
    m.zpCategory = row.category->text();
    m.zpEventId = trimmedOrNone(row.zpEvent->text());
    m.zwiftEventId = eventId;
    m.zwiftEventUrl = eventUrl;
    d.mappings.append(m);
  }
  return d;
}

QCoro::Task<> StageEditorSheet::save(QPointer<StageEditorSheet> self) {
  // Covers a second click while the first save is still running.
  if (!self || self->saving_) co_return;
  StageDraft draft;
  try {
    // Format and rule errors are shown before the write begins, so neither of them marks the sheet
    // as saving.
    draft = self->draft();
  } catch (const ZwiftEventFormatError& e) {
    self->error_ = e.message();
    self->refresh();
    co_return;
  }
  if (const auto rule = validateDraft(draft)) {
    self->error_ = *rule;
    self->refresh();
    co_return;
  }
  // The layer is held while the save runs: the stage is either saved and
  // reported by the opener, or the failure is shown here.
  WriteInFlight write(self, &self->saving_, {self->saveButton_});
  self->error_.reset();
  // Comes after the write has started, because the button's text follows saving_.
  self->refresh();
  // A copy in the coroutine's own frame: the callable has to outlive the wait even if the sheet,
  // and save_ with it, is destroyed meanwhile.
  SaveAction action = self->save_;
  std::exception_ptr failure;
  try {
    co_await action(std::move(draft));
  } catch (...) {
    failure = std::current_exception();
  }
  // Success is reported through the write guard without touching the sheet, which may be gone by
  // now.
  if (!failure) {
    write.succeeded();
    co_return;
  }
  // The sheet can have been destroyed during the wait, and then nothing is left to show the
  // failure on.
  if (!self) co_return;
  self->error_ = friendlyErrorText(failure);
  // Ends the write before the refresh, so that the button reads "Save stage" again beside the
  // error.
  write.end();
  self->refresh();
}

// Asks for a date and then a time, both starting from `current` or, without one, from `fallback`.
// Dismissing either gives none, so a date alone is never returned and the caller keeps its old
// value.
QCoro::Task<std::optional<QDateTime>> StageEditorSheet::pickDateTime(QPointer<StageEditorSheet> self,
                                                                     std::optional<QDateTime> current,
                                                                     QDateTime fallback) {
  const QDateTime start = (current ? *current : fallback).toLocalTime();
  const int year = start.date().year();
  // The range follows the starting value, not today: a start in 2030 allows 1 January 2028 to 1
  // January 2033, so an old stage still finds its own date inside.
  auto dateShown = pickQorDate(self, QString(), QDate(year - 2, 1, 1), QDate(year + 3, 1, 1), start.date());
  const std::optional<QDate> date = co_await std::move(dateShown);
  if (!date || !self) co_return std::nullopt;
  auto timeShown = pickQorTime(self, QString(), start.time());
  const std::optional<QTime> time = co_await std::move(timeShown);
  if (!time || !self) co_return std::nullopt;
  // Built from hour and minute only, so seconds from the starting value do not slip into the
  // result.
  co_return QDateTime(*date, QTime(time->hour(), time->minute()), Qt::LocalTime);
}

QCoro::Task<> StageEditorSheet::pickRaceDate(QPointer<StageEditorSheet> self) {
  if (!self) co_return;
  // With no race start yet, the pickers open one week ahead at the current time of day.
  const QDateTime fallback = clock().nowDateTime().toLocalTime().addDays(7);
  auto picking = pickDateTime(self, self->raceStart_, fallback);
  const std::optional<QDateTime> picked = co_await std::move(picking);
  if (!picked || !self) co_return;
  self->raceStart_ = *picked;
  // Fills a missing deadline only. One that is already set stays when the race moves, so moving
  // the start does not overwrite the admin's choice.
  if (!self->deadline_) self->deadline_ = defaultLineupDeadline(*picked);
  self->refresh();
}

QCoro::Task<> StageEditorSheet::pickDeadline(QPointer<StageEditorSheet> self) {
  if (!self) co_return;
  // The suggestion is derived from the race start, or from one week ahead without one. It only
  // sets where the pickers open; deadline_ changes after both have been confirmed.
  const QDateTime base = self->raceStart_ ? *self->raceStart_ : clock().nowDateTime().toLocalTime().addDays(7);
  auto picking = pickDateTime(self, self->deadline_, defaultLineupDeadline(base));
  const std::optional<QDateTime> picked = co_await std::move(picking);
  if (!picked || !self) co_return;
  self->deadline_ = *picked;
  self->refresh();
}

}  // namespace qor
