/*
 * Builds the weekday races list and runs its load, cancel, settle and editor flows, along with the
 * texts they show. Each load passes through runLoad, which stores events, counts or a failure in
 * the tab, and showState then turns that state into a spinner, an error, an empty note or cards.
 * Buttons on the cards start coroutines that hold the tab through a QPointer and test it again
 * after a wait before touching it, since the tab may be destroyed meanwhile. A cancel, settle or
 * save that succeeds shows a snack bar and loads again, so rows are never patched in place.
 */
#include "app/features/race_builder/views/weekday_races_tab.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/race_builder/views/weekday_event_editor_sheet.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace qor {

namespace {

constexpr char16_t kAddIcon = 0xe145;
constexpr char16_t kRefreshIcon = 0xe5d5;
constexpr char16_t kEditIcon = 0xe3c9;
const QString kDot = QStringLiteral(" \u00b7 ");

// Only exactly 1 takes the singular: 0 gives "0 entries", 1 "1 entry", 2 "2 entries". The words go
// through fromLatin1, so they must be Latin-1.
QString plural(qint64 n, const char* one, const char* many) {
  return QString::number(n) + QLatin1Char(' ') + QString::fromLatin1(n == 1 ? one : many);
}

QorStateText* paragraph(const QString& text, const QFont& font, std::function<QColor()> colour,
                        const QString& key = {}) {
  return qorParagraph(text, font, std::move(colour), key);
}

QorStateText* centred(const QString& text, std::function<QColor()> colour, const QString& key) {
  auto* t = paragraph(text, QorType::font(14), std::move(colour), key);
  t->setAlignment(Qt::AlignCenter);
  return t;
}

// The colour is worked out once, at the call, and does not follow a later palette change. That is
// why the tab rebuilds its chips when the theme changes.
QColor statusColour(WeekdayRaceStatus status) {
  switch (status) {
    case WeekdayRaceStatus::open:
      return QorColors::primary();
    case WeekdayRaceStatus::started:
      return QorColors::legible(QorColors::warning());
    case WeekdayRaceStatus::resultsIn:
      return QorColors::legible(QorColors::info());
    case WeekdayRaceStatus::settled:
      return QorColors::legible(QorColors::success());
    case WeekdayRaceStatus::cancelled:
      return QorColors::textMuted();
  }
  // Reached only by a value outside the listed ones. With no default in the switch, compilers can
  // warn when a new status is added but not handled.
  return QorColors::textMuted();
}

// A figure of the settle answer: absent is 0; present but not a finite
// number is unreadable (none).
std::optional<double> figure(const QJsonObject& answer, const char* key) {
  const QJsonValue v = answer.value(QLatin1String(key));
  // Absent and JSON null both count as 0, so a caller that must tell "no figure" from "zero" has
  // to look at the object itself, as weekdaySettleText does.
  if (v.isUndefined() || v.isNull()) return 0.0;
  // Numbers sent as strings are not converted: "12" in quotes yields none, while a plain 12 yields
  // 12.0.
  if (!v.isDouble() || !std::isfinite(v.toDouble())) return std::nullopt;
  return v.toDouble();
}

// A question with a field: "keep" answers false, the confirming button the field's text.
QWidget* askBox(QorModal& modal, const QString& key, const QString& title, const QString& text,
                const QString& keepLabel, const QString& goLabel, QorButtonTone tone, QLineEdit* field) {
  using namespace ui;
  auto* box = new QWidget;
  box->setObjectName(key);
  box->setMinimumWidth(360);
  box->setMaximumWidth(520);
  auto* heading = paragraph(title, QorType::headingStyle().font, &QorColors::textPrimary, key + QStringLiteral("-title"));
  auto* body = paragraph(text, QorType::font(14), &QorColors::textSecondary, key + QStringLiteral("-text"));
  auto* keep = qorButton(keepLabel, key + QStringLiteral("-keep"), QorButtonKind::text);
  auto* go = qorButton(goLabel, key + QStringLiteral("-confirm"), QorButtonKind::filled, tone);
  // The click handlers hold the layer weakly, so a click that arrives once it is gone does
  // nothing.
  QPointer<QorModal> layer(&modal);
  QObject::connect(keep, &QPushButton::clicked, &modal, [layer] {
    if (layer) layer->close(QVariant(false));
  });
  QObject::connect(go, &QPushButton::clicked, &modal, [layer, field] {
    // The reason travels as the answer; without a field the answer is a plain yes.
    if (layer) layer->close(field ? QVariant(field->text().trimmed()) : QVariant(true));
  });
  QorTextLine* caption = nullptr;
  if (field) {
    // The visible caption is the field's accessible name, read here once, so the caller has to set
    // that name before it calls askBox.
    caption = new QorTextLine(field->accessibleName());
    caption->setTextFont(QorType::font(12, 600));
    caption->setColor(&QorColors::textSecondary);
    caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         heading,
         body,
         when(field != nullptr, Column{gap(QorSpace::s4), caption, field}),
         Space{QorSpace::s4},
         new QorDialogActions({keep, go})}
      .into(box);
  return box;
}

// "Cancel <race>?": the reason (trimmed, maybe empty) on "Cancel race"; none otherwise.
QCoro::Task<std::optional<QString>> askCancel(QWidget* context, Race race, qint64 entries) {
  const QString text = entries > 0 ? plural(entries, "entry", "entries") + QStringLiteral(" will be refunded to whoever paid.")
                                   : QStringLiteral("Nobody has entered this race.");
  // The builder owns copies of the race and the text, so it does not depend on this coroutine's
  // locals.
  QorModal::Builder builder = [race, text](QorModal& modal) -> QWidget* {
    auto* reason = new QLineEdit;
    reason->setObjectName(QStringLiteral("wk-cancel-reason"));
    reason->setAccessibleName(QStringLiteral("Reason (sent to entrants)"));
    reason->setMinimumHeight(QorSize::control);
    return askBox(modal, QStringLiteral("wk-cancel-dialog"), QStringLiteral("Cancel ") + race.name + QStringLiteral("?"),
                  text, QStringLiteral("Keep race"), QStringLiteral("Cancel race"), QorButtonTone::danger, reason);
  };
  auto shown = showQorDialog(context, std::move(builder));
  const std::optional<QVariant> answer = co_await std::move(shown);
  // The answer's type carries the decision: "Keep race" closes with a bool and "Cancel race" with
  // a string. Testing for empty text instead would turn a confirmed cancel without a reason into a
  // "keep".
  if (!answer || answer->typeId() != QMetaType::QString) co_return std::nullopt;
  co_return answer->toString();
}

// The editor's frame in a sheet 90 % of the window tall: the surface, the
// grab bar and the form scrolling under it.
class EditorFrame : public QWidget {
 public:
  explicit EditorFrame(WeekdayEventEditorSheet* sheet) {
    setObjectName(QStringLiteral("wk-editor-frame"));
    QScrollArea* scroll = ui::seeThroughScroll(sheet);
    scroll->setObjectName(QStringLiteral("wk-editor-scroll"));
    // The form scrolls up and down only; content wider than the frame gets no scroll bar.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, QorSpace::s8, 0, 0);
    column->addWidget(scroll);
  }

