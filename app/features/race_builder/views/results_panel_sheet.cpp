/*
 * Shows the results of one stage and lets the user upload a results file, ask for a fetch, link
 * results to riders and set or clear the "no results" flag. The four actions are static coroutines
 * holding a QPointer, because the panel can be destroyed while they wait. Each takes the shared
 * busy flag with begin(), calls the service through the injected api, reports with say() and gives
 * the flag back with finish(). Widgets are not updated in place: state lives in the members and
 * rebuild() makes a new body from them. Loading the unlinked rows stays outside the busy flag and
 * is ordered by tickets instead.
 */
#include "app/features/race_builder/views/results_panel_sheet.h"

#include "app/core/config/app_flags.h"
#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/race_builder/views/builder_view_parts.h"
#include "app/features/race_builder/views/link_results.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/unhandled.h"
#include "lib/ui/file_dialogs.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kDownload = 0xe2c4;
constexpr char16_t kUpload = 0xe2c6;

// Functions rather than constants, so the palette is asked when a colour is needed and not once at
// program start.
QColor errorInk() { return QorColors::legible(QorColors::error()); }
QColor warningInk() { return QorColors::legible(QorColors::warning()); }

// The message box: the text on a faint tint of success or error.
class ResultsMessageBox : public QWidget {
 public:
  ResultsMessageBox(const QString& text, bool error) : error_(error) {
    setObjectName(QStringLiteral("results-message-box"));
    auto* line = builderview::text(text, 13, 500, error ? std::function<QColor()>(errorInk)
                                                        : std::function<QColor()>(&QorColors::textPrimary),
                                   QStringLiteral("results-message"));
    ui::Column{ui::padding(QorSpace::s12), line}.into(this);
  }

 protected:
  // Painted by hand under the child text line. The colour is read on each paint and thinned to 10%
  // opacity, so the text on top keeps its contrast.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = error_ ? QorColors::error() : QorColors::success();
    fill.setAlphaF(0.10);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(path, fill);
  }

 private:
  bool error_;
};

// Gives nullopt when the dialog returns no path, which upload() takes as a quiet end rather than a
// failure. The options are a local of the coroutine, so they stay alive while the dialog is open.
QCoro::Task<std::optional<QJsonValue>> pickJsonFile(QWidget* context) {
  FileDialogOptions options;
  options.title = QStringLiteral("Results file");
  options.nameFilters = {QStringLiteral("JSON (*.json)")};
  const std::optional<QString> path = co_await fileDialogs().openFile(context, options);
  if (!path) co_return std::nullopt;
  co_return readResultsFile(*path);
}

}  // namespace

// Wires the panel's calls to the shared service. The lambdas capture nothing, so a coroutine can
// copy the whole api and go on using it after the panel is gone.
ResultsPanelApi ResultsPanelApi::plain() {
  ResultsPanelApi api;
  api.upload = [](QString stageId, std::optional<QString> divisionId, QJsonValue payload) {
    return RaceBuilderService::instance().uploadResults(std::move(stageId), std::move(divisionId), std::move(payload));
  };
  api.pickJson = [](QWidget* context) { return pickJsonFile(context); };
  api.requestFetch = [](QString stageId, QString divisionId) {
    return RaceBuilderService::instance().requestResultsFetch(std::move(stageId), std::move(divisionId));
  };
  api.markNoResults = [](QString stageId, bool value) {
    return RaceBuilderService::instance().markNoResults(std::move(stageId), value);
  };
  api.unlinked = [](QString stageId) { return RaceBuilderService::instance().unlinkedResults(std::move(stageId)); };
  api.linkRider = [](QString riderId, qint64 zwiftId) {
    return RaceBuilderService::instance().linkRider(std::move(riderId), zwiftId);
  };
  api.searchRiders = [](QString query) { return RaceBuilderService::instance().searchRiders(std::move(query)); };
  return api;
}

// Rethrows the stored exception because its type can only be told in a catch clause. An Error of
// kind "FormatException" shows its own message; the others go through friendlyErrorText. The
// pointer must not be null, since rethrowing a null one is undefined; finish() checks that first.
QString resultsPanelFailureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Error& e) {
    if (e.kind() == u"FormatException") return e.message();
    return friendlyErrorText(e);
  } catch (const std::exception& e) {
    return friendlyErrorText(e);
  } catch (...) {
  }
  return friendlyErrorText(failure);
}

