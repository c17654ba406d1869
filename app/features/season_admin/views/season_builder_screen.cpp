/*
 * Shows the season builder: one step at a time, with chips or tiles to switch steps and a
 * readiness summary beside or above it. The first show starts load, which reads the seasons, the
 * clock and the basics, then builds the main view and reads the readiness. Steps get copies of the
 * season and call back into static coroutines that hold the screen by QPointer, since it can be
 * closed while a request is out. Two counters, generation_ and readinessRead_, decide whether a
 * late answer still counts. The key of step and season id decides whether the step's view is kept
 * or made anew.
 */
#include "app/features/season_admin/views/season_builder_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/season_admin/models/calendar_template.h"
#include "app/features/season_admin/views/basics_step.h"
#include "app/features/season_admin/views/builder_step_nav.h"
#include "app/features/season_admin/views/calendar_step.h"
#include "app/features/season_admin/views/divisions_editor.h"
#include "app/features/season_admin/views/open_step.h"
#include "app/features/season_admin/views/promotion_ceremony_sheet.h"
#include "app/features/season_admin/views/readiness_panel.h"
#include "app/features/season_admin/views/season_builder_hooks.h"
#include "app/features/season_admin/views/teams_step.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace qor {

namespace {

// The order matters: navButtons takes the neighbours of a step from here by position and counts on
// builderStepNumber being one above that position, so calendar, number 4, sits at index 3. A new
// step needs its place here, in the numbering and in the limit navButtons sets for its next
// button.
constexpr std::array<BuilderStep, 6> kSteps{BuilderStep::basics,   BuilderStep::divisions, BuilderStep::teams,
                                            BuilderStep::calendar, BuilderStep::stages,    BuilderStep::open};
constexpr char16_t kBackIcon = 0xe5c4;
constexpr char16_t kNextIcon = 0xe5c8;

QorStateText* text(const QString& value, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  return qorParagraph(value, font, std::move(color), key);
}

// The 1 px line between the tiles and the step.
class BuilderDivider : public QWidget {
 public:
  BuilderDivider() { setFixedWidth(1); }

 protected:
  // The colour is read on each paint, so after a theme change a repaint is enough.
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::borderSubtle()); }
};

// The same season as far as a re-read can tell: its name and both dates.
bool sameSeason(const SeasonBasics& a, const SeasonBasics& b) {
  // Stands in for an id comparison when save gets an answer without an id. Blanks around the name
  // are ignored; two missing dates count as equal.
  return a.name.trimmed() == b.name.trimmed() && a.startDate == b.startDate && a.endDate == b.endDate;
}

// Newest start date first; a season without one last.
void sortNewestFirst(QList<SeasonBasics>& seasons) {
  // Stable, so seasons with equal dates, or with none, keep the order they came in. Starts of 1
  // March 2025, none and 1 March 2026 come out as 2026, 2025, none.
  std::stable_sort(seasons.begin(), seasons.end(), [](const SeasonBasics& a, const SeasonBasics& b) {
    // Settles the case where one of the two has no date; past this line both have one or neither
    // has, and two without a date compare as equal, which the sort needs for a valid order.
    if (a.startDate.has_value() != b.startDate.has_value()) return a.startDate.has_value();
    return a.startDate && *a.startDate > *b.startDate;
  });
}

// Stands in when no publish hook is set. The co_return after the throw is never reached, but it
// makes this a coroutine, so the refusal arrives where the task is awaited and not at the call
// itself.
QCoro::Task<CalendarPublishOutcome> noPublisher(QString, bool) {
  throw BuilderRefusal(QStringLiteral("The calendar cannot be published from here."));
  co_return CalendarPublishOutcome{};
}

// The dialog's parent is held by QPointer because the teams step can call this later through a
// stored function; with the parent gone nothing is shown and the task simply ends.
QCoro::Task<> showCeremony(QPointer<QWidget> context, QString seasonId, QString seasonName) {
  if (!context) co_return;
  co_await PromotionCeremonySheet::show(context, std::move(seasonId), std::move(seasonName));
}

// Takes the api by value, so the copy lives in the coroutine until the request is done, whatever
// happens to the step that asked for it.
QCoro::Task<> skipThrough(SeasonBuilderApi api, QString seasonId, QString reason) {
  co_await api.skipMovement(std::move(seasonId), std::move(reason));
}

// Runs the editor's own save, then reads the readiness again. An error from the save leaves
// through the first co_await, so the second is skipped and the editor gets the error. It is a
// plain function with parameters by value: a lambda that was itself a coroutine would lose its
// captures once the lambda object is gone.
QCoro::Task<> saveDivisionThen(std::function<QCoro::Task<>(AdminDivision)> inner, QPointer<SeasonBuilderScreen> screen,
                               AdminDivision division) {
  co_await inner(std::move(division));
  co_await SeasonBuilderScreen::refreshReadiness(screen);
}