 protected:
  // Colours are fetched on each paint, so a repaint is enough to pick up a new palette.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::surface());
    // The rectangle reaches one corner radius below the widget, where its lower corners are
    // clipped. Only the top corners look rounded and the surface meets the bottom edge square.
    p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, QorRadius::xl), QorRadius::xl, QorRadius::xl);
    p.setBrush(QorColors::border());
    // The grab bar is 36 wide and centred: in a frame 400 wide it runs from x = 182 to 218. Its
    // corner radius of 2 is half its height, which gives round ends.
    p.drawRoundedRect(QRectF(width() / 2.0 - 18, 6, 36, 4), 2, 2);
  }
};

// What became of one editor's save: told once, whichever comes first of the
// sheet closing and the save landing after the sheet had gone.
struct EditorOutcome {
  // Set once saveEvent has returned without throwing; a failed save leaves it false, so the admin
  // can try again in the same sheet.
  bool saved = false;
  // Set by whichever of tellSaved and runEditor reports the save first; the other then stays
  // silent, so there is one snack bar and one reload.
  bool told = false;
};

// Reports a save that could not close the sheet itself. The reload is detached because nobody
// waits for it here, unlike in runEditor, which awaits its own.
void tellSaved(QPointer<WeekdayRacesTab> tab, std::shared_ptr<EditorOutcome> outcome, bool isNew) {
  if (outcome->told || !tab) return;
  outcome->told = true;
  showSnackBar(tab, isNew ? QStringLiteral("Event added") : QStringLiteral("Event saved"));
  startDetached(tab->load());
}

