/*
 * Warns about squads at or over the WTRL roster limit and lets a round's sign-up ticks be edited.
 * rosterLimitWarning words the text that RosterLimitNote shows after one read of the squads.
 * ZrlRoundSquadSection reads the ticks and the squad separately and redraws its card after each
 * read that succeeds. Unsaved ticks lie in changes_ on top of the saved ones in ticks_; a save
 * sends them, folds them into ticks_ and reads again. The coroutines hold their widget by
 * QPointer, as it can go away during a wait.
 */
#include "app/features/team_stats/roster/roster_limit.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_marks.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kWarningAmber = 0xf083;  // warning_amber

// Both sides of a tag comparison go through this, so " ABC " and "abc" are the same squad.
QString normalisedTag(const QString& text) { return text.trimmed().toLower(); }

// Puts `next` where the layout's one widget was; the old one goes later, never
// under a handler of its own.
void replaceContent(QVBoxLayout* layout, QWidget* next) {
  // takeAt hands over the layout item but not its widget, so the two are released apart. The old
  // widget is hidden at once because deleteLater leaves it alive until the event loop runs again,
  // and it would show beside the new one.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* old = item->widget()) {
      old->hide();
      old->deleteLater();
    }
    delete item;
  }
  if (next) layout->addWidget(next);
}

}  // namespace

// A squad exactly at the limit already counts here, as the next rider would not fit; the round's
// section warns only above it. Squads A with 10 and B with 8 riders give "A (10 / 10) is at the
// WTRL limit of 10. ...".
std::optional<QString> rosterLimitWarning(const TeamSquads& team) {
  if (!team.squads.isEmpty()) {
    QStringList full;
    for (const Squad& squad : team.squads)
      if (squad.size >= kWtrlRosterLimit)
        full << squad.name + QStringLiteral(" (") + QString::number(squad.size) + QStringLiteral(" / 10)");
    if (full.isEmpty()) return std::nullopt;
    const bool one = full.size() == 1;
    return full.join(QStringLiteral(", ")) + (one ? QStringLiteral(" is") : QStringLiteral(" are")) +
           QStringLiteral(" at the WTRL limit of 10. A new rider can join the team, but not race for ") +
           (one ? QStringLiteral("that squad") : QStringLiteral("those squads")) + QStringLiteral(" on WTRL.");
  }
  // Reached only when the team has no squads, so the riders on no squad are the ones to count. In
  // a team that has squads they play no part in the warning.
  const qsizetype loose = team.notOnSquad.size();
  if (loose < kWtrlRosterLimit) return std::nullopt;
  return QStringLiteral("Your team has ") + QString::number(loose) +
         QStringLiteral(" riders. A WTRL team holds 10: make a second squad on the Club page, or keep the extra riders "
                        "as reserves.");
}

// ---------------------------------------------------------------- the note

RosterLimitNote::RosterLimitNote(QString teamId, QWidget* parent) : QWidget(parent), teamId_(std::move(teamId)) {
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
}

void RosterLimitNote::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A widget gets a show event each time it is shown again; the flag keeps it to one read, which
  // is not repeated after a failure either.
  if (started_) return;
  started_ = true;
  startDetached(load(this));
}

QCoro::Task<> RosterLimitNote::load(QPointer<RosterLimitNote> self) {
  const Settled<TeamSquads> answer = co_await settle(TeamStatsApi::instance().squads(self->teamId_));
  if (!self) co_return;
  if (answer.failure) {
    // Only a hint: the invite works without it.
    log(u"RosterLimit", QStringLiteral("squads read failed: ") + errorText(answer.failure));
  } else {
    self->warning_ = rosterLimitWarning(*answer.value);
    self->rebuild();
  }
  // Sent after a failed read too, so a listener learns that the read is over either way.
  Q_EMIT self->settled();
}

void RosterLimitNote::rebuild() {
  using namespace ui;
  // Without a warning the layout is emptied, so the note shows nothing.
  if (!warning_) {
    replaceContent(layout_, nullptr);
    return;
  }
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("roster-limit-note"));
  Row{gap(QorSpace::s8), align(new QorIconGlyph(kWarningAmber, 18, QorColors::warning()), Qt::AlignTop),
      grow(taSmall(*warning_, [] { return QorColors::warning(); }, std::nullopt,
                   QStringLiteral("roster-limit-note-text")))}
      .into(row);
  replaceContent(layout_, row);
}

// ---------------------------------------------------------------- the round's squad

