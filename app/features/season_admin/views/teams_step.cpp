/*
 * Draws the step that carries teams over from a finished season, and runs its actions: applying or
 * skipping promotion and relegation, and set up. The constructor and the picker start loads, the
 * loads store their answers in fields, and rebuild() draws the whole body again from those fields.
 * Loads and actions are static coroutines that hold a QPointer and check it after a wait, because
 * the widget can be destroyed meanwhile. Load tickets drop answers that a later read has
 * overtaken. The acting_ flag lets one action run at a time.
 */
#include "app/features/season_admin/views/teams_step.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/admin_reason.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/season_admin/models/season_status_lines.h"
#include "app/features/season_admin/views/season_setup_dialog.h"
#include "app/features/season_admin/views/season_status_line_views.h"
#include "app/features/season_admin/views/season_view_parts.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QComboBox>
#include <QLayout>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

namespace qor {

namespace {

using namespace seasonview;

bool isFinished(const SeasonBasics& s) {
  return s.status == u"completed" || s.status == u"archived";
}

QProgressBar* progressBar(const QString& key) {
  auto* bar = new QProgressBar;
  bar->setObjectName(key);
  // A range of 0 to 0 makes Qt show a moving busy bar, as the progress of the read is not known.
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setFixedHeight(4);
  return bar;
}

// Spells one proposal line; the position is left out when there is none. Position 3, team
// "Falcons", "Division 1" to "Division 2" gives "3. Falcons: Division 1 → Division 2"; without a
// position and with equal divisions it gives "Falcons: stays in Division 1".
QString lineText(const MovementLine& line) {
  QString out;
  if (line.position) out += QString::number(*line.position) + QStringLiteral(". ");
  out += line.teamName + QStringLiteral(": ");
  if (line.fromDivision != line.toDivision)
    out += line.fromDivision + QStringLiteral(" \u2192 ") + line.toDivision;
  else
    out += QStringLiteral("stays in ") + line.fromDivision;
  return out;
}

// Whether a source season may give its teams to this one: its movement is
// read again, and an unread or pending one is refused with the reason.
QCoro::Task<std::optional<QString>> checkSetupSource(std::function<QCoro::Task<SeasonMovement>(QString)> read,
                                                     QString sourceName, QString seasonName, QString sourceId) {
  // An empty result means the source is accepted, so without a reader no source is refused here.
  if (!read) co_return std::nullopt;
  auto reading = read(sourceId);
  // A failed read arrives in `failure` instead of as an exception, so it can be turned into a
  // refusal text. The value is used only after that failure is ruled out.
  Settled<SeasonMovement> got = co_await settle(std::move(reading));
  if (got.failure)
    co_return QStringLiteral("Promotion / relegation of %1 could not be read: %2")
        .arg(sourceName, friendlyErrorText(got.failure));
  if (got.value->isPending())
    co_return QStringLiteral(
        "Decide %1's promotion / relegation first: Set up season moves its teams into %2, after which they can "
        "no longer change division.")
        .arg(sourceName, seasonName);
  co_return std::nullopt;
}

// Takes the callback by value and touches no widget, so it can finish after the step is gone. A
// failure goes to the log and nowhere else.
QCoro::Task<> reloadQuietly(std::function<QCoro::Task<>()> reload) {
  if (!reload) co_return;
  auto reloading = reload();
  Settled<> got = co_await settle(std::move(reloading));
  if (got.failure) log(QStringLiteral("TeamsStep"), QStringLiteral("season reload failed: ") + errorText(got.failure));
}

}  // namespace

TeamsStep::TeamsStep(SeasonBasics basics, QList<SeasonBasics> others, TeamsStepOps ops, QWidget* parent)
    : QWidget(parent), basics_(std::move(basics)), others_(std::move(others)), ops_(std::move(ops)) {
  setObjectName(QStringLiteral("teams-step"));
  const QList<SeasonBasics> done = finished();
  // The first finished season in the order of `others` is preselected. With none, previousId_
  // stays empty and the loads below read neither a proposal nor a movement.
  if (!done.isEmpty() && done.first().id) previousId_ = *done.first().id;
  // Until the chosen season's movement is read, set up is not offered.
  movementLoading_ = previousId_.has_value();
  // Some colours are fixed when a widget is built, such as those of the proposal icons, so a theme
  // change needs a rebuild and not just a repaint.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
  QPointer<TeamsStep> self(this);
  startDetached(loadStatus(self));
  startDetached(loadProposal(self));
}

TeamsStep::~TeamsStep() = default;

// Swaps the season data and redraws without reading anything again. previousId_ is kept even if
// that season is no longer among the finished ones; the picker then shows no choice and
// setupAllowed() refuses until one is chosen.
void TeamsStep::setSeason(SeasonBasics basics, QList<SeasonBasics> others) {
  basics_ = std::move(basics);
  others_ = std::move(others);
  rebuild();
}

// Seasons without an id are left out, which is what lets rebuild() dereference the id of each
// entry when it fills the picker.
QList<SeasonBasics> TeamsStep::finished() const {
  QList<SeasonBasics> out;
  for (const SeasonBasics& s : others_)
    if (isFinished(s) && s.id) out << s;
  return out;
}

QString TeamsStep::previousName() const {
  if (!previousId_) return {};
  for (const SeasonBasics& s : finished())
    if (s.id == previousId_) return s.name;
  return {};
}

// With no finished season there is no movement to wait for, so only a running action blocks set
// up. Otherwise the chosen id must still be among the finished seasons, and its movement must be
// loaded, without error and not pending. While a movement is being read the answer is false, even
// if the one read before was decided.
bool TeamsStep::setupAllowed() const {
  if (acting_) return false;
  const QList<SeasonBasics> done = finished();
  if (done.isEmpty()) return true;
  bool chosen = false;
  for (const SeasonBasics& s : done) chosen = chosen || s.id == previousId_;
  // Set up places teams for good: only over a movement read and decided.
  return chosen && !movementLoading_ && !movementError_ && movement_ && !movement_->isPending();
}

// Choosing an entry reads its proposal and movement again, also when it is
// the one already chosen (the way to read them again after a failure).
void TeamsStep::choosePrevious(const QString& seasonId) {
  previousId_ = seasonId;
  startDetached(loadProposal(QPointer<TeamsStep>(this)));
}

// Reads the set up counts for the status line. A failed read clears them, so the line disappears
// instead of showing old numbers.
QCoro::Task<> TeamsStep::loadStatus(QPointer<TeamsStep> self) {
  if (!self || !self->ops_.setupStatus) co_return;
  const LoadTicket ticket = self->statusLoads_.take();
  auto read = self->ops_.setupStatus();
  Settled<QJsonObject> got = co_await settle(std::move(read));
  // The wait may have outlived the widget, or a newer status read may have started; in both cases
  // this answer is dropped.
  if (!self || !ticket.isNewest()) co_return;
  self->status_ = got.failure ? std::nullopt : got.value;
  self->rebuild();
}

// Reads the proposal of the chosen season and then its movement. Both old answers are cleared and
// redrawn before the first wait, so the view never shows one season's lines under another's name
// and set up is disabled at once. A failed proposal does not stop the movement from being read,
// since set up depends on the movement alone.
QCoro::Task<> TeamsStep::loadProposal(QPointer<TeamsStep> self) {
  if (!self) co_return;
  const LoadTicket ticket = self->proposalLoads_.take();
  // Copied because the picker can change previousId_ while the read is under way.
  const std::optional<QString> id = self->previousId_;
  self->proposal_.reset();
  self->proposalError_.reset();
  // The movement of the season chosen before is not this one's.
  self->movementLoads_.invalidate();
  self->movement_.reset();
  self->movementError_.reset();
  self->movementLoading_ = id.has_value();
  self->rebuild();
  if (!id || !self->ops_.movementProposal) co_return;
  auto read = self->ops_.movementProposal(*id);
  Settled<QList<MovementLine>> got = co_await settle(std::move(read));
  if (!self || !ticket.isNewest()) co_return;
  if (got.failure)
    self->proposalError_ = friendlyErrorText(got.failure);
  else
    self->proposal_ = got.value;
  self->rebuild();
  // The ticket was still the newest just above and nothing has waited since, so previousId_ is
  // still the season this proposal belongs to.
  co_await loadMovement(self);
}

// Also called on its own after a skip, when only the decision has changed and the proposal lines
// can stay. It has its own ticket counter, so loadProposal() can invalidate a movement read
// without starting another.
QCoro::Task<> TeamsStep::loadMovement(QPointer<TeamsStep> self) {
  if (!self) co_return;
  const LoadTicket ticket = self->movementLoads_.take();
  const std::optional<QString> id = self->previousId_;
  self->movement_.reset();
  self->movementError_.reset();
  self->movementLoading_ = id.has_value();
  self->rebuild();
  if (!id || !self->ops_.seasonMovement) co_return;
  auto read = self->ops_.seasonMovement(*id);
  Settled<SeasonMovement> got = co_await settle(std::move(read));
  if (!self || !ticket.isNewest()) co_return;
  // Cleared only by the newest read; an overtaken one has returned above and leaves the flag to
  // its successor.
  self->movementLoading_ = false;
  if (got.failure)
    self->movementError_ = friendlyErrorText(got.failure);
  else
    self->movement_ = got.value;
  self->rebuild();
}

// Hands over to the ceremony and waits for it to end. acting_ is set before the call, so a second
// click finds it set and returns, and the rebuild disables the picker, the movement line and the
// set up button. A failure is only logged here.
QCoro::Task<> TeamsStep::applyMovement(QPointer<TeamsStep> self, QString seasonId, QString name) {
  if (!self || self->acting_ || !self->ops_.applyMovement) co_return;
  self->acting_ = true;
  self->rebuild();
  auto ceremony = self->ops_.applyMovement(seasonId, name);
  Settled<> got = co_await settle(std::move(ceremony));
  if (got.failure) log(QStringLiteral("TeamsStep"), QStringLiteral("ceremony failed: ") + errorText(got.failure));
  if (!self) co_return;
  // Cleared before the reload, because loadProposal() rebuilds at once and that rebuild reads the
  // flag to enable the controls.
  self->acting_ = false;
  // Whatever the ceremony answered: the proposal and the movement are read again.
  co_await loadProposal(self);
}

// Asks for a reason first and sends the skip only when one is given. acting_ covers the dialog as
// well as the request, so each way out with a living widget has to clear it.
QCoro::Task<> TeamsStep::skipMovement(QPointer<TeamsStep> self, QString seasonId, QString name) {
  if (!self || self->acting_ || !self->ops_.skipMovement) co_return;
  self->acting_ = true;
  self->rebuild();
  auto asked = showAdminReasonDialog(
      self, QStringLiteral("Skip promo / rel"),
      QStringLiteral("Nobody moves: every team keeps its tier for %1. Nobody is notified. Your reason is logged. This "
                     "cannot be undone.")
          .arg(self->basics_.name),
      QStringLiteral("Skip promotion / relegation for %1?").arg(name));
  const std::optional<QString> reason = co_await std::move(asked);
  if (!self) co_return;
  // No reason means the dialog was cancelled: nothing has changed, so a redraw is enough and
  // nothing is read again.
  if (!reason) {
    self->acting_ = false;
    self->rebuild();
    co_return;
  }
  auto skipping = self->ops_.skipMovement(seasonId, *reason);
  Settled<> got = co_await settle(std::move(skipping));
  if (!self) co_return;
  self->acting_ = false;
  if (got.failure) {
    // The movement stays unknown until it is read again: no set up meanwhile.
    self->movementLoads_.invalidate();
    self->movementLoading_ = false;
    self->movementError_ = friendlyErrorText(got.failure);
    self->rebuild();
    co_return;
  }
  co_await loadMovement(self);
}

// Opens the set up dialog and refreshes the step once it closes. The check at the top repeats the
// button's enabled state, as that state may be older than the fields.
QCoro::Task<> TeamsStep::setup(QPointer<TeamsStep> self) {
  if (!self || !self->setupAllowed()) co_return;
  QList<SeasonSetupOption> options;
  QHash<QString, QString> names;
  // The dialog is offered every other season that has an id, not just the finished ones; each
  // choice is judged by the check below.
  for (const SeasonBasics& s : self->others_) {
    if (!s.id) continue;
    options << SeasonSetupOption{*s.id, s.name, s.status};
    names.insert(*s.id, s.name);
  }
  // Preselects the season chosen in the step, or none when there is no finished season.
  const std::optional<QString> checked = self->finished().isEmpty() ? std::nullopt : self->previousId_;
  const QString seasonName = self->basics_.name;
  const auto read = self->ops_.seasonMovement;
  // Captures copies and not the step, so the dialog can run the check without depending on this
  // widget. A source id missing from `names` is called "the chosen season" in the refusal text.
  SeasonSetupDialog::CheckSource check = [read, names, seasonName](QString sourceId) {
    return checkSetupSource(read, names.value(sourceId, QStringLiteral("the chosen season")), seasonName, sourceId);
  };
  const SeasonSetupDialog::Run run = self->ops_.setupSeason;
  self->acting_ = true;
  self->rebuild();
  auto shown = SeasonSetupDialog::show(self, run, options, seasonName, {}, checked, check);
  const std::optional<QJsonObject> result = co_await std::move(shown);
  if (!self) co_return;
  self->acting_ = false;
  // A cancelled dialog gives no result, and the summary of an earlier run then stays on screen.
  if (result) self->setupSummary_ = setupResultSummary(*result);
  self->rebuild();
  // Copied before the wait, because the step may be destroyed while the status loads. The season
  // reload then still runs, from the copy. Status and season are read again after a cancel too.
  const auto reload = self->ops_.reloadSeason;
  co_await loadStatus(self);
  startDetached(reloadQuietly(reload));
}

// Shows the first state that applies: an error, a progress bar while there is no answer, a
// sentence for an empty proposal, or one row per line.
QWidget* TeamsStep::proposalView() {
  using namespace ui;
  if (proposalError_)
    return text(*proposalError_, QorType::font(13), &QorColors::error, QStringLiteral("teams-proposal-error"));
  if (!proposal_) return progressBar(QStringLiteral("teams-proposal-progress"));
  if (proposal_->isEmpty()) {
    const QString previous = previousName().isEmpty() ? QStringLiteral("The previous season") : previousName();
    return text(previous + QStringLiteral(" has no final standings: every team keeps its tier."), QorType::font(13),
                &QorColors::textSecondary, QStringLiteral("teams-no-proposal"));
  }
  std::vector<Item> lines;
  int i = 0;
  for (const MovementLine& line : *proposal_) {
    const bool moves = line.fromDivision != line.toDivision;
    // Direction comes from the reason text, not from the divisions: "relegated" and "relegation"
    // both contain "relegat" and give a down arrow in the error colour. Any other change of
    // division counts as a move up.
    const bool down = moves && line.reason.contains(QStringLiteral("relegat"));
    const char16_t icon = !moves ? kDragHandle : down ? kArrowDown : kArrowUp;
    const QColor color = !moves  ? QorColors::textMuted()
                         : down ? QorColors::error()
                                : QorColors::legible(QorColors::success());
    auto* glyph = new QorIconGlyph(icon, 16, color);
    glyph->setObjectName(QStringLiteral("teams-proposal-icon-%1").arg(i));
    auto* label = new QorTextLine(lineText(line));
    label->setObjectName(QStringLiteral("teams-proposal-line-%1").arg(i));
    label->setTextFont(QorType::font(13));
    label->setColor(&QorColors::textPrimary);
    // Ignoring the text's own width keeps a long line from widening the step; the label takes
    // whatever the row has left.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lines.push_back(Item(Row{gap(QorSpace::s8), align(Item(glyph), Qt::AlignVCenter), grow(label)}.widget()));
    ++i;
  }
  return Column{gap(QorSpace::s4), Item(std::move(lines))}.widget();
}

// An error comes first, then a pending movement with its apply and skip actions. Without an
// answer, also while loading, a general hint stands in; a decided movement shows its summary.
QWidget* TeamsStep::movementView() {
  using namespace ui;
  QPointer<TeamsStep> self(this);
  if (movementError_)
    return text(*movementError_, QorType::font(13), &QorColors::error, QStringLiteral("teams-movement-error"));
  const QString previous = previousName().isEmpty() ? QStringLiteral("the previous season") : previousName();
  if (movement_ && movement_->isPending()) {
    // The id and the name are captured by the callbacks below, so they act on the season this box
    // was drawn for.
    const QString id = previousId_.value_or(QString());
    auto* box = tintedBox(&legibleWarning);
    box->setObjectName(QStringLiteral("teams-movement-pending"));
    auto* line = new SeasonMovementLine(
        *movement_,
        [self, id, previous] {
          if (self) startDetached(applyMovement(self, id, previous));
        },
        [self, id, previous] {
          if (self) startDetached(skipMovement(self, id, previous));
        });
    // Disabling the line disables its child widgets too, so neither action can be started while
    // another one runs.
    line->setEnabled(!acting_);
    Column{padding(QorSpace::s12),
           gap(QorSpace::s8),
           text(QStringLiteral("Decide %1's promotion / relegation first: Set up season moves its teams into %2, after "
                               "which they can no longer change division.")
                    .arg(previous, basics_.name),
                QorType::font(13), &QorColors::textPrimary, QStringLiteral("teams-movement-pending-text")),
           line}
        .into(box);
    return box;
  }
  if (!movement_) {
    auto* hint = text(QStringLiteral("Promotion and relegation are applied from the previous season (Promo / Rel) "
                                     "before Set up season."),
                      QorType::font(13), &QorColors::textSecondary, QStringLiteral("teams-movement-hint"));
    return hint;
  }
  return text(movement_->summary(), QorType::font(13), &QorColors::textSecondary,
              QStringLiteral("teams-movement-state"));
}

// Builds a complete new body from the fields and swaps it for the old one. It runs after nearly
// every change of state, so anything that must survive, such as the chosen season or the summary,
// has to live in a field and not in a widget.
void TeamsStep::rebuild() {
  using namespace ui;
  QPointer<TeamsStep> self(this);
  const QList<SeasonBasics> done = finished();

  QWidget* statusLine = status_ ? new SeasonSetupStatusLine(SeasonSetupCounts::fromAnswer(*status_)) : nullptr;
  const QString setupState =
      basics_.setupAt
          ? QStringLiteral("Set up on %1. Running it again only places teams that are not placed yet.")
                .arg(formatDateAndTime(*basics_.setupAt))
          : QStringLiteral("Not set up yet.");

  QWidget* picker = nullptr;
  if (!done.isEmpty()) {
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("teams-previous"));
    combo->setAccessibleName(QStringLiteral("Previous season (promotion / relegation)"));
    for (const SeasonBasics& s : done) combo->addItem(s.name, *s.id);
    // findData() gives -1 for an id that is not in the list, and an index of -1 leaves the picker
    // without a selection.
    const int at = previousId_ ? combo->findData(*previousId_) : -1;
    combo->setCurrentIndex(at);
    combo->setEnabled(!acting_);
    combo->setMaximumWidth(320);
    // activated is sent only when the user picks an entry, even the current one. So the
    // setCurrentIndex() above starts no load, and picking the same season again reads it anew.
    connect(combo, &QComboBox::activated, this, [self, combo](int index) {
      if (!self) return;
      // Taken out before choosePrevious(), whose load rebuilds the body and retires this very
      // picker.
      const QString id = combo->itemData(index).toString();
      self->choosePrevious(id);
    });
    auto* caption = new QorTextLine(QStringLiteral("Previous season (promotion / relegation)"));
    caption->setTextFont(QorType::font(12, 600));
    caption->setColor(&QorColors::textSecondary);
    caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    picker = Column{gap(QorSpace::s4), caption, align(Item(combo), Qt::AlignLeft)}.widget();
  }