// Everything is passed by value because the coroutine can outlive the sheet and the lambda that
// started it. An exception from saveEvent leaves at the first co_await, before the outcome or the
// layer is touched.
QCoro::Task<> saveThenClose(std::shared_ptr<EditorOutcome> outcome, QPointer<QorModal> layer,
                            QPointer<WeekdayRacesTab> tab, bool isNew, WeekdayEventDraft draft) {
  // A failure goes back to the editor, which shows it and stays open.
  co_await WeekdayRaceService::instance().saveEvent(std::move(draft));
  // Recorded before the layer is closed, so runEditor finds it set however soon it resumes.
  outcome->saved = true;
  // A layer already on its way out is not closed a second time; its answer may be something other
  // than true, so the outcome has to carry the news.
  if (layer && !layer->isClosing()) {
    layer->close(QVariant(true));
    co_return;
  }
  // The sheet went while the event was saved: the list still learns of it.
  tellSaved(tab, outcome, isNew);
}

}  // namespace

// Converts to the machine's time zone first: 18:30 UTC reads 19:30 in a zone one hour ahead. The
// fixed English locale keeps day and month names the same whatever the system language.
QString weekdayTimeText(const QDateTime& time) {
  return QLocale(QLocale::English).toString(time.toLocalTime(), QStringLiteral("ddd d MMM yyyy \u00b7 HH:mm"));
}

QString weekdayRaceStatusLabel(WeekdayRaceStatus status) {
  switch (status) {
    case WeekdayRaceStatus::open:
      return QStringLiteral("open");
    case WeekdayRaceStatus::started:
      return QStringLiteral("started");
    case WeekdayRaceStatus::resultsIn:
      return QStringLiteral("results in");
    case WeekdayRaceStatus::settled:
      return QStringLiteral("settled");
    case WeekdayRaceStatus::cancelled:
      return QStringLiteral("cancelled");
  }
  // A value outside the listed ones gives an empty label, which leaves the chip text ending in a
  // bare dot.
  return QString();
}

QString weekdayRaceChipText(const Race& race, qint64 entries, WeekdayRaceStatus status) {
  return QStringLiteral("Cat ") + race.zpCategory.value_or(QStringLiteral("?")) + kDot +
         plural(entries, "entry", "entries") + kDot + weekdayRaceStatusLabel(status);
}

QString weekdayEventSummary(const WeekdayEvent& event) {
  // Whether the event is "free" is decided by its first race's fee, so the event needs at least
  // one race. The amounts become doubles for formatCredits, which is exact for whole numbers up to
  // 2^53.
  QStringList parts{weekdayTimeText(event.scheduledAt()),
                    event.first().entryFee != 0 ? formatCredits(double(event.fee())) : QStringLiteral("free"),
                    QStringLiteral("pool ") + formatCredits(double(event.pool()))};
  // Tests whether a tier is present, not its value, so a tier of 0 would still be written out.
  if (event.first().minDivisionTier)
    parts << QStringLiteral("Division \u2264 ") + QString::number(*event.first().minDivisionTier);
  return parts.join(kDot);
}

QString weekdaySettleText(const QJsonObject& answer) {
  // Checked before the figures, so any pool or burned amount in such an answer is ignored.
  if (answer.value(QStringLiteral("status")).toString() == u"already_settled") return QStringLiteral("Already settled");
  const std::optional<double> pool = figure(answer, "pool");
  const std::optional<double> burned = figure(answer, "burned");
  // Since figure() reads a missing key as 0, an answer with neither key would otherwise claim a
  // pool of 0. With only "pool": 500 the text shows 500 and burned 0; with neither key it is the
  // bare "Settled".
  const bool told = answer.contains(QStringLiteral("pool")) || answer.contains(QStringLiteral("burned"));
  if (!pool || !burned || !told) return QStringLiteral("Settled");
  return QStringLiteral("Settled \u00b7 pool ") + formatCredits(*pool) + QStringLiteral(" \u00b7 burned ") +
         formatCredits(*burned);
}

