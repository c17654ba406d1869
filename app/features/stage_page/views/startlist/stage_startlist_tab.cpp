/*
 * Shows who starts a stage, from the page data handed in and two reads of its own: the enrolled
 * teams and the published entries. The constructor and setData() first draw what is already known
 * with rebuild(), then start load(), which stores its answers and calls rebuild() again. teams_,
 * entries_ and error_ carry the state between the two, and rebuild() picks error view, spinner or
 * cards from them alone. The cards get their lines and texts from the startlist model's functions;
 * StartlistRow only paints them.
 */
#include "app/features/stage_page/views/startlist/stage_startlist_tab.h"

#include "app/core/lineups/stage_lineup_api.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/qor_learn_more.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/stage_page/views/startlist/startlist_model.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/list_row.h"
#include "lib/ui/list/list_style.h"
#include "lib/ui/list/painted_list.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kArea[] = u"StageStartlistTab";
constexpr char16_t kLock = 0xE897;
constexpr char16_t kLockClock = 0xEF57;
constexpr int kTeamRow = 36;
// Also the height of a "nobody starts" line, since only team lines get kTeamRow.
constexpr int kRiderRow = 28;
constexpr int kIndent = 32;

// One line of a division's table, painted by the list.
class StartlistRow : public ui::ListRow {
 public:
  explicit StartlistRow(StartlistLine line) : line_(std::move(line)) {}
  int height(int) const override { return line_.kind == StartlistLine::Kind::team ? kTeamRow : kRiderRow; }
  // The prefix is part of the identity: a team's heading and its "nobody" line carry the same team
  // id and would otherwise share one key.
  QString key() const override {
    if (line_.kind == StartlistLine::Kind::rider) return QStringLiteral("startlist-rider-") + line_.riderId;
    if (line_.kind == StartlistLine::Kind::team) return QStringLiteral("startlist-team-") + line_.teamId;
    return QStringLiteral("startlist-nobody-") + line_.teamId;
  }
  QString accessibleText() const override { return label() + QStringLiteral(" ") + name(); }
  // The narrow column: "R" for a reserve, the slot for a starter.
  QString label() const {
    if (line_.kind != StartlistLine::Kind::rider) return QString();
    if (line_.reserve) return QStringLiteral("R");
    // A starter without a slot gets an empty label but keeps the column, so the names stay
    // aligned.
    return line_.slot ? QString::number(*line_.slot) : QString();
  }
  QString name() const {
    switch (line_.kind) {
      case StartlistLine::Kind::team:
        return line_.teamName;
      case StartlistLine::Kind::nobody:
        return QStringLiteral("Nobody starts for this team.");
      case StartlistLine::Kind::rider:
        return line_.riderName + (line_.reserve ? QStringLiteral(" (reserve)") : QString());
    }
    return QString();
  }
  void paint(QPainter& p, const QRect& r, const ui::ListRowState&) const override {
    // The painter belongs to the caller; save and restore keep this row's font, pen and render
    // hint from leaking into whatever is painted next.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (line_.kind == StartlistLine::Kind::team) {
      const QSize box = KitSwatch::boxOf(KitSwatchSize::s);
      const QRectF kit(r.left(), r.center().y() - box.height() / 2.0, box.width(), box.height());
      // The look is asked for at every paint and not stored in the row, so a plain repaint is
      // enough to show looks that arrive later.
      KitSwatch::paint(p, TeamBadgeCache::instance().identityOf(line_.teamId, line_.teamName), KitSwatchSize::s, kit,
                       QorType::font(12).family());
      p.setFont(QorType::font(14, 600));
      p.setPen(QorColors::textPrimary());
      const QRect textRect(r.left() + box.width() + 10, r.top(), r.width() - box.width() - 10, r.height());
      p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                 p.fontMetrics().elidedText(name(), Qt::ElideRight, textRect.width()));
    } else if (line_.kind == StartlistLine::Kind::nobody) {
      p.setFont(QorType::captionStyle().font);
      p.setPen(QorColors::textMuted());
      p.drawText(r.adjusted(kIndent, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, name());
    } else {
      const QRect labelRect(r.left() + kIndent, r.top(), 28, r.height());
      p.setFont(QorType::font(13, 700));
      p.setPen(line_.reserve ? QorColors::textMuted() : QorColors::primary());
      p.drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeft, label());
      p.setFont(QorType::font(14, 400));
      p.setPen(QorColors::textPrimary());
      // QRect::right() is the last pixel inside the rectangle, hence the +1. In a row from 0 to
      // 299 the label covers 32 to 59, and the name starts at 60 with a width of 299 - 59 = 240,
      // ending at 299.
      const QRect nameRect(labelRect.right() + 1, r.top(), r.right() - labelRect.right(), r.height());
      p.drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft,
                 p.fontMetrics().elidedText(name(), Qt::ElideRight, nameRect.width()));
    }
    p.restore();
  }

 private:
  StartlistLine line_;
};

