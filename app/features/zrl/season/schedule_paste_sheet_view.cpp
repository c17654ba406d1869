/*
 * Builds a three-step sheet that turns pasted lines into a season of ZRL races. The step bodies
 * are built once and stay alive; moving between steps only hides one and shows another, so typed
 * text survives. The inputs write into one shared PasteSheetState, and its changed signal leads to
 * refresh, which brings tabs, buttons and error line in step with it. The warnings and preview
 * rows are costlier, so they are rebuilt only when the state's revision differs from the one
 * shown. Creating runs as a coroutine that holds the sheet open until the answer arrives, then
 * closes it with the number made.
 */
#include "app/features/zrl/season/schedule_paste_sheet_view.h"

#include "app/core/calendar/zwift_route_catalogue.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/league_time.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/motion/qor_cross_fade.h"
#include "app/core/widgets/overlay/overlay_hold.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_drop_down.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_stepper.h"
#include "app/core/widgets/qor_tab_bar.h"
#include "app/core/zrl/views/zrl_league_fields.h"
#include "app/features/zrl/season/schedule_paste_state.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/flow_layout.h"
#include "lib/ui/layout/layout_builder.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace qor {

namespace {

constexpr int kSeasonMax = 40;
constexpr int kSquadMax = 20;
constexpr int kWtrlMax = 300;

// Monday first: day number d, from 1 to 7, is found at index d - 1.
const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
// These keys are what the state stores and what the chips' object names end in; the visible text
// comes from pastedFormatLabel.
const char* const kFormats[] = {"race_of_truth", "scratch", "points", "ttt", "other"};

QorStateText* caption(const QString& text, const QString& key = {}) {
  return qorParagraph(text, QorType::font(12, 600), &QorColors::textSecondary, key);
}

QorStateText* muted(const QString& text, const QString& key = {}) {
  return qorParagraph(text, QorType::font(12), &QorColors::textMuted, key);
}

QLineEdit* field(const QString& key, const QString& text, const QString& hint, int maxLength) {
  auto* edit = new QLineEdit;
  edit->setObjectName(key);
  edit->setPlaceholderText(hint);
  edit->setMaxLength(maxLength);
  edit->setText(text);
  edit->setMinimumHeight(QorSize::control);
  // Ignoring the width hint lets the field take whatever width the layout gives, so it never
  // forces the sheet wider.
  edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return edit;
}

QComboBox* dropDown(const QString& key) {
  return qorDropDown(key, 8);
}

// The layout reparents the children to the new box, so they are deleted with it.
QWidget* column(QList<QWidget*> children, int gap = QorSpace::s12) {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(gap);
  for (QWidget* child : children) layout->addWidget(child);
  return box;
}

QString plural(qsizetype n) {
  return QString::number(n) + (n == 1 ? QStringLiteral(" race") : QStringLiteral(" races"));
}

void clearLayout(QWidget* host) {
  // Called from a drop-down's own signal: its row goes later, not under it.
  while (QLayoutItem* item = host->layout()->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    }
    // takeAt gives up ownership of the item, so it is deleted here. That does not delete the
    // widget it held, which is why the widget gets its own deleteLater.
    delete item;
  }
}

}  // namespace