QString weekdayCancelText(std::optional<qint64> refunds) {
  // No count and a count of 0 differ: none gives the bare text, 0 gives "0 refunds".
  if (!refunds) return QStringLiteral("Race cancelled");
  return QStringLiteral("Race cancelled \u00b7 ") + plural(*refunds, "refund", "refunds");
}

bool weekdayRaceSettleable(const Race& race, const QDateTime& now) {
  // The boundary belongs to the allowed side: a race whose settlesAt is 19:30:00 can be settled at
  // exactly 19:30:00, but not a millisecond earlier.
  return !(now < race.settlesAt());
}

WeekdayRacesTab::WeekdayRacesTab(QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("weekday-races-tab"));
  auto* add = qorButton(QStringLiteral("Add weekday event"), QStringLiteral("wk-add"), QorButtonKind::filled,
                        QorButtonTone::accent, kAddIcon);
  auto* refresh = qorButton(QStringLiteral("Refresh"), QStringLiteral("wk-refresh"), QorButtonKind::outlined,
                            QorButtonTone::accent, kRefreshIcon);
  QPointer<WeekdayRacesTab> self(this);
  connect(add, &QPushButton::clicked, this, [self] {
    if (self) startDetached(self->openEditor(std::nullopt));
  });
  connect(refresh, &QPushButton::clicked, this, [self] {
    if (self) startDetached(self->load());
  });
  auto* bar = new QWidget;
  Row{gap(QorSpace::s8), add, refresh, Stretch{}}.into(bar);
  auto* barPage = new QorPage(bar, QorPage::kDefaultMaxWidth, true);

  // The scroll area is made once and kept for the tab's life; showState hides it or swaps its
  // content instead of building a new one.
  scroll_ = new QorKeptScrollArea;
  scroll_->setObjectName(QStringLiteral("wk-scroll"));
  scroll_->hide();
  // Holds the scroll area and, while there is no list to show, the spinner or text in its place.
  // Both members must exist before the first showState below.
  body_ = new QWidget;
  body_->setObjectName(QStringLiteral("wk-body"));
  auto* bodyColumn = new QVBoxLayout(body_);
  bodyColumn->setContentsMargins(0, 0, 0, 0);
  bodyColumn->addWidget(scroll_);
  Column{padding(0, QorSpace::s12, 0, 0), gap(QorSpace::s12), barPage, grow(body_)}.into(this);

  // Chips and cards take their colours when built: a palette change builds them anew.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { showState(); });
  // loading_ starts out true, so this first call draws the spinner and not "No weekday events
  // yet".
  showState();
  startDetached(load());
}

WeekdayRacesTab::~WeekdayRacesTab() = default;

// Taking a ticket makes the tickets of earlier loads stale. After the wait nothing here uses the
// tab, so it may be destroyed while the load runs.
QCoro::Task<> WeekdayRacesTab::load() {
  // Every load shows the spinner in the list's place.
  loading_ = true;
  showState();
  co_await runLoad(QPointer<WeekdayRacesTab>(this), tickets_.take());
}