QCoro::Task<> deleteDivisionThen(std::function<QCoro::Task<>(QString)> inner, QPointer<SeasonBuilderScreen> screen,
                                 QString divisionId) {
  co_await inner(std::move(divisionId));
  co_await SeasonBuilderScreen::refreshReadiness(screen);
}

// The answer is kept across the readiness read, so the editor gets it only after that read has
// ended.
QCoro::Task<QJsonObject> copyDivisionsThen(std::function<QCoro::Task<QJsonObject>(QString)> inner,
                                           QPointer<SeasonBuilderScreen> screen, QString source) {
  QJsonObject answer = co_await inner(std::move(source));
  co_await SeasonBuilderScreen::refreshReadiness(screen);
  co_return answer;
}

}  // namespace

// --- steps --------------------------------------------------------------------------

QString builderStepName(BuilderStep step) {
  // These texts are used in the route's query, are matched by builderStepFromText and form the
  // start of the body key, so a changed text also changes which links are understood.
  switch (step) {
    case BuilderStep::basics:
      return QStringLiteral("basics");
    case BuilderStep::divisions:
      return QStringLiteral("divisions");
    case BuilderStep::teams:
      return QStringLiteral("teams");
    case BuilderStep::calendar:
      return QStringLiteral("calendar");
    case BuilderStep::stages:
      return QStringLiteral("stages");
    case BuilderStep::open:
      return QStringLiteral("open");
  }
  return QStringLiteral("basics");
}

QString builderStepLabel(BuilderStep step) {
  switch (step) {
    case BuilderStep::basics:
      return QStringLiteral("Basics");
    case BuilderStep::divisions:
      return QStringLiteral("Divisions");
    case BuilderStep::teams:
      return QStringLiteral("Teams");
    case BuilderStep::calendar:
      return QStringLiteral("Calendar");
    case BuilderStep::stages:
      return QStringLiteral("Stages");
    case BuilderStep::open:
      return QStringLiteral("Open pre-season");
  }
  return {};
}

QString builderStepDescription(BuilderStep step) {
  switch (step) {
    case BuilderStep::basics:
      return QStringLiteral("Name, dates, league time, line-ups");
    case BuilderStep::divisions:
      return QStringLiteral("Tiers, promotion, roster rules");
    case BuilderStep::teams:
      return QStringLiteral("Set up season: place and enrol the teams");
    case BuilderStep::calendar:
      return QStringLiteral("Generate the stages from a template");
    case BuilderStep::stages:
      return QStringLiteral("Edit any stage: route, divisions, event ids");
    case BuilderStep::open:
      return QStringLiteral("Publish the calendar, then open");
  }
  return {};
}

// Takes a step's name or its number: " Teams " is trimmed and lowered to "teams" and matches by
// name, "4" matches no name and goes to builderStepOf as a number, and "4x" is neither and gives
// none.
std::optional<BuilderStep> builderStepFromText(const QString& text) {
  const QString t = text.trimmed().toLower();
  for (BuilderStep step : kSteps)
    if (t == builderStepName(step)) return step;
  bool ok = false;
  const int number = t.toInt(&ok);
  if (!ok) return std::nullopt;
  return builderStepOf(number);
}

// For season "s7" and the teams step the query holds id=s7 and step=teams. A missing or empty id
// is left out, which the builder takes as a new season.
QString seasonBuilderLocation(const std::optional<QString>& seasonId, BuilderStep step) {
  routing::QueryItems query;
  if (seasonId && !seasonId->isEmpty()) query.append({QStringLiteral("id"), *seasonId});
  query.append({QStringLiteral("step"), builderStepName(step)});
  return routing::RouteLocation::withQuery(u"/admin/seasons/build", query);
}

// Ends only when the router's push does. Without a context, or without a router above it, nothing
// opens and no error is raised.
QCoro::Task<> showSeasonBuilder(QWidget* context, std::optional<QString> seasonId, BuilderStep initialStep) {
  routing::Router* router = context ? routing::Router::of(context) : nullptr;
  if (!router) co_return;
  co_await router->push(seasonBuilderLocation(seasonId, initialStep));
}

// --- the screen -------------------------------------------------------------------------