SchedulePasteSheet::SchedulePasteSheet(QString teamId, SchedulePasteSheetArgs args, QorModal& modal, QWidget* parent)
    : QWidget(parent), modal_(&modal) {
  using namespace ui;
  setObjectName(QStringLiteral("paste-sheet"));
  // Must exist before the step builders run, because they read their starting values from it.
  state_ = new PasteSheetState(std::move(teamId), std::move(args), this);
  QPointer<SchedulePasteSheet> self(this);

  QFont headingFont = QorType::headingStyle().font;
  headingFont.setWeight(QFont::Bold);
  auto* title = qorParagraph(QStringLiteral("ZRL season"), headingFont, &QorColors::textPrimary,
                             QStringLiteral("paste-title"));
  auto* intro = qorParagraph(
      QStringLiteral("The whole season in one paste: the shared details once, then one race per line."),
      QorType::font(13), &QorColors::textMuted, QStringLiteral("paste-intro"));

  steps_ = new QorTabBar;
  steps_->setObjectName(QStringLiteral("paste-steps"));
  steps_->setUsesScrollButtons(true);
  steps_->setExpanding(false);
  const QStringList names = {QStringLiteral("The season"), QStringLiteral("Race rules"), QStringLiteral("The races")};
  // The tab text is a one-digit number, a space and the name, as in "2 Race rules". refresh cuts
  // off those first two characters for the Next button, so both places must change together.
  for (int i = 0; i < names.size(); ++i) steps_->addTab(QString::number(i + 1) + QLatin1Char(' ') + names[i]);
  // Connected after the tabs are added: adding the first tab already emits currentChanged, and
  // showStep needs bodies_ and fade_, which are only filled further down.
  connect(steps_, &QTabBar::currentChanged, this, [this](int i) {
    if (i >= 0 && i != state_->step) showStep(i);
  });

  // The order must match the tab names above, since a step number indexes both.
  bodies_ = {seasonStep(), rulesStep(), racesStep()};
  bodyHost_ = new QWidget;
  auto* hostLayout = new QVBoxLayout(bodyHost_);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* body : bodies_) {
    hostLayout->addWidget(body);
    body->setVisible(body == bodies_.front());
  }
  fade_ = std::make_unique<QorCrossFade>(bodyHost_);

  back_ = qorButton(QStringLiteral("Back"), QStringLiteral("paste-back"), QorButtonKind::text);
  next_ = qorButton(QString(), QStringLiteral("paste-next"), QorButtonKind::filled);
  connect(back_, &QPushButton::clicked, this, [this] { showStep(state_->step - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { showStep(state_->step + 1); });
  auto* footer = muted(QStringLiteral("Every rider gets one Mail for the whole season — not one per race."),
                       QStringLiteral("paste-footer"));

  Column{padding(QorSpace::s24, 0, QorSpace::s24, QorSpace::s24),
         gap(QorSpace::s12),
         align(makeSheetHandle(), Qt::AlignHCenter),
         title,
         intro,
         steps_,
         bodyHost_,
         Row{gap(QorSpace::s8), back_, Stretch{}, next_},
         footer}
      .into(this);
  setMinimumWidth(320);
  // The steps write some values without any signal, so those handlers call refresh themselves or
  // need no redraw. The direct call below sets the texts and visibility left open so far, such as
  // the Next label.
  connect(state_, &PasteSheetState::changed, this, [this] { refresh(); });
  refresh();
}

QWidget* SchedulePasteSheet::seasonStep() {
  auto* season = field(QStringLiteral("paste-season"), state_->season, QStringLiteral("e.g. ZRL 2026/27 Round 1"),
                       kSeasonMax);
  auto* squad = field(QStringLiteral("paste-squad"), state_->squad, QStringLiteral("A, B … one paste per squad"),
                      kSquadMax);
  // Plain writes with no refresh: nothing else on the sheet shows the season or squad text.
  connect(season, &QLineEdit::textChanged, this, [this](const QString& t) { state_->season = t; });
  connect(squad, &QLineEdit::textChanged, this, [this](const QString& t) { state_->squad = t; });
  // The callback keeps the chosen league in the state and hands the same value back to the fields,
  // so the two do not drift apart.
  league_ = new ZrlLeagueFields(
      state_->league,
      [this](ZrlLeagueValue value) {
        state_->league = value;
        league_->setValue(value);
      },
      QStringLiteral("paste"));
  return column({column({caption(QStringLiteral("ZRL season")), season}, QorSpace::s4),
                 column({caption(QStringLiteral("Squad (optional)")), squad}, QorSpace::s4), league_});
}

QWidget* SchedulePasteSheet::rulesStep() {
  auto* chips = new QWidget;
  auto* flow = new ui::FlowLayout(chips);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setSpacings(QorSpace::s8, QorSpace::s8);
  for (const char* key : kFormats) {
    const QString k = QLatin1String(key);
    auto* chip = new QorChoiceChip(pastedFormatLabel(k), QStringLiteral("paste-format-") + k, chips);
    flow->addWidget(chip);
    // Kept as key and chip pairs so that refresh can mark the one whose key equals the state's
    // format; with no format chosen, none is marked.
    formatChips_.append({k, chip});
    connect(chip, &QAbstractButton::clicked, this, [this, k] {
      // A second tap on the chosen format leaves lines without one as they are.
      state_->format = state_->format == k ? std::nullopt : std::optional(k);
      // Writing format directly does not announce a change, so the chips are redrawn by hand.
      refresh();
    });
  }
  auto* starters = new QorStepper(QStringLiteral("Starters per race"), 1, 8, state_->startersWanted,
                                  QStringLiteral("paste-starters"));
  auto* reserves = new QorStepper(QStringLiteral("Reserves"), 0, 6, state_->reservesMax,
                                  QStringLiteral("paste-reserves"));
  auto* answerDays = new QorStepper(QStringLiteral("Answers due, days before the race"), 1, 14, state_->answerDays,
                                    QStringLiteral("paste-answer-days"));
  connect(starters, &QorStepper::valueChanged, this, [this](int v) { state_->startersWanted = v; });
  connect(reserves, &QorStepper::valueChanged, this, [this](int v) { state_->reservesMax = v; });
  connect(answerDays, &QorStepper::valueChanged, this, [this](int v) { state_->answerDays = v; });

  weekday_ = dropDown(QStringLiteral("paste-deadline-day"));
  // The item data is the day number and the index is one less: a stored weekday of 2 selects index
  // 1, "the Tue before".
  for (int d = 1; d <= 7; ++d)
    weekday_->addItem(QStringLiteral("the ") + QLatin1String(kDays[d - 1]) + QStringLiteral(" before"), d);
  weekday_->setCurrentIndex(state_->wtrlWeekday - 1);
  hour_ = dropDown(QStringLiteral("paste-deadline-hour"));
  // Padded to two digits, so 7 reads "07:00". The items start at hour 0, which makes the index
  // equal to the hour.
  for (int h = 0; h < 24; ++h) hour_->addItem(QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')), h);
  hour_->setCurrentIndex(state_->wtrlHour);
  connect(weekday_, &QComboBox::currentIndexChanged, this, [this](int i) {
    state_->wtrlWeekday = i >= 0 ? weekday_->itemData(i).toInt() : 1;  // a cleared choice is Monday
  });
  connect(hour_, &QComboBox::currentIndexChanged, this, [this](int i) {
    // With no choice the index is -1, and the hour falls back to 18.
    state_->wtrlHour = i >= 0 ? hour_->itemData(i).toInt() : 18;
  });
  auto* deadline = new QWidget;
  {
    using namespace ui;
    Row{gap(QorSpace::s8), grow(weekday_), grow(hour_)}.into(deadline);
  }
  auto* wtrl = field(QStringLiteral("paste-wtrl"), state_->wtrl, QStringLiteral("https://www.wtrl.racing/…"), kWtrlMax);
  // Only a hint for on-screen keyboards; it does not check that the text is a link.
  wtrl->setInputMethodHints(Qt::ImhUrlCharactersOnly);
  connect(wtrl, &QLineEdit::textChanged, this, [this](const QString& t) { state_->wtrl = t; });
  return column({column({caption(QStringLiteral("Format (when a line says none)")), chips}, QorSpace::s4),
                 column({starters, muted(QStringLiteral("WTRL: four or more starters, at most five race."))},
                        QorSpace::s4),
                 reserves, answerDays,
                 column({caption(QStringLiteral("Register on WTRL by")), deadline}, QorSpace::s4),
                 column({caption(QStringLiteral("WTRL team link")), wtrl,
                         muted(QStringLiteral("The team's page on the WTRL site."))},
                        QorSpace::s4)});
}

QWidget* SchedulePasteSheet::racesStep() {
  paste_ = new QPlainTextEdit;
  paste_->setObjectName(QStringLiteral("paste-text"));
  // The Tab key types a tab instead of moving the focus, because tabs may separate the parts of a
  // line.
  paste_->setTabChangesFocus(false);
  // The box grows between about 4 and 12 lines of its font, plus 16 pixels. With a line spacing of
  // 15 that is 76 to 196 pixels; longer pastes scroll.
  const int line = QFontMetrics(paste_->font()).lineSpacing();
  paste_->setMinimumHeight(line * 4 + 16);
  paste_->setMaximumHeight(line * 12 + 16);
  paste_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  connect(paste_, &QPlainTextEdit::textChanged, this, [this] {
    state_->setPasteText(paste_->toPlainText());
  });
  auto* help = muted(QStringLiteral("Tabs, commas or · between the parts; \"4 Nov 19:00\" works too\n"
                                    "Round 1 · Race 1 · 2026-09-22 19:00 · Watopia · Tempus Fugit · race of truth\n"
                                    "Round 1 · Race 2 · 2026-09-29 19:00 · …"),
                     QStringLiteral("paste-text-help"));
  // Both columns start empty and are refilled by rebuildPreview, which relies on them having a
  // layout.
  problems_ = column({}, QorSpace::s4);
  preview_ = column({}, QorSpace::s8);
  error_ = qorParagraph(QString(), QorType::font(13), &QorColors::error, QStringLiteral("paste-error"));
  create_ = qorButton(QString(), QStringLiteral("paste-create"), QorButtonKind::filled);
  create_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The click handler and the coroutine get a guarded pointer, since the sheet can be destroyed
  // while the create is still running.
  QPointer<SchedulePasteSheet> self(this);
  connect(create_, &QPushButton::clicked, this, [self] { startDetached(create(self)); });
  return column({column({caption(QStringLiteral("The races, one per line")), paste_, help}, QorSpace::s4), problems_,
                 preview_, error_, create_});
}

// Builds one race of the preview: a summary line, a time echo if leagueTimeEcho gives one, and a
// route drop-down when the route was not recognised. The index names the widgets and tells
// pickRoute which race is meant, so rows must follow the order of races().
QWidget* SchedulePasteSheet::previewRow(int index, const ParsedRace& race) {
  QStringList parts{pastedRaceColumnText(race), pastedRaceWhen(race)};
  // An unrecognised route stays out of the summary, because the drop-down's caption below already
  // tells of it.
  if (race.routeKnown) {
    if (race.world) parts << *race.world;
    if (race.route) parts << *race.route;
  }
  if (race.format) parts << pastedFormatLabel(*race.format);
  auto* main = qorParagraph(parts.join(QStringLiteral(" · ")), QorType::font(14, 600), &QorColors::textPrimary,
                            QStringLiteral("paste-row-line-%1").arg(index));
  QList<QWidget*> children{main};
  if (const std::optional<QString> echo = leagueTimeEcho(race.startsAt, state_->timezone()))
    children << muted(*echo, QStringLiteral("paste-row-echo-%1").arg(index));
  if (!race.routeKnown) {
    // A route of blanks only counts as none given.
    const bool typed = race.route && !race.route->trimmed().isEmpty();
    const QString label = typed ? QStringLiteral("Route \"") + *race.route + QStringLiteral("\" is not in the Zwift list")
                                : QStringLiteral("Route (none given)");
    auto* box = dropDown(QStringLiteral("paste-route-%1").arg(index));
    // Entry 0 keeps things as they are, so the routes start at entry 1: choosing entry 3 picks
    // routes[2], and entry 0 passes no route.
    box->addItem(typed ? QStringLiteral("Keep \"") + *race.route + QLatin1Char('"') : QStringLiteral("No route"));
    const QList<ZwiftRoute> routes = routesOfWorld(race.world);
    for (const ZwiftRoute& r : routes) box->addItem(r.name + QStringLiteral(" (") + r.world + QLatin1Char(')'));
    // activated fires only for the user's own choice, not while the box is being filled. The
    // handler holds its own copy of the routes, so the entries and the list stay aligned.
    connect(box, &QComboBox::activated, this, [this, index, routes](int i) {
      state_->pickRoute(index, i >= 1 && i - 1 < routes.size() ? std::optional(routes[i - 1]) : std::nullopt);
    });
    children << column({caption(label), box, muted(QStringLiteral("Pick one, or keep it as typed"))}, QorSpace::s4);
  }
  QWidget* row = column(children, QorSpace::s4);
  row->setObjectName(QStringLiteral("paste-row-%1").arg(index));
  return row;
}

SchedulePasteSheet::~SchedulePasteSheet() = default;

// Ignores steps out of range and the current one, so callers may pass step - 1 or step + 1 without
// checking.
void SchedulePasteSheet::showStep(int step) {
  if (step < 0 || step >= PasteSheetState::kSteps || step == state_->step) return;
  QWidget* old = bodies_[state_->step];
  // The old body is captured while still visible; once hidden, there would be nothing on screen to
  // fade from.
  fade_->capture(old);
  old->hide();
  state_->step = step;
  bodies_[step]->show();
  fade_->start(bodies_[step]);
  refresh();
}

void SchedulePasteSheet::rebuildPreview() {
  // Notes the revision being drawn, so later refreshes leave these rows and their drop-downs alone
  // until it changes.
  shownRevision_ = state_->revision();
  clearLayout(problems_);
  clearLayout(preview_);
  const SchedulePasteResult& result = state_->parseResult();
  for (const QString& warning : result.warnings) {
    auto* line = qorParagraph(warning, QorType::font(12, 600), [] { return QorColors::legible(QorColors::warning()); }, QStringLiteral("paste-problem"));
    problems_->layout()->addWidget(line);
  }
  // Hidden when empty, so that the surrounding column leaves no spacing for it.
  problems_->setVisible(!result.warnings.isEmpty());
  const QList<ParsedRace> races = state_->races();
  if (!races.isEmpty()) {
    preview_->layout()->addWidget(
        caption(QStringLiteral("PREVIEW · ") + plural(races.size()), QStringLiteral("paste-preview-caption")));
    for (int i = 0; i < races.size(); ++i) preview_->layout()->addWidget(previewRow(i, races[i]));
  }
  preview_->setVisible(!races.isEmpty());
}

void SchedulePasteSheet::refresh() {
  if (shownRevision_ != state_->revision()) rebuildPreview();
  const int step = state_->step;
  if (steps_->currentIndex() != step) {
    // Moves the tab bar silently; the step has already changed, and currentChanged would only
    // report it back.
    QSignalBlocker block(steps_);
    steps_->setCurrentIndex(step);
  }
  back_->setVisible(step > 0);
  next_->setVisible(step + 1 < PasteSheetState::kSteps);
  if (step + 1 < PasteSheetState::kSteps) next_->setText(QStringLiteral("Next: ") + steps_->tabText(step + 1).mid(2));
  for (const auto& [key, chip] : formatChips_) chip->setSelected(state_->format == key);
  const qsizetype count = state_->parseResult().races.size();
  // The button is offered only for at least one race and not beyond the limit the state checks
  // with tooMany.
  const bool offered = count > 0 && !state_->parseResult().tooMany();
  create_->setVisible(offered);
  create_->setText(QStringLiteral("Create ") + plural(count));
  // Stays off after a success too, so the same season is not sent again while the sheet closes.
  create_->setEnabled(!state_->busy() && !created_);
  error_->setText(state_->error().value_or(QString()));
  error_->setVisible(state_->error().has_value());
}

// Static with a guarded pointer: after the wait the sheet may be gone, so self is tested again
// before its members are touched. A call during a running create, or after a successful one,
// returns at once.
QCoro::Task<> SchedulePasteSheet::create(QPointer<SchedulePasteSheet> self) {
  if (!self || self->state_->busy() || self->created_) co_return;
  // Held from the send to the answer: Escape, the scrim and Back do nothing.
  OverlayHold hold = OverlayHold::of(self);
  auto creating = self->state_->create();
  const std::optional<int> made = co_await std::move(creating);
  if (!self) co_return;
  // Released for success and failure alike: a refused create leaves the sheet open and the user
  // must be able to close it, while a successful one closes it below.
  hold.release();
  if (!made) co_return;  // refused or failed: the state set the error line
  // Set before refresh, which reads it to keep the button off.
  self->created_ = made;
  self->refresh();
  Q_EMIT self->seasonCreated(*made);
  // The count becomes the modal's result.
  if (self->modal_) self->modal_->close(QVariant(*made));
}

}  // namespace qor