// Static, with a guarded pointer, so that no implicit this is at hand after a wait. Failures are
// carried in Settled values instead of thrown, which lets both requests share one error path.
QCoro::Task<> WeekdayRacesTab::runLoad(QPointer<WeekdayRacesTab> self, LoadTicket ticket) {
  WeekdayRaceService& service = WeekdayRaceService::instance();
  Settled<QList<Race>> races = co_await settle(service.forAdmin());
  Settled<QHash<QString, qint64>> counts;
  // The counts need the race ids, so they are asked for second, and not at all when the races
  // failed or a newer load has begun.
  if (!races.failure && ticket.isNewest()) {
    QStringList ids;
    for (const Race& race : *races.value) ids << race.id;
    counts = co_await settle(service.entryCounts(ids));
  }
  // An overtaken load leaves without touching state or emitting loadSettled. With two quick taps
  // on "Refresh", the first reply is dropped here and loading_ stays true until the second lands.
  if (!self || !ticket.isNewest()) co_return;
  // Past this point the counts can be missing only if the races failed, because a stale ticket has
  // already returned. So without a failure both values can be dereferenced.
  const std::exception_ptr failure = races.failure ? races.failure : counts.failure;
  self->loading_ = false;
  if (failure) {
    log(u"RaceBuilder", QStringLiteral("weekday races failed to load: ") + friendlyErrorText(failure));
    // The error text stands in the list's place until a load succeeds.
    self->failure_ = failure;
  } else {
    QList<WeekdayEvent> events = groupWeekdayEvents(*races.value);
    // Turns round the order groupWeekdayEvents gives; buildList then shows events_ from front to
    // back.
    std::reverse(events.begin(), events.end());
    self->events_ = std::move(events);
    self->counts_ = std::move(*counts.value);
    // Must be cleared, since showState looks at failure_ before the events and would go on showing
    // the old error.
    self->failure_ = nullptr;
    // Stays true from the first success on, even if a later load fails; events_ and counts_
    // likewise keep their last good contents then.
    self->loaded_ = true;
  }
  self->showState();
  // Emitted last, so a listener sees the new state and the view already built for it.
  Q_EMIT self->loadSettled();
}

// The order of the tests is the priority: loading, then failure, then empty, then the list. A null
// view means the list, which lives in scroll_ and not in shownView_.
void WeekdayRacesTab::showState() {
  QWidget* view = nullptr;
  if (loading_) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("wk-loading"));
    ui::Column{ui::Stretch{}, ui::align(ui::Item(new QorSpinner(32)), Qt::AlignHCenter), ui::Stretch{}}.into(box);
    view = box;
  } else if (failure_) {
    view = centred(friendlyErrorText(failure_), &QorColors::error, QStringLiteral("wk-error"));
  } else if (events_.isEmpty()) {
    view = centred(QStringLiteral("No weekday events yet"), &QorColors::textMuted, QStringLiteral("wk-empty"));
  }
  if (shownView_) {
    // deleteLater waits for the event loop, so the old view is hidden first; otherwise it could be
    // seen next to its successor.
    shownView_->hide();
    shownView_->deleteLater();
    shownView_ = nullptr;
  }
  if (view) {
    scroll_->hide();
    shownView_ = view;
    body_->layout()->addWidget(view);
    return;
  }
  scroll_->replaceContent(buildList());
  scroll_->show();
}

QWidget* WeekdayRacesTab::buildList() const {
  using namespace ui;
  // One reading of the clock serves the whole list, so rows are judged at the same moment.
  // Statuses and buttons then stay as built until the next showState.
  const QDateTime now = clock().nowDateTime();
  std::vector<Item> cards;
  for (const WeekdayEvent& event : events_) cards.emplace_back(eventCard(event, now));
  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("wk-list"));
  Column{padding(0, 0, 0, QorSpace::s24), gap(QorSpace::s8), std::move(cards), Stretch{}}.into(list);
  return new QorPage(list, 900, true);
}