ZrlRoundSquadSection::ZrlRoundSquadSection(ZrlRoundSquadArgs args, QWidget* parent)
    : ZrlRoundSquadView(parent), args_(std::move(args)), api_(&TeamStatsApi::instance()) {
  setObjectName(QStringLiteral("zrl-squad-section-host"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  // The page builds the section as it shows the round: reading now is reading
  // when first shown.
  startDetached(load());
}

// Ticks alone are enough for a card, even with no riders in them. Without ticks the squad must be
// above the limit: 10 riders give no card, 11 do.
bool ZrlRoundSquadSection::hasCard() const {
  const bool over = squad_ && squad_->size > kWtrlRosterLimit;
  return ticks_.has_value() || over;
}

// An unsaved change wins over the saved value. A saved value that is unset, or a rider who is not
// in the list, reads as not signed up.
bool ZrlRoundSquadSection::ticked(const QString& riderId) const {
  if (auto it = changes_.constFind(riderId); it != changes_.constEnd()) return *it;
  if (ticks_)
    for (const SignupTick& rider : ticks_->riders)
      if (rider.riderId == riderId) return rider.signedUp.value_or(false);
  return false;
}

void ZrlRoundSquadSection::setTicked(const QString& riderId, bool on) {
  // Refusing ticks during a save keeps changes_ equal to what was sent, which runSave relies on
  // when it clears the map.
  if (!ticks_ || !ticks_->canEdit || saving_) return;
  // Back to the saved value is still a change: the user said it.
  changes_.insert(riderId, on);
  // The check box already shows its new state, so only the footer has to follow, where the first
  // change brings up the Save button. A full rebuild would replace the very box whose signal is
  // being handled.
  refreshFooter();
}

QCoro::Task<> ZrlRoundSquadSection::load() {
  QPointer<ZrlRoundSquadSection> self(this);
  // The two reads are apart: one failing keeps what the other brings.
  QCoro::Task<> ticks = readTicks(self, ticksLoads_.take());
  // A QCoro task starts running when it is created, so both reads are on their way before the
  // first wait below. Each has its own ticket source, so a newer load outdates the older reads of
  // its kind.
  QCoro::Task<> squad = readSquad(self, squadLoads_.take());
  co_await std::move(ticks);
  co_await std::move(squad);
  if (self) Q_EMIT self->settled();
}

QCoro::Task<> ZrlRoundSquadSection::readTicks(QPointer<ZrlRoundSquadSection> self, LoadTicket ticket) {
  const Settled<SignupTicks> answer = co_await settle(self->api_->signupTicks(self->args_.eventId));
  // An answer overtaken by a newer load is dropped, or it could put old ticks over fresh ones.
  if (!self || !ticket.isNewest()) co_return;
  if (answer.failure) {
    log(u"ZrlSquad", QStringLiteral("sign-up ticks read failed: ") + errorText(answer.failure));
    co_return;
  }
  // Only the saved side is replaced; entries in changes_ stay on top of it. A failed read leaves
  // the earlier ticks in place.
  self->ticks_ = *answer.value;
  self->rebuild();
}

QCoro::Task<> ZrlRoundSquadSection::readSquad(QPointer<ZrlRoundSquadSection> self, LoadTicket ticket) {
  const QString tag = normalisedTag(self->args_.squadTag.value_or(QString()));
  // Without a team or a tag no squad can be picked out, so nothing is read. This also keeps an
  // empty tag from matching a squad with an empty short name.
  if (self->args_.teamId.isEmpty() || tag.isEmpty()) co_return;
  const Settled<TeamSquads> answer = co_await settle(self->api_->squads(self->args_.teamId));
  if (!self || !ticket.isNewest()) co_return;
  if (answer.failure) {
    log(u"ZrlSquad", QStringLiteral("squads read failed: ") + errorText(answer.failure));
    co_return;
  }
  // Cleared first, so a squad that no longer carries the tag disappears from the card. If several
  // carry it, the first one is taken.
  self->squad_.reset();
  for (const Squad& squad : answer.value->squads)
    if (normalisedTag(squad.shortName) == tag) {
      self->squad_ = squad;
      break;
    }
  self->rebuild();
}

void ZrlRoundSquadSection::save() {
  if (saving_ || changes_.isEmpty() || !ticks_ || !ticks_->canEdit) return;
  startDetached(runSave(this));
}

QCoro::Task<> ZrlRoundSquadSection::runSave(QPointer<ZrlRoundSquadSection> self) {
  // Set before the first wait, so a second call to save is refused. The rebuild after it then
  // draws the boxes and the Save button disabled.
  self->saving_ = true;
  self->rebuild();
  const QMap<QString, bool> sent = self->changes_;
  const Settled<void> done = co_await settle(self->api_->setSignupTicks(self->args_.eventId, sent));
  if (!self) co_return;
  // On failure changes_ is left alone, so the ticks stay as the user set them and Save is offered
  // again.
  if (done.failure) {
    log(u"ZrlSquad", QStringLiteral("sign-ups save failed: ") + errorText(done.failure));
    showSnackBar(self, friendlyErrorText(done.failure));
  } else {
    // What was saved shows as saved even when the read after it fails.
    if (self->ticks_)
      for (SignupTick& rider : self->ticks_->riders)
        if (auto it = sent.constFind(rider.riderId); it != sent.constEnd()) rider.signedUp = *it;
    // The ticks are held while the write is on its way: what was sent is all
    // there was to save.
    self->changes_.clear();
    self->rebuild();
    // saving_ stays set during this read, so the boxes are locked until the fresh ticks have
    // arrived or the read has failed.
    co_await self->load();
    if (!self) co_return;
    showSnackBar(self, QStringLiteral("WTRL sign-ups saved."));
  }
  // Must come before the rebuild, because tickRow and footer read the flag while they make their
  // widgets.
  self->saving_ = false;
  self->rebuild();
  // After a good save load has already sent this signal once, with saving_ still set; this one
  // marks the end of the save. After a failed save it is the only one.
  Q_EMIT self->settled();
}

void ZrlRoundSquadSection::rebuild() {
  using namespace ui;
  QWidget* card = nullptr;
  if (hasCard()) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(QorSpace::s8);
    if (squad_) column->addWidget(squadRow(*squad_));
    if (ticks_) {
      if (squad_) column->addSpacing(QorSpace::s8);
      column->addWidget(taCaption(QStringLiteral("Signed up on WTRL")));
      for (const SignupTick& rider : ticks_->riders) column->addWidget(tickRow(rider));
    }
    footerHost_ = new QWidget;
    auto* footerColumn = new QVBoxLayout(footerHost_);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(footerHost_);
    // Needs the new host and its layout in place: without a host refreshFooter would call rebuild
    // again from inside rebuild.
    refreshFooter();
    card = new TaCard(content, false, QMargins(16, 16, 16, 16), QStringLiteral("zrl-squad-section"));
  }
  replaceContent(layout_, card);
  // Sent on every rebuild, also when the section had no card before and has none now.
  Q_EMIT cardChanged();
}

QWidget* ZrlRoundSquadSection::squadRow(const Squad& squad) {
  using namespace ui;
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("zrl-squad-row"));
  std::vector<Item> column{Row{gap(QorSpace::s8), grow(taCaption(squad.name, {}, QStringLiteral("zrl-squad-name"))),
                              align(new RosterLimitMeter(squad.size, true), Qt::AlignVCenter)}};
  if (squad.size > kWtrlRosterLimit)
    column.emplace_back(taSmall(squad.name + QStringLiteral(" has ") + QString::number(squad.size) +
                                    QStringLiteral(" riders. A WTRL roster holds 10: keep the others as reserves or "
                                                   "move them to another squad."),
                                [] { return QorColors::warning(); }, std::nullopt, QStringLiteral("zrl-squad-over")));
  Column{gap(QorSpace::s4), Item(std::move(column))}.into(box);
  return box;
}