// Builds one division's card from a finished model. The row model is a child of the list and each
// row holds its own copy of its line, so nothing here refers to `model` after the return.
QWidget* divisionCard(const StageDivisionInfo& division, const DivisionTeams& model) {
  QWidget* content = nullptr;
  if (model.teamCount == 0) {
    content = qorPlainLabel(QStringLiteral("No teams enrolled."), QorType::bodyStyle(QorColors::textMuted()));
  } else {
    auto* list = new ui::PaintedList;
    list->setObjectName(QStringLiteral("stage-startlist-table-") + division.divisionId);
    auto* rows = new ui::ListModel(list);
    std::vector<ui::ListModel::RowPtr> lines;
    for (const StartlistLine& line : model.lines) lines.push_back(std::make_unique<StartlistRow>(line));
    rows->setRows(std::move(lines));
    list->setModel(rows);
    // The rows sit on the card: no fill, no dividers, no hover of their own.
    ui::ListStyle look = ui::ListStyle::fromPalette(list->palette(), QorType::bodyStyle().font);
    look.background = Qt::transparent;
    look.hover = Qt::transparent;
    look.selected = Qt::transparent;
    look.divider = Qt::transparent;
    look.text = QorColors::textPrimary();
    look.mutedText = QorColors::textMuted();
    look.horizontalPadding = 0;
    list->setListStyle(look);
    list->viewport()->setAutoFillBackground(false);
    // With a transparent background the rows do not cover every pixel. Clearing this attribute
    // makes Qt draw the card behind first, where otherwise old pixels could show through.
    list->viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
    list->setFitToRows(true);
    list->setFrameShape(QFrame::NoFrame);
    content = list;
  }
  auto* card = new QorCard(content, model.title);
  card->setObjectName(QStringLiteral("stage-startlist-") + division.divisionId);
  return card;
}

QorExplainer howItWorks() {
  QorExplainer e;
  e.title = QStringLiteral("How the startlist works");
  e.lead = QStringLiteral("Who starts the stage, shown once line-ups lock.");
  e.bullets = {
      QStringLiteral("Before the deadline each team's line-up is private; the teams racing the stage are listed."),
      QStringLiteral(
          "At the deadline line-ups close. The league locks them within minutes (not while racing is on hold)."),
      QStringLiteral("Once locked, every team's riders and their starting order show here. Roles and instructions "
                     "stay inside each team.")};
  return e;
}

}  // namespace