SeasonBuilderScreen::SeasonBuilderScreen(std::optional<QString> id, BuilderStep initialStep,
                                         SeasonBuilderOptions options, QWidget* parent)
    : QWidget(parent),
      requestedId_(id && !id->isEmpty() ? id : std::nullopt),
      step_(initialStep),
      options_(std::move(options)) {
  using namespace ui;
  setObjectName(QStringLiteral("season-builder"));
  title_ = text(QStringLiteral("New season"), QorType::headingStyle().font, &QorColors::textPrimary,
                QStringLiteral("builder-title"));
  title_->setWordWrap(false);
  title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  auto* close = qorButton(QString(), QStringLiteral("builder-close"), QorButtonKind::text);
  close->setToolTip(QStringLiteral("Back"));
  close->setAccessibleName(QStringLiteral("Back"));
  close->setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
  setMaterialButtonIcon(close, kBackIcon, 20, QorColors::textPrimary());
  QPointer<SeasonBuilderScreen> self(this);
  // Leaving goes through the router, looked up at the click and not at construction, when the
  // screen may not yet have a place under one.
  connect(close, &QPushButton::clicked, this, [self] {
    if (!self) return;
    if (routing::Router* router = routing::Router::of(self)) startDetached(router->pop());
  });
  close_ = close;
  // Icons are drawn in the palette's colours; the step's view is kept.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this, close] {
    setMaterialButtonIcon(close, kBackIcon, 20, QorColors::textPrimary());
    rebuildBody(true);
  });
  auto* barRow = new QWidget;
  Row{padding(QorSpace::s8, QorSpace::s4), gap(QorSpace::s8), close, grow(title_)}.into(barRow);

  auto* stateHost = new QWidget;
  stateLayout_ = new QVBoxLayout(stateHost);
  stateLayout_->setContentsMargins(0, 0, 0, 0);
  auto* page = new QorPage(stateHost, 1400, /*gutter=*/false);
  Column{new QorAppBar(barRow), grow(page)}.into(this);
  // Comes last because showView puts its page into stateLayout_, which must exist by then.
  showView(View::loading);
}

SeasonBuilderScreen::~SeasonBuilderScreen() = default;

void SeasonBuilderScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A widget is shown again each time it was hidden; without the flag a later show would load anew
  // and replace the season being edited.
  if (started_) return;
  started_ = true;
  startDetached(load(QPointer<SeasonBuilderScreen>(this)));
}

void SeasonBuilderScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The width decides which parts are visible, so every resize comes through here; the step itself
  // is rebuilt only when the window class changes.
  applyLayout();
  if (chips_ && chips_->isVisibleTo(this)) revealCurrentChip();
}

// Swaps the page in the state area. The loading and failed pages are thrown away when left, while
// the main view is merely hidden, since stepButtons_, the readiness widgets and the content layout
// all belong to it.
void SeasonBuilderScreen::showView(View view) {
  if (stateView_) {
    stateLayout_->removeWidget(stateView_);
    if (stateView_ != main_)
      stateView_->deleteLater();
    else
      stateView_->hide();
  }
  QWidget* next = nullptr;
  switch (view) {
    case View::loading: {
      next = new QWidget;
      next->setObjectName(QStringLiteral("builder-loading"));
      auto* spinner = new QorSpinner(32);
      ui::Column{ui::Stretch{}, ui::align(spinner, Qt::AlignHCenter), ui::Stretch{}}.into(next);
      break;
    }
    case View::failed: {
      auto* line = text(QStringLiteral("Could not load the season:\n") + loadError_.value_or(QString()),
                        QorType::font(14), &QorColors::error, QStringLiteral("builder-load-error"));
      line->setAlignment(Qt::AlignCenter);
      next = new QWidget;
      ui::Column{ui::padding(QorSpace::s24), ui::Stretch{}, line, ui::Stretch{}}.into(next);
      break;
    }
    case View::ready:
      if (!main_) buildMain();
      next = main_;
      break;
  }
  stateView_ = next;
  stateLayout_->addWidget(next);
  next->show();
}

// --- loading ------------------------------------------------------------------------------