QWidget* ZrlRoundSquadSection::tickRow(const SignupTick& rider) {
  using namespace ui;
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("signup-") + rider.riderId);
  auto* box = new QCheckBox(qorButtonLabel(rider.name));
  box->setObjectName(QStringLiteral("signup-tick"));
  box->setMinimumHeight(32);
  // Set before the toggled signal is connected, so drawing a box that is on does not land in
  // changes_ as if the user had ticked it.
  box->setChecked(ticked(rider.riderId));
  box->setEnabled(ticks_->canEdit && !saving_);
  // The text colour is the app palette's, so it follows a palette switch.
  box->setFont(QorType::font(14, rider.picked ? QFont::Bold : QFont::Normal));
  QPointer<ZrlRoundSquadSection> self(this);
  // Copied because rider points into ticks_, which a later read replaces while the box may still
  // exist.
  const QString id = rider.riderId;
  connect(box, &QCheckBox::toggled, this, [self, id](bool on) {
    if (self) self->setTicked(id, on);
  });
  std::vector<Item> column{box};
  if (rider.picked)
    column.emplace_back(Column{padding(26, 0, 0, 4),
                               taSmall(QStringLiteral("In the line-up"), {}, std::nullopt, QStringLiteral("signup-picked"))});
  Column{gap(0), Item(std::move(column))}.into(row);
  return row;
}

void ZrlRoundSquadSection::refreshFooter() {
  // With no card drawn yet there is no footer to swap, so the whole card is built, which fills the
  // footer on its way.
  if (!footerHost_) {
    rebuild();
    return;
  }
  replaceContent(qobject_cast<QVBoxLayout*>(footerHost_->layout()), footer());
}

QWidget* ZrlRoundSquadSection::footer() {
  using namespace ui;
  auto* row = new QWidget;
  std::vector<Item> items{grow(new SourceTag(StatsSource::captain,
                                                QStringLiteral("· WTRL's own list later, with permission")))};
  // Save depends on changes_ holding an entry, not on a difference: ticking a rider on and off
  // again still leaves one and keeps the button.
  if (ticks_ && ticks_->canEdit && !changes_.isEmpty()) {
    QPushButton* save = qorButton(QStringLiteral("Save"), QStringLiteral("zrl-squad-save"), QorButtonKind::filled);
    save->setMinimumSize(44, 44);
    save->setEnabled(!saving_);
    connect(save, &QPushButton::clicked, this, &ZrlRoundSquadSection::save);
    items.emplace_back(align(save, Qt::AlignVCenter));
  }
  Row{gap(QorSpace::s12), Item(std::move(items))}.into(row);
  return row;
}

}  // namespace qor