  QPushButton* setupButton =
      qorButton(basics_.setupAt ? QStringLiteral("Run Set up season again") : QStringLiteral("Set up season"),
                QStringLiteral("teams-setup"), QorButtonKind::filled, QorButtonTone::accent, kPlaylistCheck);
  setupButton->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  setupButton->setEnabled(setupAllowed());
  connect(setupButton, &QPushButton::clicked, this, [self] {
    if (self) startDetached(setup(self));
  });

  auto* content = Column{
      gap(QorSpace::s12),
      text(QStringLiteral("Set up season places every team of the previous season in the division of the same tier "
                          "here, enrols it and gives it its season objectives. Riders stay on their teams."),
           QorType::font(14), &QorColors::textSecondary, QStringLiteral("teams-intro")),
      when(statusLine != nullptr, Item(statusLine)),
      text(setupState, QorType::font(13), &QorColors::textMuted, QStringLiteral("teams-setup-state")),
      when(picker != nullptr, Item(picker)),
      when(!done.isEmpty(), Item(proposalView())),
      when(!done.isEmpty(), Item(movementView())),
      when(done.isEmpty(),
           Item(text(QStringLiteral("No finished season to carry teams from: add teams to the divisions, then set up."),
                     QorType::font(13), &QorColors::textSecondary, QStringLiteral("teams-no-finished")))),
      Space{QorSpace::s4},
      align(Item(setupButton), Qt::AlignLeft),
      when(setupSummary_.has_value(),
           Item(text(setupSummary_.value_or(QString()), QorType::font(13, 600),
                     [] { return QorColors::legible(QorColors::success()); }, QStringLiteral("teams-setup-summary")))),
      Stretch{},
  }.widget();

  // The picker keeps the focus across a rebuild when it had it.
  const bool pickerFocused = body_ && body_->findChild<QComboBox*>() && body_->findChild<QComboBox*>()->hasFocus();
  // The old body goes later, because a rebuild is often started from a click on one of its own
  // buttons. It is hidden at once so that it takes no space beside the new one; its focus is read
  // beforehand, since hiding would lose it.
  if (body_) {
    body_->hide();
    body_->deleteLater();
  } else {
    // Only the first build creates the step's layout; later bodies are added to that same layout.
    Column{gap(0)}.into(this);
  }
  body_ = content;
  layout()->addWidget(body_);
  // Focus can be set only now that the new picker is part of the step's window. It is looked up by
  // name and may be missing if no finished season is left.
  if (pickerFocused)
    if (auto* combo = body_->findChild<QComboBox*>(QStringLiteral("teams-previous"))) combo->setFocus();
}

}  // namespace qor