QCoro::Task<> SeasonBuilderScreen::load(QPointer<SeasonBuilderScreen> self) {
  if (!self) co_return;
  if (!self->api_) {
    // The hook is read here and not in the constructor, so a publisher set up to the first show
    // still counts. An api given in the options wins over the live one, and the publisher chosen
    // here is then not used.
    CalendarPublisher publish = seasonBuilderRaceHooks().publishCalendar;
    if (!publish) publish = &noPublisher;
    self->api_ = self->options_.api ? *self->options_.api : SeasonBuilderApi::live(publish);
  }
  // A copy, because the screen and its api_ can be destroyed while one of the requests below is
  // out.
  const SeasonBuilderApi api = *self->api_;
  const std::optional<QString> id = self->requestedId_;
  const int generation = self->generation_;
  // The error is carried out of the handler, so that one place below can first check that the
  // screen still exists and then show it.
  std::exception_ptr failure;
  QList<SeasonBasics> seasons;
  LeagueClock clock;
  std::optional<SeasonBasics> basics;
  try {
    seasons = co_await api.seasonsWithConfig();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) {
    try {
      clock = co_await api.leagueClock();
    } catch (...) {
      // The defaults stand in; the basics and calendar steps say so.
      clock = LeagueClock::unread();
    }
    try {
      if (id) {
        basics = co_await api.seasonBasics(*id);
      } else {
        SeasonBasics fresh;
        fresh.timezone = clock.timezone;
        // Sorted before use, as first() has to be the newest season. An empty list leaves the new
        // season with nothing but the clock's time zone set here.
        sortNewestFirst(seasons);
        if (!seasons.isEmpty()) fresh = fresh.copySettingsFrom(seasons.first());
        basics = fresh;
      }
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (!self || self->generation_ != generation) co_return;
  self->loading_ = false;
  if (failure) {
    self->loadError_ = friendlyErrorText(failure);
    self->showView(View::failed);
    co_return;
  }
  // Covers the path with an id, where the list has not been sorted yet; sorting it a second time
  // on the other path changes nothing.
  sortNewestFirst(seasons);
  self->seasons_ = seasons;
  self->leagueClock_ = clock;
  self->basics_ = basics;
  // A link may ask for a later step without naming a season. Those steps work on a season id, so
  // such a link starts at the basics.
  if (!self->hasId()) self->step_ = BuilderStep::basics;
  self->refreshChrome();
  self->showView(View::ready);
  co_await refreshReadiness(self);
}

// Reads the readiness of the season on screen and hands it to the widgets that show it. Callers
// put the new basics in place first, because the id is taken from basics_. Does nothing for a
// season that has no id yet.
QCoro::Task<> SeasonBuilderScreen::refreshReadiness(QPointer<SeasonBuilderScreen> self) {
  if (!self || !self->hasId() || !self->api_) co_return;
  const QString id = *self->basics_->id;
  const int generation = self->generation_;
  // Numbers the reads. When read 4 starts while read 3 is still out, the late answer of 3 finds
  // readinessRead_ at 4 and is dropped, even for the same season.
  const int read = ++self->readinessRead_;
  const SeasonBuilderApi api = *self->api_;
  std::optional<SeasonReadiness> answer;
  std::exception_ptr failure;
  try {
    answer = co_await api.seasonReadiness(id);
  } catch (...) {
    failure = std::current_exception();
  }
  // Only the newest read for the season on screen applies.
  if (!self || self->generation_ != generation || self->readinessRead_ != read) co_return;
  if (failure) {
    // The last readiness that was read stays beside the error, so steps already marked as done
    // keep their mark when one read fails.
    self->readinessError_ = friendlyErrorText(failure);
  } else {
    self->readiness_ = answer;
    self->readinessError_.reset();
  }
  self->readinessChanged();
}

// Creates or updates a season, then takes it over as the one on screen. An error from saveSeason
// is not caught here and goes to the step that awaits the save. The task can also end quietly,
// when the screen is gone or has moved to another season.
QCoro::Task<> SeasonBuilderScreen::save(QPointer<SeasonBuilderScreen> self, SeasonBasics basics) {
  if (!self || !self->api_) co_return;
  const SeasonBuilderApi api = *self->api_;
  const int generation = self->generation_;
  // The ids held before the request. With a and b known and a, b and c read back, only c can be
  // the new season, even if a has the same name and dates.
  QSet<QString> known;
  for (const SeasonBasics& s : self->seasons_)
    if (s.id) known.insert(*s.id);
  SeasonBasics saved = co_await api.saveSeason(basics);
  if (!self || self->generation_ != generation) co_return;
  // An update whose answer lacks the id is still an update of the season that was sent, so no
  // search is needed.
  if (!saved.id && basics.id) saved.id = basics.id;
  if (!saved.id) {
    // The backend took the season but its answer could not be read: find the
    // season it created (same name and dates, not one held before) and take it,
    // so that nobody is invited to create it a second time.
    std::optional<QList<SeasonBasics>> reread;
    try {
      reread = co_await api.seasonsWithConfig();
    } catch (...) {
      log("SeasonBuilder", QStringLiteral("re-reading the seasons after a create failed"));
    }
    if (!self || self->generation_ != generation) co_return;
    std::optional<SeasonBasics> created;
    if (reread) {
      for (const SeasonBasics& s : *reread)
        if (s.id && !known.contains(*s.id) && sameSeason(s, basics)) {
          created = s;
          break;
        }
    }
    if (!created) {
      // Set before the throw: the basics step asks for this flag through the function it got from
      // stepBody and must find it set once the error arrives.
      self->createdUnread_ = true;
      throw BuilderRefusal(QStringLiteral(
          "The season was created, but it could not be read back. Close the builder and open it from the seasons."));
    }
    // A created season was found in reread, so reread holds a list here.
    sortNewestFirst(*reread);
    self->seasons_ = *reread;
    saved = *created;
  }
  self->adopt(saved);
  co_await refreshReadiness(self);
}

// Reads the season again after something else changed it, such as a created calendar or the
// opening. Unlike adopt it leaves seasons_ alone and does not raise generation_, as the id stays
// the same.
QCoro::Task<> SeasonBuilderScreen::reloadSeason(QPointer<SeasonBuilderScreen> self) {
  if (!self || !self->hasId() || !self->api_) co_return;
  const SeasonBuilderApi api = *self->api_;
  const QString id = *self->basics_->id;
  const int generation = self->generation_;
  std::optional<SeasonBasics> fresh;
  try {
    fresh = co_await api.seasonBasics(id);
  } catch (...) {
    // The season on screen stays; its readiness is read all the same.
  }
  // Only the screen's existence is checked here: if another season came on screen meanwhile, the
  // fresh basics are dropped below, but that season's readiness is still read.
  if (!self) co_return;
  if (fresh && self->generation_ == generation) {
    if (!fresh->id) fresh->id = id;
    self->basics_ = fresh;
    // The body key is unchanged, so this updates the title and the buttons but keeps the step's
    // view; the open step therefore gets the new season by hand.
    self->refreshChrome();
    if (self->open_) self->open_->setSeason(*fresh);
  }
  co_await refreshReadiness(self);
}

// Opens the season and passes an error on to the open step, which awaits this. The error is stored
// first because co_await is not allowed inside a catch block, and a readiness read may have to
// come before the rethrow.
QCoro::Task<> SeasonBuilderScreen::openPreSeason(QPointer<SeasonBuilderScreen> self) {
  if (!self || !self->hasId() || !self->api_) co_return;
  const SeasonBuilderApi api = *self->api_;
  const QString id = *self->basics_->id;
  std::exception_ptr failure;
  bool refused = false;
  try {
    co_await api.openPreSeason(id);
  } catch (const BuilderRefusal&) {
    refused = true;
    failure = std::current_exception();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Past the refusal the calendar may have been published before the move
    // failed: the readiness says where the season stands now.
    if (!refused) co_await refreshReadiness(self);
    std::rethrow_exception(failure);
  }
  co_await reloadSeason(self);
}

// Makes a saved season the current one, in basics_ and in the list. A new season has no id before
// its first save, so getting one counts as another season and raises generation_; saving the same
// season again does not.
void SeasonBuilderScreen::adopt(const SeasonBasics& saved) {
  const bool another = !basics_ || basics_->id != saved.id;
  basics_ = saved;
  bool listed = false;
  for (SeasonBasics& s : seasons_)
    if (s.id == saved.id) {
      s = saved;
      listed = true;
    }
  if (!listed) seasons_.prepend(saved);
  sortNewestFirst(seasons_);
  if (another) {
    // Another season: answers still on their way for the old one are dropped.
    ++generation_;
    // The old season's readiness must not mark steps of the new one as done while the new read is
    // out.
    readiness_.reset();
    readinessError_.reset();
  }
  refreshChrome();
  // Follows refreshChrome so that a step view it has just made is told of the cleared readiness
  // too.
  readinessChanged();
}

// --- what is shown ---------------------------------------------------------------------------

QList<SeasonBasics> SeasonBuilderScreen::others() const {
  // The seasons a step may copy from or compare with. While the current season has no id it is not
  // in the list, so the whole list is returned.
  QList<SeasonBasics> out;
  const std::optional<QString> id = basics_ ? basics_->id : std::nullopt;
  for (const SeasonBasics& s : seasons_)
    if (!id || s.id != id) out << s;
  return out;
}

bool SeasonBuilderScreen::stepEnabled(BuilderStep step) const {
  return hasId() || step == BuilderStep::basics;
}

// False until a readiness has been read, so no step shows as done before that.
bool SeasonBuilderScreen::stepDone(BuilderStep step) const {
  return readiness_ && readiness_->stepDone(step);
}

// The one way to change step, used by chips, tiles, the next and back buttons and the readiness
// entries. A step that is not enabled is ignored here, so callers need no check of their own.
void SeasonBuilderScreen::go(BuilderStep step) {
  if (!stepEnabled(step)) return;
  step_ = step;
  readinessOpen_ = false;
  refreshChrome();
}

void SeasonBuilderScreen::toggleReadiness() {
  readinessOpen_ = !readinessOpen_;
  if (bar_) bar_->setOpen(readinessOpen_);
}

// Puts a readiness read behind each change the divisions editor can make. A function that is not
// set stays unset; wrapping it would make it look callable and then fail when called. The other
// members are passed on as they are.
DivisionsEditorApi SeasonBuilderScreen::wrapDivisions(DivisionsEditorApi api) {
  QPointer<SeasonBuilderScreen> self(this);
  DivisionsEditorApi out = api;
  if (api.saveDivision)
    out.saveDivision = [inner = api.saveDivision, self](AdminDivision d) {
      return saveDivisionThen(inner, self, std::move(d));
    };
  if (api.deleteDivision)
    out.deleteDivision = [inner = api.deleteDivision, self](QString id) {
      return deleteDivisionThen(inner, self, std::move(id));
    };
  if (api.copyDivisions)
    out.copyDivisions = [inner = api.copyDivisions, self](QString source) {
      return copyDivisionsThen(inner, self, std::move(source));
    };
  return out;
}

// Builds the main view once. main_ is set first, and applyLayout takes it as the sign that the
// parts exist, so nothing in here may call applyLayout before chips_, tiles_, divider_, side_ and
// barHost_ are set.
void SeasonBuilderScreen::buildMain() {
  using namespace ui;
  main_ = new QWidget;
  main_->setObjectName(QStringLiteral("builder-main"));
  QPointer<SeasonBuilderScreen> self(this);
  const auto goTo = [self](BuilderStep step) {
    if (self) self->go(step);
  };

  auto* chipRow = new QWidget;
  auto* chipLayout = new QHBoxLayout(chipRow);
  chipLayout->setContentsMargins(QorSpace::s16, QorSpace::s4, QorSpace::s16, QorSpace::s4);
  chipLayout->setSpacing(QorSpace::s8);
  auto* tileHost = new QWidget;
  tileHost->setObjectName(QStringLiteral("step-tiles"));
  tileHost->setFixedWidth(240);
  auto* tileLayout = new QVBoxLayout(tileHost);
  tileLayout->setContentsMargins(QorSpace::s4, QorSpace::s16, QorSpace::s4, QorSpace::s16);
  tileLayout->setSpacing(QorSpace::s2);
  // Each step gets two buttons, a chip for narrow windows and a tile for wide ones. Both go into
  // stepButtons_, so their state stays equal and a change of window class only has to switch which
  // row is visible.
  for (BuilderStep step : kSteps) {
    auto* chip = new BuilderStepButton(step, /*tile=*/false);
    auto* tile = new BuilderStepButton(step, /*tile=*/true);
    for (BuilderStepButton* b : {chip, tile}) {
      connect(b, &QAbstractButton::clicked, this, [goTo, step] { goTo(step); });
      stepButtons_ << b;
    }
    chipLayout->addWidget(chip);
    tileLayout->addWidget(tile);
  }
  chipLayout->addStretch();
  tileLayout->addStretch();
  auto* chipScroll = new QScrollArea;
  chipScroll->setObjectName(QStringLiteral("step-chips"));
  chipScroll->setFrameShape(QFrame::NoFrame);
  chipScroll->setWidgetResizable(true);
  chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chipScroll->viewport()->setAutoFillBackground(false);
  chipRow->setAutoFillBackground(false);
  chipScroll->setWidget(chipRow);
  chipScroll->setFixedHeight(56);
  chips_ = chipScroll;
  tiles_ = tileHost;
  divider_ = new BuilderDivider;

  bar_ = new ReadinessBar(goTo, [self] {
    if (self) self->toggleReadiness();
  });
  auto* barHost = new QWidget;
  barHost->setObjectName(QStringLiteral("readiness-bar-host"));
  Column{padding(QorSpace::s16, 0, QorSpace::s16, QorSpace::s8), bar_}.into(barHost);

  sidePanel_ = new ReadinessPanel(readiness_, readinessError_, goTo, /*compact=*/false);
  auto* sideColumn = new QWidget;
  Column{padding(QorSpace::s16), sidePanel_, Stretch{}}.into(sideColumn);
  side_ = new QScrollArea;
  side_->setObjectName(QStringLiteral("readiness-side"));
  side_->setFrameShape(QFrame::NoFrame);
  side_->setWidgetResizable(true);
  side_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Always reserved, so that its width never moves the step beside it.
  side_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  side_->viewport()->setAutoFillBackground(false);
  sideColumn->setAutoFillBackground(false);
  side_->setWidget(sideColumn);

  contentHost_ = new QWidget;
  contentHost_->setObjectName(QStringLiteral("step-content-host"));
  contentLayout_ = new QVBoxLayout(contentHost_);
  contentLayout_->setContentsMargins(0, 0, 0, 0);

  Column{chipScroll, barHost, grow(Row{tileHost, divider_, grow(contentHost_), side_})}.into(main_);
  barHost_ = barHost;
  // Needs contentLayout_, and has to come after the content host is made.
  rebuildBody(true);
  applyLayout();
}

// Compact shows the chips and the readiness bar, medium the chips and the side panel, expanded the
// tiles and the side panel. Bar and medium panel need a season id, so this also has to run when a
// new season gets its id, not only on a resize.
void SeasonBuilderScreen::applyLayout() {
  if (!main_) return;
  const WindowClass cls = windowClassForWidth(width());
  const bool expanded = cls == WindowClass::expanded;
  const bool compact = cls == WindowClass::compact;
  chips_->setVisible(!expanded);
  tiles_->setVisible(expanded);
  divider_->setVisible(expanded);
  barHost_->setVisible(compact && hasId());
  side_->setVisible(expanded || (cls == WindowClass::medium && hasId()));
  side_->setFixedWidth(expanded ? 300 : 260);
  // Resizing within one class stops here. Crossing into another, say from medium to expanded,
  // builds the frame around the step again.
  if (int(cls) != windowClass_) {
    windowClass_ = int(cls);
    rebuildBody(true);  // the step's gutter follows the class
    revealCurrentChip();
  }
}

// Brings title, buttons, layout and step in line with basics_ and step_. It can run before the
// main view exists: then there are no buttons yet, and applyLayout and rebuildBody return at once.
void SeasonBuilderScreen::refreshChrome() {
  title_->setText(hasId() ? QStringLiteral("Build ") + basics_->name : QStringLiteral("New season"));
  title_->setAccessibleName(title_->text());
  for (BuilderStepButton* b : stepButtons_)
    b->setState({stepEnabled(b->step()), b->step() == step_, stepDone(b->step())});
  if (bar_) bar_->setOpen(readinessOpen_);
  applyLayout();
  rebuildBody();
  revealCurrentChip();
}

void SeasonBuilderScreen::revealCurrentChip() {
  // Once the row is laid out at its new width: the current chip is in view,
  // however narrow the row.
  QPointer<SeasonBuilderScreen> self(this);
  // Queued on this object, so Qt drops the call if the screen is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [self] {
        auto* row = self ? qobject_cast<QScrollArea*>(self->chips_) : nullptr;
        if (!row) return;
        for (BuilderStepButton* b : self->stepButtons_)
          if (b->step() == self->step_ && b->parentWidget() == row->widget())
            row->ensureWidgetVisible(b, QorSpace::s16, 0);
      },
      Qt::QueuedConnection);
}