ResultsPanelSheet::ResultsPanelSheet(Inputs inputs, QWidget* parent) : QWidget(parent), in_(std::move(inputs)) {
  setObjectName(QStringLiteral("results-panel"));
  noResults_ = in_.stage.noResults;
  // Runs before the layout is made: this fills pendingFetch_ while the layout_ check in setInfo()
  // skips the rebuild, so the body is first built by the rebuild() below, from complete state.
  setInfo(in_.info);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(20, 20, 20, 20);
  rebuild();
  // The load runs detached and catches its own read failure, so the panel appears at once and the
  // rows follow.
  startDetached(loadUnlinked(QPointer<ResultsPanelSheet>(this)));
}

ResultsPanelSheet::~ResultsPanelSheet() = default;

// Replaces the console info and derives pendingFetch_ from it again. Clearing first drops requests
// the new info no longer lists, including one that fetch() added locally. Requests without a
// division are left out because the map is keyed by division id.
void ResultsPanelSheet::setInfo(std::optional<StageConsoleInfo> info) {
  in_.info = std::move(info);
  pendingFetch_.clear();
  if (in_.info)
    for (const FetchRequest& r : in_.info->fetchRequests)
      if (r.divisionId) pendingFetch_.insert(*r.divisionId, r.requestedAt);
  if (layout_) rebuild();
}

QString ResultsPanelSheet::divisionName(const QString& id) const {
  for (const BuilderDivision& d : in_.divisions)
    if (d.id == id) return d.name;
  return QStringLiteral("Division");
}

// Gives the first reason that forbids a fetch, or nullopt when it is allowed. The order decides
// the text shown: a cancelled stage during a hold reports the hold. The text is also the button's
// tool tip.
std::optional<QString> ResultsPanelSheet::fetchOff(const StageMapping& mapping) const {
  const BuilderStage& s = in_.stage;
  if (in_.onHold) return QStringLiteral("Seasons are on hold: the results fetcher is paused");
  if (s.cancelledAt) return QStringLiteral("The stage is cancelled");
  if (!s.publishedAt) return QStringLiteral("Publish the stage first");
  // A stage without a date counts as not started. With a race at 18:00, a clock at 17:59 is
  // refused and one at exactly 18:00 passes.
  if (!s.raceDate || *s.raceDate > clock().nowDateTime()) return QStringLiteral("The race has not started yet");
  if (noResults_) return QStringLiteral("The stage is marked as having no results");
  // Either id is enough: a missing or blank id in the mapping blocks the fetch only when the stage
  // has none of its own.
  if (mapping.zpEventId.value_or(QString()).trimmed().isEmpty() && !s.zwiftpowerEventId)
    return QStringLiteral("No ZwiftPower event id: add it in the stage editor");
  return std::nullopt;
}

// Replaces the previous message and redraws. It leaves the busy flag alone, so an action can
// report midway while its buttons stay disabled until finish().
void ResultsPanelSheet::say(const QString& text, bool error) {
  message_ = text;
  messageIsError_ = error;
  rebuild();
}

// Takes the busy flag and redraws with the buttons disabled. On false the caller must leave
// without calling finish(), because the flag belongs to another action. After true it must reach
// finish(), or the buttons stay disabled.
bool ResultsPanelSheet::begin() {
  if (busy_) return false;
  busy_ = true;
  rebuild();
  return true;
}

// Static with a QPointer because the panel may be gone by now. A null failure keeps whatever say()
// has shown; a real one replaces it.
void ResultsPanelSheet::finish(QPointer<ResultsPanelSheet> self, std::exception_ptr failure) {
  if (!self) return;
  if (failure) {
    self->message_ = resultsPanelFailureText(failure);
    self->messageIsError_ = true;
  }
  self->busy_ = false;
  self->rebuild();
}