QWidget* WeekdayRacesTab::eventCard(const WeekdayEvent& event, const QDateTime& now) const {
  using namespace ui;
  const QString group = event.eventGroup;
  auto* name = new QorTextLine(event.name());
  name->setObjectName(QStringLiteral("wk-event-name-") + group);
  name->setTextFont(QorType::font(16, 700));
  name->setColor(&QorColors::textPrimary);
  // The name's width hint is ignored, so a long name gives way to the Edit button instead of
  // widening the card.
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QPushButton* edit = nullptr;
  // Editing needs a live race and a start strictly in the future; at the exact start time the
  // button is already gone.
  if (!event.liveRaces().isEmpty() && event.first().scheduledAt > now) {
    edit = qorButton(QStringLiteral("Edit"), QStringLiteral("wk-edit-") + group, QorButtonKind::text,
                     QorButtonTone::accent, kEditIcon);
    // The builders are const but a click starts a non-const flow, hence the cast. The handler
    // below keeps its own copy of the event, so a reload that replaces events_ cannot pull it
    // away.
    QPointer<WeekdayRacesTab> self(const_cast<WeekdayRacesTab*>(this));
    connect(edit, &QPushButton::clicked, this, [self, event] {
      if (self) startDetached(self->openEditor(event));
    });
  }
  auto* summary = paragraph(weekdayEventSummary(event), QorType::font(13), &QorColors::textSecondary,
                            QStringLiteral("wk-summary-") + group);
  std::vector<Item> rows;
  for (const Race& race : event.races) rows.emplace_back(raceRow(race, now));
  auto* content = new QWidget;
  Column{gap(QorSpace::s8), Row{gap(QorSpace::s8), grow(name), when(edit != nullptr, Item(edit))}, summary,
         Column{gap(QorSpace::s6), std::move(rows)}}
      .into(content);
  auto* card = new QorCard(content);
  card->setObjectName(QStringLiteral("wk-event-") + group);
  return card;
}

QWidget* WeekdayRacesTab::raceRow(const Race& race, const QDateTime& now) const {
  using namespace ui;
  // Worked out once, so the chip's text, its colour and the choice of buttons always agree.
  const WeekdayRaceStatus status = weekdayRaceStatus(race, now);
  // A race missing from the counts is shown with 0 entries.
  const qint64 count = counts_.value(race.id, 0);
  auto* chip = new QorChip(weekdayRaceChipText(race, count, status), statusColour(status));
  chip->setObjectName(QStringLiteral("wk-chip-") + race.id);
  QPointer<WeekdayRacesTab> self(const_cast<WeekdayRacesTab*>(this));
  QPushButton* settleButton = nullptr;
  if (status == WeekdayRaceStatus::resultsIn) {
    settleButton = qorButton(QStringLiteral("Settle now"), QStringLiteral("wk-settle-") + race.id,
                             QorButtonKind::outlined, QorButtonTone::success);
    // Results can be in before the correction time is over. The button is then shown disabled, and
    // its tool tip names the time from which it may be used.
    const bool can = weekdayRaceSettleable(race, now);
    settleButton->setEnabled(can);
    setPlainToolTip(settleButton, can ? QStringLiteral("Pay out the prize pool now")
                                      : QStringLiteral("Results can be corrected until ") +
                                            weekdayTimeText(race.settlesAt()));
    connect(settleButton, &QPushButton::clicked, this, [self, race] {
      if (self) startDetached(self->settleRace(race));
    });
  }
  QPushButton* cancelButton = nullptr;
  // Leaves open, started and resultsIn as the statuses that can be cancelled; a race with results
  // in therefore has both buttons.
  if (status != WeekdayRaceStatus::settled && status != WeekdayRaceStatus::cancelled) {
    cancelButton = qorButton(QStringLiteral("Cancel race"), QStringLiteral("wk-cancel-") + race.id,
                             QorButtonKind::text, QorButtonTone::danger);
    connect(cancelButton, &QPushButton::clicked, this, [self, race] {
      if (self) startDetached(self->cancelRace(race));
    });
  }
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("wk-race-") + race.id);
  // The chip at the start, the race's actions at the end, on one line.
  Row{gap(QorSpace::s8), align(Item(chip), Qt::AlignVCenter), Stretch{},
      when(settleButton != nullptr, Item(settleButton)), when(cancelButton != nullptr, Item(cancelButton))}
      .into(row);
  // Settled and cancelled rows have no buttons; the minimum keeps them from shrinking to the
  // height of the chip.
  row->setMinimumHeight(QorSize::tapTarget);
  return row;
}

// This and the two methods below only wrap the tab in a QPointer; the work is in the static run…
// coroutines, which can notice that the tab has gone.
QCoro::Task<> WeekdayRacesTab::cancelRace(Race race) {
  co_await runCancel(QPointer<WeekdayRacesTab>(this), std::move(race));
}

QCoro::Task<> WeekdayRacesTab::settleRace(Race race) {
  co_await runSettle(QPointer<WeekdayRacesTab>(this), std::move(race));
}