// Pushes the readiness into the existing widgets and does not rebuild the step, so what was typed
// there stays.
void SeasonBuilderScreen::readinessChanged() {
  for (BuilderStepButton* b : stepButtons_)
    b->setState({stepEnabled(b->step()), b->step() == step_, stepDone(b->step())});
  if (sidePanel_) sidePanel_->setReadiness(readiness_, readinessError_);
  if (bar_) bar_->setReadiness(readiness_, readinessError_);
  if (calendar_) calendar_->setReadiness(readiness_, readinessError_);
  if (open_) open_->setReadiness(readiness_);
}

// Gives for example "basics-null" for a new season. Its first save changes the key to one with the
// id, which is what makes the step's view be built afresh for the saved season.
QString SeasonBuilderScreen::keyFor(BuilderStep step) const {
  const QString id = hasId() ? *basics_->id : QStringLiteral("null");
  return builderStepName(step) + QLatin1Char('-') + id;
}

// Builds the frame of the current step: header, body and buttons. Without force it does nothing
// while the key is the same. With force and the same key, as on a theme change, the frame is new
// but the old body moves into it; with another key the body is new as well.
void SeasonBuilderScreen::rebuildBody(bool force) {
  if (!contentLayout_ || !basics_) return;
  const QString key = keyFor(step_);
  if (!force && key == bodyKey_ && content_) return;
  // A layout change keeps the step's view (and what was typed in it): only
  // another step or another season makes it afresh.
  QWidget* keep = nullptr;
  if (key == bodyKey_ && content_) keep = content_->findChild<QWidget*>(QStringLiteral("step-body"));
  bodyKey_ = key;
  // Detached before the old content is deleted, as a widget deletes its children with it.
  if (keep) keep->setParent(nullptr);
  if (content_) {
    contentLayout_->removeWidget(content_);
    content_->deleteLater();
    content_ = nullptr;
  }
  using namespace ui;
  const int gutter = windowClassForWidth(width()) == WindowClass::expanded ? QorSpace::s24 : QorSpace::s16;
  QWidget* body = keep;
  if (!body) {
    body = new QWidget;
    body->setObjectName(QStringLiteral("step-body"));
    auto* holder = new QVBoxLayout(body);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(stepBody(step_));
  }
  auto* header = new QWidget;
  const int number = builderStepNumber(step_);
  Column{
      gap(QorSpace::s2),
      text(QString::number(number) + QStringLiteral(" \u00b7 ") + builderStepLabel(step_), QorType::font(18, 800),
           &QorColors::textPrimary, QStringLiteral("step-title")),
      text(builderStepDescription(step_), QorType::font(12), &QorColors::textMuted, QStringLiteral("step-description"))}
      .into(header);
  // The stages view fills the remaining height and gets neither an outer scroll area nor next and
  // back buttons; the other steps sit in one scrolling column.
  if (step_ == BuilderStep::stages) {
    content_ = new QWidget;
    Column{padding(gutter, QorSpace::s16, gutter, 0), gap(QorSpace::s12), header, grow(body)}.into(content_);
  } else {
    auto* column = new QWidget;
    Column{padding(gutter, QorSpace::s16, gutter, QorSpace::s32),
           gap(QorSpace::s16),
           header,
           body,
           navButtons(),
           Stretch{}}
        .into(column);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    scroll->setWidget(column);
    content_ = scroll;
  }
  content_->setObjectName(QStringLiteral("builder-content"));
  contentLayout_->addWidget(content_);
}