// The order matters: rebuild() adds to column_, so the layout must exist first, and with no teams
// yet it shows the spinner that stands until the load answers.
StageStartlistTab::StageStartlistTab(std::shared_ptr<const StagePageData> data, QWidget* parent)
    : QWidget(parent), data_(std::move(data)) {
  setObjectName(QStringLiteral("stage-startlist"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  rebuild();
  startLoad();
  // The kits are painted from the team looks; they repaint once those arrive.
  TeamBadgeCache& looks = TeamBadgeCache::instance();
  // The lists are looked up when the signal comes, because each rebuild makes new ones. The cache
  // is shared, so `this` as context is what ends the connection when the tab is destroyed.
  // Connecting before ensureLoaded() means that a change told during that call is heard too.
  connect(&looks, &Notifier::changed, this, [this] {
    for (auto* list : findChildren<ui::PaintedList*>()) list->viewport()->update();
  });
  startDetached(looks.ensureLoaded());
}

void StageStartlistTab::setData(std::shared_ptr<const StagePageData> data) {
  // Compares the pointers, not the contents: a new object with equal values still reloads. The old
  // teams and entries stay in place, so the new page data is drawn with them until the load
  // answers.
  if (data == data_) return;
  data_ = std::move(data);
  rebuild();
  startLoad();
}

void StageStartlistTab::retry() {
  // Must come before rebuild(): teams_ is unset while the error view shows, so clearing the error
  // is what turns the view into the spinner.
  error_ = nullptr;
  rebuild();
  startLoad();
}

void StageStartlistTab::startLoad() {
  // Taking a ticket makes this load the newest, so a load still under way will find its own ticket
  // outdated and drop its answer.
  startDetached(load(QPointer<StageStartlistTab>(this), loads_.take()));
}

// Static with a QPointer because the tab can be destroyed while a read is awaited; self is
// therefore checked again before any member is touched. The ids are copied out before the first
// await, as data_ may be replaced meanwhile.
QCoro::Task<> StageStartlistTab::load(QPointer<StageStartlistTab> self, LoadTicket ticket) {
  if (!self) co_return;
  QStringList divisionIds;
  for (const StageDivisionInfo& d : self->data_->divisions) divisionIds << d.divisionId;
  const QString stageId = self->data_->stage.id;
  // Both tasks are created before either is awaited, so the second read need not wait for the
  // first to end. Their failures come back as values, so a failed teams read still lets the
  // entries read finish.
  QCoro::Task<QList<StartlistTeam>> teamsRead = StagePageService::enrolledTeams(divisionIds);
  QCoro::Task<QList<StartlistEntry>> entriesRead = SupabaseStageLineupApi::startlist(stageId);
  const Settled<QList<StartlistTeam>> teamsDone = co_await settle(std::move(teamsRead));
  const Settled<QList<StartlistEntry>> entriesDone = co_await settle(std::move(entriesRead));
  const std::optional<QList<StartlistTeam>>& teams = teamsDone.value;
  const std::optional<QList<StartlistEntry>>& entries = entriesDone.value;
  // When both reads fail, the teams' failure is the one logged and shown.
  const std::exception_ptr failure = teamsDone.failure ? teamsDone.failure : entriesDone.failure;
  // Only the newest load applies: an older answer or failure is dropped.
  if (!self || !ticket.isNewest()) co_return;
  if (failure) log(kArea, QStringLiteral("start list load failed: ") + errorText(failure));
  // On the first load one failure is enough, even if the teams did arrive: entries that failed to
  // load would look like an empty list, and the tab would claim that the line-ups are still
  // private. teams_ stays unset, so the next load counts as a first one again.
  if (!self->teams_ && failure) {
    // Nothing shown yet: a failed read is an error with Retry, never "No teams enrolled."
    self->error_ = failure;
    self->rebuild();
    Q_EMIT self->loaded();
    co_return;
  }
  // With the list shown, a failed read keeps what it had.
  if (!teams && !entries) co_return;
  self->error_ = nullptr;
  // Each read is applied by itself. If only the entries arrive, they are drawn with the earlier
  // teams.
  if (teams) self->teams_ = *teams;
  if (entries) self->entries_ = *entries;
  self->rebuild();
  Q_EMIT self->loaded();
}

// Replaces the whole body in one of three forms: the error view, the spinner, or the cards. Once
// teams_ is set it is not unset again, so later reloads go straight to the cards.
void StageStartlistTab::rebuild() {
  using namespace ui;
  if (body_) {
    // Retry runs from a callback of the error view inside this very body, so deleting it at once
    // would destroy the view during its own call. Hiding it first makes the layout give its room
    // to the new body before the deletion happens.
    body_->hide();
    body_->deleteLater();
  }
  if (!teams_ && error_) {
    QPointer<StageStartlistTab> self(this);
    body_ = Column{padding(0, 32, 0, 32),
                   new LoadErrorView(error_, QStringLiteral("the start list"),
                                     [self] {
                                       if (self) self->retry();
                                     }),
                   Stretch{}}
                .widget();
    column_->addWidget(body_);
    return;
  }
  if (!teams_) {
    body_ = Column{padding(0, 32, 0, 32), Row{Stretch{}, new QorSpinner(28), Stretch{}}, Stretch{}}.widget();
    column_->addWidget(body_);
    return;
  }
  const StagePageData& d = *data_;
  // There is no separate flag for the lock: having any published entry is what counts as locked.
  const bool locked = !entries_.isEmpty();
  const QDateTime now = clock().nowDateTime();
  // The deadline itself counts as passed: with a deadline of 18:00:00, a rebuild at exactly
  // 18:00:00 gives true. A stage without a deadline gives false. The time is read once per
  // rebuild.
  const bool deadlinePassed = d.stage.lineupDeadline && !(now < *d.stage.lineupDeadline);
  const bool cancelled = d.stage.isCancelled();

  QLabel* note = qorPlainLabel(startlistNote(cancelled, locked, deadlinePassed),
                               QorType::bodyStyle(QorColors::textPrimary()), QStringLiteral("stage-startlist-note"));
  QWidget* more = cancelled ? nullptr : new QorLearnMoreLink(howItWorks(), QStringLiteral("Learn more"));
  auto* noteBody =
      Row{gap(12),
          align(new QorIconGlyph(locked || deadlinePassed ? kLock : kLockClock, 18, QorColors::textMuted()),
                Qt::AlignTop),
          grow(Column{gap(4), note, when(more != nullptr, more)}.widget())}
          .widget();
  auto* noteCard = new QorCard(noteBody);

  QWidget* mineCard = nullptr;
  // A line comes back only when the status is there, which is why d.myStatus can be dereferenced
  // below without another check.
  if (const std::optional<QString> line = myLineupLine(d.myStatus, locked, cancelled)) {
    const QString team = d.myStatus->teamName ? d.myStatus->teamName->toUpper() : QStringLiteral("YOUR TEAM");
    mineCard = new QorCard(qorPlainLabel(*line, QorType::bodyStyle(QorColors::textSecondary())),
                           team + QStringLiteral(" · YOUR LINE-UP"));
    mineCard->setObjectName(QStringLiteral("stage-startlist-mine"));
  }

  std::vector<Item> cards;
  if (d.divisions.isEmpty()) {
    cards.push_back(
        new QorCard(qorPlainLabel(QStringLiteral("No divisions race this stage yet."),
                                  QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("stage-startlist-none"))));
  } else {
    // The team in the rider's status for this stage goes before the page data's team, which is
    // used when there is no status or it names no team.
    const std::optional<QString> myTeam = d.myStatus && d.myStatus->teamId ? d.myStatus->teamId : d.myTeamId;
    for (const StageDivisionInfo& division : startlistDivisionOrder(d.divisions, d.myDivisionId)) {
      const bool mine = d.myDivisionId && division.divisionId == *d.myDivisionId;
      // Teams and entries are passed whole for every division; divisionTeams() picks out those
      // that belong to this one.
      cards.push_back(divisionCard(division, divisionTeams(division, *teams_, entries_, locked, mine, myTeam)));
    }
  }
  body_ = Column{padding(0, 16, 0, 16), gap(16), noteCard, when(mineCard != nullptr, mineCard), Item(cards), Stretch{}}
              .widget();
  column_->addWidget(body_);
}

}  // namespace qor