QCoro::Task<> WeekdayRacesTab::openEditor(std::optional<WeekdayEvent> event) {
  co_await runEditor(QPointer<WeekdayRacesTab>(this), std::move(event));
}

QCoro::Task<> WeekdayRacesTab::runCancel(QPointer<WeekdayRacesTab> self, Race race) {
  if (!self) co_return;
  const QString id = race.id;
  // The entry count in the question is the one from the last load that landed, not a fresh one.
  auto asked = askCancel(self, race, self->counts_.value(id, 0));
  const std::optional<QString> reason = co_await std::move(asked);
  if (!self) co_return;
  // "Keep race" or a dismissed dialog ends here with nothing sent. An empty reason is still a yes
  // and goes on to the service.
  if (!reason) {
    Q_EMIT self->actionSettled();
    co_return;
  }
  Settled<std::optional<qint64>> done = co_await settle(WeekdayRaceService::instance().cancelRace(id, *reason));
  if (!self) co_return;
  // After a failure the list is not reloaded, so the row and its buttons stay as they were.
  if (done.failure) {
    showErrorSnackBar(self, friendlyErrorText(done.failure));
    Q_EMIT self->actionSettled();
    co_return;
  }
  showSnackBar(self, weekdayCancelText(*done.value));
  // Awaited so that actionSettled follows the reload. If a newer load overtakes this one, the
  // signal can come before that newer load has landed.
  co_await self->load();
  // The tab may have been destroyed during the reload, so it is tested once more.
  if (self) Q_EMIT self->actionSettled();
}

// The outer settle() turns a thrown error into a value, while the service's settle is the request
// itself. The steps after the request match those of runCancel.
QCoro::Task<> WeekdayRacesTab::runSettle(QPointer<WeekdayRacesTab> self, Race race) {
  if (!self) co_return;
  // Settled at the tap, without a question; a second settle answers "Already settled".
  Settled<QJsonObject> done = co_await settle(WeekdayRaceService::instance().settle(race.id));
  if (!self) co_return;
  if (done.failure) {
    showErrorSnackBar(self, friendlyErrorText(done.failure));
    Q_EMIT self->actionSettled();
    co_return;
  }
  showSnackBar(self, weekdaySettleText(*done.value));
  co_await self->load();
  if (self) Q_EMIT self->actionSettled();
}

QCoro::Task<> WeekdayRacesTab::runEditor(QPointer<WeekdayRacesTab> self, std::optional<WeekdayEvent> event) {
  if (!self) co_return;
  const bool isNew = !event.has_value();
  // Shared because the save and this flow can each finish first, and the one left over still has
  // to read what the other did.
  auto outcome = std::make_shared<EditorOutcome>();
  QorModal::Builder builder = [event, outcome, self, isNew](QorModal& modal) -> QWidget* {
    // The layer exists only once the builder runs, so the save action that has to close it is put
    // together in here.
    QPointer<QorModal> layer(&modal);
    WeekdayEventEditorSheet::SaveAction action = [outcome, layer, self, isNew](WeekdayEventDraft draft) {
      return saveThenClose(outcome, layer, self, isNew, std::move(draft));
    };
    return new EditorFrame(new WeekdayEventEditorSheet(event, std::move(action)));
  };
  auto shown = showQorDraggableSheet(self, std::move(builder));
  const std::optional<QVariant> answer = co_await std::move(shown);
  if (!self) co_return;
  // The sheet normally closes with true. The outcome is checked too, for a save that landed while
  // the sheet was closing with another answer.
  if ((answer && answer->toBool()) || outcome->saved) {
    // Already true when saveThenClose found the sheet closing and called tellSaved. If this flow
    // ends before the save lands, saved is still false here and tellSaved reports it later.
    if (!outcome->told) {
      outcome->told = true;
      showSnackBar(self, isNew ? QStringLiteral("Event added") : QStringLiteral("Event saved"));
      co_await self->load();
    }
  }
  // Sent also when the editor was closed without saving, so a listener can count on one signal per
  // flow while the tab lives.
  if (self) Q_EMIT self->actionSettled();
}

}  // namespace qor