// Makes the buttons to the neighbouring steps. On calendar, index 3, they lead to teams and
// stages; basics has no back button, and open, index 5, has just the one back to stages.
QWidget* SeasonBuilderScreen::navButtons() {
  using namespace ui;
  auto* row = new QWidget;
  const int index = builderStepNumber(step_) - 1;
  QPushButton* back = nullptr;
  QPushButton* next = nullptr;
  QPointer<SeasonBuilderScreen> self(this);
  if (index > 0) {
    const BuilderStep previous = kSteps[index - 1];
    back = qorButton(builderStepLabel(previous), QStringLiteral("step-back"), QorButtonKind::outlined);
    setMaterialButtonIcon(back, kBackIcon, 18, QorColors::accent());
    connect(back, &QPushButton::clicked, this, [self, previous] {
      if (self) self->go(previous);
    });
  }
  // Index 4 is stages, which does not show this row, and index 5 is the last step, so calendar is
  // the last one with a next button.
  if (index < 4) {
    const BuilderStep following = kSteps[index + 1];
    next = qorButton(builderStepLabel(following), QStringLiteral("step-next"), QorButtonKind::filled);
    next->setLayoutDirection(Qt::RightToLeft);  // the arrow after the label
    // Set once when the row is built. That is enough, because a first save changes the body key
    // and so builds the row again.
    next->setEnabled(hasId());
    setMaterialButtonIcon(next, kNextIcon, 18, hasId() ? QorColors::onPrimary() : QorColors::textMuted());
    connect(next, &QPushButton::clicked, this, [self, following] {
      if (self) self->go(following);
    });
  }
  Wrap{gap(QorSpace::s8, QorSpace::s8), when(back != nullptr, Item(back)), when(next != nullptr, Item(next))}.into(row);
  return row;
}