QCoro::Task<> ResultsPanelSheet::loadUnlinked(QPointer<ResultsPanelSheet> self) {
  if (!self) co_return;
  // Loads can overlap, for example the one from the constructor and the one after an upload. If
  // the first answers last, its ticket is no longer the newest and its rows are dropped, so old
  // data cannot overwrite new.
  const LoadTicket ticket = self->unlinkedLoads_.take();
  auto read = self->in_.api.unlinked(self->in_.stage.id);
  std::exception_ptr failure;
  QList<UnlinkedResult> rows;
  try {
    rows = co_await std::move(read);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self || !ticket.isNewest()) co_return;
  if (failure)
    self->say(QStringLiteral("Could not load the unlinked results: ") + friendlyErrorText(failure), true);
  else
    self->unlinked_ = rows;
  // Cleared on failure too, so the progress bar does not run on. Later loads do not set it again
  // here: the present rows stay visible until new ones arrive.
  self->unlinkedLoading_ = false;
  self->rebuild();
}

// Picks a file and sends it for one division, or for the whole stage when divisionId is empty. The
// busy flag is held from before the dialog until the unlinked rows have been read again.
QCoro::Task<> ResultsPanelSheet::upload(QPointer<ResultsPanelSheet> self, std::optional<QString> divisionId) {
  if (!self || !self->begin()) co_return;
  // The api, stage id and callback are copied before the first wait. Reading them through self
  // later would fail once the panel is closed.
  const ResultsPanelApi api = self->in_.api;
  const QString stageId = self->in_.stage.id;
  const std::function<void()> changed = self->in_.onChanged;
  std::exception_ptr failure;
  bool reload = false;
  try {
    const std::optional<QJsonValue> payload = co_await api.pickJson(self.data());
    // Nothing is sent if no file was chosen or the panel closed meanwhile. Once the upload has
    // begun, closing the panel no longer stops onChanged, so the host still learns of the new
    // rows.
    if (payload && self) {
      const IngestResult result = co_await api.upload(stageId, divisionId, *payload);
      if (self) self->say(result.message(), !result.ok);
      if (result.ok) {
        if (changed) changed();
        reload = true;
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // self is checked again because the callback may have closed the panel. The reload comes before
  // finish(), so the buttons stay off until it ends.
  if (reload && self) co_await loadUnlinked(self);
  finish(self, failure);
}

QCoro::Task<> ResultsPanelSheet::fetch(QPointer<ResultsPanelSheet> self, StageMapping mapping) {
  if (!self || !self->begin()) co_return;
  const ResultsPanelApi api = self->in_.api;
  const QString stageId = self->in_.stage.id;
  const std::function<void()> changed = self->in_.onChanged;
  std::exception_ptr failure;
  try {
    const FetchRequest answer = co_await api.requestFetch(stageId, mapping.divisionId);
    if (self) {
      // Stored before say(), whose rebuild reads the map to draw the "waiting for the fetcher"
      // line. The entry lasts until setInfo() derives the map again.
      self->pendingFetch_.insert(mapping.divisionId, answer.requestedAt);
      const QString name = self->divisionName(mapping.divisionId);
      // A request that was already waiting is no failure: the text says so, with its time if
      // known, and onChanged runs in both cases.
      if (answer.existing) {
        QString text = QStringLiteral("Already asked");
        if (answer.requestedAt) text += QStringLiteral(" at ") + builderview::localTime(*answer.requestedAt);
        self->say(text + QStringLiteral(": the fetcher fetches ") + name + QStringLiteral(" on its next run."));
      } else {
        self->say(QStringLiteral("Asked the results fetcher for ") + name +
                  QStringLiteral(". It fetches on its next run, within 20 minutes."));
      }
    }
    if (changed) changed();
  } catch (...) {
    failure = std::current_exception();
  }
  finish(self, failure);
}

QCoro::Task<> ResultsPanelSheet::markNoResults(QPointer<ResultsPanelSheet> self, bool value) {
  if (!self || !self->begin()) co_return;
  const ResultsPanelApi api = self->in_.api;
  const QString stageId = self->in_.stage.id;
  const std::function<void()> changed = self->in_.onChanged;
  std::exception_ptr failure;
  try {
    co_await api.markNoResults(stageId, value);
    if (self) {
      // Changed only after the service has accepted the value, so a failure leaves the flag and
      // its button as they were. It is set before say() so that the rebuild already offers the
      // opposite action.
      self->noResults_ = value;
      self->say(value ? QStringLiteral("Marked as raced without results. The stage tick closes it (not while seasons "
                                       "are on hold).")
                      : QStringLiteral("The \"no results\" flag is cleared."));
    }
    if (changed) changed();
  } catch (...) {
    failure = std::current_exception();
  }
  finish(self, failure);
}

QCoro::Task<> ResultsPanelSheet::link(QPointer<ResultsPanelSheet> self, UnlinkedResult result) {
  // A row without a Zwift id offers no link: nothing would say whose results these are.
  if (!self || self->busy_ || !result.zwiftId || self->in_.seasonFinished) co_return;
  const qint64 zwiftId = *result.zwiftId;
  const ResultsPanelApi api = self->in_.api;
  // The rider is chosen before the busy flag is taken, so a dismissed dialog needs no finish().
  // Another action may start in the meantime; begin() then refuses and the choice is dropped.
  const std::optional<LinkCandidate> candidate = co_await LinkRiderDialog::pick(self.data(), result, api);
  if (!candidate || !self) co_return;
  if (!self->begin()) co_return;
  const std::function<void()> changed = self->in_.onChanged;
  std::exception_ptr failure;
  bool reload = false;
  try {
    const RiderLinkOutcome outcome = co_await api.linkRider(candidate->id, zwiftId);
    // The Zwift id is set either way: the rows and the host read again.
    reload = true;
    // An incomplete outcome is shown in the error style, yet the reload and onChanged still
    // follow.
    if (self) self->say(outcome.message(candidate->name, zwiftId), !outcome.complete());
    if (changed) changed();
  } catch (...) {
    failure = std::current_exception();
  }
  if (reload && self) co_await loadUnlinked(self);
  finish(self, failure);
}

// Builds the row of one mapped division, or of the whole stage when there is no mapping. The key,
// the division id or "stage", ends the object names and keeps the rows apart.
QWidget* ResultsPanelSheet::uploadRow(const std::optional<StageMapping>& mapping) {
  using namespace ui;
  const std::optional<QString> divisionId = mapping ? std::optional<QString>(mapping->divisionId) : std::nullopt;
  const QString key = divisionId.value_or(QStringLiteral("stage"));
  const QString category = mapping && !mapping->zpCategory.trimmed().isEmpty() ? mapping->zpCategory : QStringLiteral("—");
  const QString label = mapping ? divisionName(mapping->divisionId) + QStringLiteral(" · category ") + category
                                : QStringLiteral("Whole stage (no division mapped)");
  const std::optional<StageIngestion> last = in_.info ? in_.info->lastFor(divisionId) : std::nullopt;
  QString lastText = QStringLiteral("Nothing uploaded yet");
  if (last) {
    // The time is put in front only when known; otherwise the line is the summary alone.
    lastText = last->fetchedAt ? builderview::localTime(*last->fetchedAt) + QStringLiteral(" · ") : QString();
    lastText += last->summary();
  }
  auto* lastLine = builderview::text(lastText, 12, 400,
                                     last && last->error ? std::function<QColor()>(errorInk)
                                                         : std::function<QColor()>(&QorColors::textSecondary),
                                     QStringLiteral("results-last-") + key);
  QWidget* pending = nullptr;
  // The widget stays null without a waiting request, and the condition in the column below then
  // leaves it out. The stored time is optional, so the text also has to read well without it.
  if (divisionId && pendingFetch_.contains(*divisionId)) {
    QString text = QStringLiteral("Fetch asked for");
    if (const auto at = pendingFetch_.value(*divisionId)) text += QStringLiteral(" ") + builderview::localTime(*at);
    pending = builderview::text(text + QStringLiteral(" · waiting for the fetcher"), 12, 600, warningInk,
                                QStringLiteral("results-pending-") + key);
  }
  std::vector<Item> buttons;
  QPointer<ResultsPanelSheet> self(this);
  // A fetch request needs a division id, so the whole-stage row offers upload only, as do the
  // other rows while the fetcher flag is off.
  if (mapping && AppFlags::instance().isOn(AppFlag::zwiftFetcherLive)) {
    auto* fetchButton =
        qorButton(QStringLiteral("Fetch now"), QStringLiteral("results-fetch-") + key, QorButtonKind::outlined,
                  QorButtonTone::accent, kDownload, 16);
    const std::optional<QString> off = fetchOff(*mapping);
    // Being busy disables the button but leaves the tool tip; a reason from fetchOff() does both.
    fetchButton->setEnabled(!busy_ && !off);
    setPlainToolTip(fetchButton,
                    off.value_or(QStringLiteral("The results fetcher fetches this division from ZwiftPower on its next run")));
    // A copy, because the click comes long after this call and the parameter is only a reference.
    const StageMapping m = *mapping;
    connect(fetchButton, &QPushButton::clicked, this, [self, m] { startDetached(fetch(self, m)); });
    buttons.push_back(fetchButton);
  }
  auto* uploadButton = qorButton(QStringLiteral("Upload JSON"), QStringLiteral("results-upload-") + key,
                                 QorButtonKind::outlined, QorButtonTone::accent, kUpload, 16);
  // Uploading by hand is held to fewer rules than fetching: a hold, an unpublished stage or a
  // future race date does not disable it.
  uploadButton->setEnabled(!busy_ && !in_.stage.isCancelled());
  connect(uploadButton, &QPushButton::clicked, this, [self, divisionId] { startDetached(upload(self, divisionId)); });
  buttons.push_back(uploadButton);
  QWidget* row = Column{gap(QorSpace::s4),
                        builderview::text(label, 14, 700, &QorColors::textPrimary, QStringLiteral("results-label-") + key),
                        lastLine, when(pending != nullptr, Item(pending)), Wrap{gap(QorSpace::s8, QorSpace::s4), buttons}}
                     .widget();
  row->setObjectName(QStringLiteral("results-row-") + key);
  return row;
}

QWidget* ResultsPanelSheet::unlinkedSection() {
  using namespace ui;
  std::vector<Item> items;
  items.push_back(builderview::sectionLabel(QStringLiteral("UNLINKED RIDERS")));
  if (unlinkedLoading_) {
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("results-unlinked-loading"));
    // A range of 0 to 0 makes Qt show a moving bar without a percentage, as the length of the load
    // is unknown.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    items.push_back(bar);
  } else if (unlinked_.isEmpty()) {
    items.push_back(builderview::text(QStringLiteral("Every result is linked to a rider."), 13, 400,
                                      &QorColors::textMuted, QStringLiteral("results-all-linked")));
  } else {
    // The rows of a finished season stay listed, but their link buttons are disabled, and link()
    // refuses such a season as well.
    if (in_.seasonFinished)
      items.push_back(builderview::text(
          QStringLiteral("This season is finished: its results stay as they were scored, so they can no longer be "
                         "linked to a rider."),
          13, 400, &QorColors::textSecondary, QStringLiteral("results-link-finished")));
    QPointer<ResultsPanelSheet> self(this);
    for (qsizetype i = 0; i < unlinked_.size(); ++i) {
      const UnlinkedResult& r = unlinked_[i];
      // Position 3, rider "Rider A", Zwift id 1234 and category B give "3. Rider A · Zwift 1234 ·
      // B". A missing position or category is simply left out, while a missing Zwift id is spelled
      // out.
      QString line;
      if (r.finishPosition) line += QString::number(*r.finishPosition) + QStringLiteral(". ");
      line += r.riderName + QStringLiteral(" · Zwift ");
      line += r.zwiftId ? QString::number(*r.zwiftId) : QStringLiteral("— (no Zwift id)");
      if (r.category && !r.category->isEmpty()) line += QStringLiteral(" · ") + *r.category;
      const QString key = r.rowKey(i);
      auto* text = builderview::text(line, 13, 400, &QorColors::textPrimary, QStringLiteral("unlinked-text-") + key);
      text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      QWidget* button = nullptr;
      if (r.canLink()) {
        auto* b = qorButton(QStringLiteral("Link to rider"), QStringLiteral("link-") + key, QorButtonKind::text);
        b->setEnabled(!busy_ && !in_.seasonFinished);
        // Copied because loadUnlinked() can replace the list, and with it the row behind the
        // reference, before the button is clicked.
        const UnlinkedResult row = r;
        connect(b, &QPushButton::clicked, this, [self, row] { startDetached(link(self, row)); });
        button = b;
      }
      QWidget* rowWidget = Row{gap(QorSpace::s8), grow(text), when(button != nullptr, Item(button))}.widget();
      rowWidget->setObjectName(QStringLiteral("unlinked-") + key);
      items.push_back(rowWidget);
    }
  }
  return Column{gap(QorSpace::s8), items}.widget();
}

// Builds the body anew from the members, so a change in state needs a call to it to become
// visible. Whatever a widget inside the body holds itself is lost with it.
void ResultsPanelSheet::rebuild() {
  using namespace ui;
  const BuilderStage& s = in_.stage;
  // The console info has the detailed counts; without it only the row count known to the stage is
  // filled in.
  StageResultCounts counts;
  if (in_.info) counts = in_.info->results;
  else counts.rows = s.resultCount;
  const bool fetcherLive = AppFlags::instance().isOn(AppFlag::zwiftFetcherLive);
  std::vector<Item> items;
  items.push_back(builderview::text(QStringLiteral("Results · Stage ") + QString::number(s.stageNumber) +
                                        QStringLiteral(" · ") + s.name,
                                    18, 800, &QorColors::textPrimary, QStringLiteral("results-title")));
  items.push_back(builderview::text(counts.summary(), 13, 400, &QorColors::textSecondary,
                                    QStringLiteral("results-summary")));
  if (s.isCancelled()) {
    QString text = QStringLiteral("Cancelled");
    if (s.cancelReason && !s.cancelReason->isEmpty()) text += QStringLiteral(": ") + *s.cancelReason;
    items.push_back(builderview::text(text + QStringLiteral(" — no results can be added."), 13, 600, errorInk,
                                      QStringLiteral("results-cancelled")));
  }
  if (message_) items.push_back(new ResultsMessageBox(*message_, messageIsError_));
  items.push_back(builderview::sectionLabel(QStringLiteral("UPLOAD RESULTS")));
  items.push_back(builderview::text(
      fetcherLive ? QStringLiteral("The results fetcher fetches each division from ZwiftPower after the race. Fetch "
                                   "now asks it to fetch one division on its next run (within 20 minutes). Upload JSON "
                                   "sends the fetcher's file yourself. Uploading again updates the rows; the stage "
                                   "tick scores them.")
                  : QStringLiteral("Results are entered by hand for now: the automatic fetch from ZwiftPower is not "
                                   "running yet. Upload JSON sends a division's results file. Uploading again updates "
                                   "the rows; the stage tick scores them."),
      13, 400, &QorColors::textSecondary, QStringLiteral("results-intro")));
  if (in_.onHold && fetcherLive)
    items.push_back(builderview::text(
        QStringLiteral("Seasons are on hold: the results fetcher is paused, so Fetch now is off."), 13, 600,
        warningInk, QStringLiteral("results-fetch-hold")));
  // A stage without mappings still gets one row, so its results can be uploaded without a
  // division.
  if (s.mappings.isEmpty()) items.push_back(uploadRow(std::nullopt));
  for (const StageMapping& m : s.mappings) items.push_back(uploadRow(m));
  items.push_back(unlinkedSection());
  const bool raced = s.raceDate && *s.raceDate < clock().nowDateTime();
  // Offered only for a race that is over, not cancelled and without rows by either count. An unset
  // flag can then be set whatever the status; a set one can be cleared until the stage is
  // "completed", after which the section is gone.
  if (!s.isCancelled() && s.resultCount <= 0 && counts.rows == 0 && raced &&
      (!noResults_ || s.status != u"completed")) {
    items.push_back(builderview::sectionLabel(QStringLiteral("NO RESULTS")));
    auto* b = qorButton(noResults_ ? QStringLiteral("Clear \"no results\"") : QStringLiteral("Mark no results"),
                        QStringLiteral("results-no-results"), QorButtonKind::outlined);
    b->setEnabled(!busy_);
    QPointer<ResultsPanelSheet> self(this);
    // Fixed when the button is built, so a click sends what its label says.
    const bool value = !noResults_;
    connect(b, &QPushButton::clicked, this, [self, value] { startDetached(markNoResults(self, value)); });
    items.push_back(align(Item(b), Qt::AlignLeft));
  }
  QWidget* body = Column{gap(QorSpace::s12), items, Stretch{}}.widget();
  if (body_) {
    delete layout_->replaceWidget(body_, body);  // the replaced item is ours to delete
    // The rebuild can be started by a click on a button inside the old body. Deleting that body at
    // once would destroy the button while its signal is still being handled, so it is hidden now
    // and deleted from the event loop later.
    body_->hide();
    body_->deleteLater();
  } else {
    layout_->addWidget(body);
  }
  body_ = body;
  // Qt would show a widget newly added to a visible parent only later, from the event loop;
  // showing it here avoids a gap after the old body is hidden.
  body_->show();
}

}  // namespace qor