// Makes a step's view and wires it to the api. basics_ and api_ must be set: load fills both
// before the first body is built. The season is handed over as a copy, so later changes have to
// reach a step through its setters or a rebuild.
QWidget* SeasonBuilderScreen::stepBody(BuilderStep step) {
  QPointer<SeasonBuilderScreen> self(this);
  const SeasonBasics season = *basics_;
  // Empty only for a new season, which can be on no step but basics, and that case does not use
  // the id.
  const QString id = season.id.value_or(QString());
  const SeasonBuilderApi api = *api_;
  const auto refresh = [self] {
    if (self) startDetached(refreshReadiness(self));
  };
  switch (step) {
    case BuilderStep::basics: {
      BasicsStep::OnSave onSave = [self](SeasonBasics b) { return save(self, std::move(b)); };
      // Asked when the step calls it, not now, so a create that could not be read back during this
      // very step counts. It is true while creating is still allowed.
      return new BasicsStep(season, others(), std::move(onSave), leagueClock_.problem(),
                            [self] { return !self || !self->createdUnread_; });
    }
    case BuilderStep::divisions: {
      QList<SeasonSetupOption> sources;
      for (const SeasonBasics& s : others())
        if (s.id) sources << SeasonSetupOption{*s.id, s.name, s.status};
      return new DivisionsEditor(season.name, wrapDivisions(api.divisionsEditor(id)), sources);
    }
    case BuilderStep::teams: {
      TeamsStepOps ops;
      // api and id are captured by value, so these functions work on the season the step was made
      // for.
      ops.setupStatus = [api, id] { return api.setupStatus(id); };
      ops.movementProposal = api.movementProposal;
      ops.setupSeason = [api, id](QString previous) { return api.setupSeason(id, std::move(previous)); };
      ops.reloadSeason = [self] { return reloadSeason(self); };
      ops.seasonMovement = api.seasonMovement;
      QPointer<QWidget> context(this);
      ops.applyMovement = [context](QString seasonId, QString name) {
        return showCeremony(context, std::move(seasonId), std::move(name));
      };
      ops.skipMovement = [api](QString seasonId, QString reason) {
        return skipThrough(api, std::move(seasonId), std::move(reason));
      };
      return new TeamsStep(season, others(), std::move(ops));
    }
    case BuilderStep::calendar: {
      CalendarStepOps ops;
      ops.generate = [api, id](CalendarTemplate t, bool dryRun, bool replaceUnraced) {
        return api.generateCalendar(id, std::move(t), dryRun, replaceUnraced);
      };
      ops.routes = api.calendarRoutes;
      ops.onCreated = [self] { return reloadSeason(self); };
      auto* calendar = new CalendarStep(season, initialCalendarTemplate(season, others(), leagueClock_), std::move(ops),
                                        leagueClock_.readFailed);
      // The readiness may have been read before this step was opened, so it is given at once;
      // later reads arrive through readinessChanged.
      calendar->setReadiness(readiness_, readinessError_);
      calendar_ = calendar;
      return calendar;
    }
    case BuilderStep::stages: {
      // An unset hook and a hook that returns no widget end the same way, with an empty widget in
      // the step's place.
      if (const auto& hook = seasonBuilderRaceHooks().stagesStep)
        if (QWidget* list = hook(id, refresh, nullptr)) return list;
      return new QWidget;  // the race builder is not installed
    }
    case BuilderStep::open: {
      OpenStep::MakeButton button;
      if (const auto& hook = seasonBuilderRaceHooks().publishButton)
        button = [hook, id, refresh](QWidget* parent) { return hook(id, refresh, parent); };
      std::function<QCoro::Task<>()> onOpen = [self] { return openPreSeason(self); };
      auto* open = new OpenStep(season, readiness_, std::move(onOpen), std::move(button), [self](BuilderStep s) {
        if (self) self->go(s);
      });
      open_ = open;
      return open;
    }
  }
  return new QWidget;
}

}  // namespace qor
