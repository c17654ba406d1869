/*
 * Shows the admin console's teams under a search field and scope chips, drawing everything from a
 * shared AdminTabsState. loadTeams reads the list into that state, and the state's changed signal
 * makes rebuild filter it and replace the tab's body. The search text and the chosen scope live in
 * the state as well, so their handlers write there first and then call rebuild. Filtering runs
 * here on the list already loaded; neither typing nor a chip starts a read.
 */
#include "app/features/admin_console/tabs/teams_tab.h"

#include "app/core/feedback/qor_elided_text.h"
#include "app/core/shell/prefetch_on_hover.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/admin/admin_api.h"
#include "app/features/admin_console/parts/users_tab.h"
#include "app/features/admin_console/tabs/admin_tabs_state.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kChevron = 0xe5cc;
constexpr char16_t kSearch = 0xe8b6;

QIcon searchIcon() {
  QPixmap pm(18, 18);
  // A new QPixmap holds undefined pixels, so it is cleared before the glyph is painted on it.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  drawMaterialIcon(p, QRectF(0, 0, 18, 18), kSearch, 18, QorColors::textMuted());
  return QIcon(pm);
}

// One choice of the scope chips: the key is what teamScope stores and filterAdminTeams compares,
// the label is what the reader sees.
struct Scope {
  const char* key;
  const char* label;
};
// The two narrowed keys are spelled out again in shownScope and filterAdminTeams, so a key changed
// or added here has to change there too, or its chip keeps all teams.
constexpr Scope kScopes[] = {{"all", "All"}, {"league", "In the League"}, {"manager", "Outside the League"}};

// The chip that shows chosen: any key but the two narrowed scopes keeps all teams.
QString shownScope(const QString& scope) {
  return scope == u"league" || scope == u"manager" ? scope : QStringLiteral("all");
}

// A team card: a tap (or Enter) opens the team's admin sheet.
class TeamCard : public QFrame {
 public:
  // The card keeps its own copy of the row, so a later reload of the state's list can't change or
  // invalidate what press opens.
  TeamCard(AdminTeamRow team) : team_(std::move(team)) {
    setObjectName(QStringLiteral("admin-team-") + team_.id);
    setFrameShape(QFrame::StyledPanel);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(56);
  }
  void press() { startDetached(TeamDetailSheet::show(this, team_)); }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The tap counts on release and only inside the card, so dragging off before letting go
    // cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) press();
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Space opens the sheet too; other keys go on to QFrame, which leaves them to the usual
    // handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) press();
    else QFrame::keyPressEvent(event);
  }

 private:
  AdminTeamRow team_;
};

}  // namespace

QList<AdminTeamRow> filterAdminTeams(const QList<AdminTeamRow>& teams, const QString& scope, const QString& query) {
  // Trimmed and lowered once for all rows. A query of blanks becomes empty and drops nothing.
  const QString q = query.trimmed().toLower();
  QList<AdminTeamRow> out;
  for (const AdminTeamRow& t : teams) {
    if (scope == u"league" && !t.inLeague()) continue;
    if (scope == u"manager" && t.inLeague()) continue;
    // A row goes only when name, tag and owner all miss; an absent tag or owner counts as a miss.
    // With the query "abc", a team tagged "ABC" stays whatever its name is.
    if (!q.isEmpty() && !t.name.toLower().contains(q) && !(t.tag && t.tag->toLower().contains(q)) &&
        !(t.ownerName && t.ownerName->toLower().contains(q)))
      continue;
    out.append(t);
  }
  return out;
}

// Three statuses have their own wording; any other value, an empty or unknown one included, reads
// as plain "League".
QString adminTeamStatusText(const QString& leagueStatus) {
  if (leagueStatus == u"manager") return QStringLiteral("Outside the League");
  if (leagueStatus == u"requested") return QStringLiteral("Asked to join the League");
  if (leagueStatus == u"leaving") return QStringLiteral("Leaving the League");
  return QStringLiteral("League");
}

// Absent parts are left out along with their separators: a team with status "manager", no
// division, owner "Ann" and 120 points reads "Outside the League · Ann · 120 pts". The tier shows
// only beside a division name, as in "Gold (T2)". arg() applies to the tier's literal alone, so a
// percent sign in a division name stays as it is.
QString adminTeamCardLine(const AdminTeamRow& t) {
  QStringList parts{adminTeamStatusText(t.leagueStatus)};
  if (t.divisionName)
    parts.append(t.tier ? *t.divisionName + QStringLiteral(" (T%1)").arg(*t.tier) : *t.divisionName);
  if (t.ownerName) parts.append(*t.ownerName);
  parts.append(QStringLiteral("%1 pts").arg(t.totalPoints));
  return parts.join(QStringLiteral(" \u00b7 "));
}

TeamsTab::TeamsTab(const AdminPartContext& context, QWidget* parent)
    : QWidget(parent), state_(&AdminTabsState::of(context.refresh)) {
  setObjectName(QStringLiteral("admin-teams-tab"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(24, 8, 24, 0);
  l->setSpacing(10);
  auto* searchRow = new QHBoxLayout;
  // The field starts with the query kept in the state, and its handler is connected later, so
  // restoring the text doesn't call rebuild before chips_ and bodyLayout_ exist.
  search_ = new QLineEdit(state_->teamQuery);
  search_->setObjectName(QStringLiteral("admin-team-search"));
  search_->setPlaceholderText(QStringLiteral("Search teams\u2026"));
  search_->addAction(searchIcon(), QLineEdit::LeadingPosition);
  new SearchTarget(search_);
  searchRow->addWidget(search_, 1);
  count_ = qorPlainLabel(QString(), QorType::captionStyle(QorColors::textMuted(), 700), QStringLiteral("admin-team-count"));
  searchRow->addWidget(count_);
  l->addLayout(searchRow);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    state_->teamQuery = text;
    rebuild();
  });
  QList<std::pair<QString, QString>> scopes;
  for (const Scope& s : kScopes) scopes.append({QString::fromLatin1(s.key), QString::fromUtf8(s.label)});
  // shownScope turns an unknown stored key into "all", so the chips are given a key they have. The
  // closing 0 stands only until the rebuild at the end of this constructor passes the real count.
  chips_ = adminScopeChips(
      QStringLiteral("admin-team-scope"), shownScope(state_->teamScope), scopes,
      [this](QString key) {
        state_->teamScope = key;
        rebuild();
      },
      0);
  l->addWidget(chips_);
  bodyLayout_ = new QVBoxLayout;
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  l->addLayout(bodyLayout_, 1);
  connect(state_, &AdminTabsState::changed, this, [this] { rebuild(); });
  QPointer<AdminTabsState> held(state_);
  // The callback holds the state through a QPointer and not the tab, so it can still run after the
  // tab is gone and does nothing once the state is.
  state_->onRefresh(QStringLiteral("teams"), [held] { startDetached(loadTeams(held)); });
  // A tab built while the list is loaded or on its way starts no second read. After a failed first
  // load neither flag is set, so opening the tab again tries again.
  if (!state_->teams.loaded && !state_->teams.loading) startDetached(loadTeams(held));
  rebuild();
}

// Static, so that a load doesn't depend on a living tab: the result goes into the state's teams
// list, and a tab that is still there hears of it through changed.
QCoro::Task<> TeamsTab::loadTeams(QPointer<AdminTabsState> state) {
  if (!state) co_return;
  std::function<QCoro::Task<QList<AdminTeamRow>>()> read = [] { return AdminService::instance().searchTeams(); };
  co_await state->loadList<AdminTeamRow>(&AdminTabsState::teams, std::move(read));
}

// Redraws the count, the chips and the body from the state; it starts no load itself, so it may be
// called after any change.
void TeamsTab::rebuild() {
  const AdminLoadedList<AdminTeamRow>& teams = state_->teams;
  const QList<AdminTeamRow> shown = filterAdminTeams(teams.items, state_->teamScope, state_->teamQuery);
  count_->setText(QString::number(shown.size()));
  updateAdminScopeChips(chips_, QStringLiteral("admin-team-scope"), shownScope(state_->teamScope), shown.size());
  QWidget* next = nullptr;
  // The error replaces the body only while nothing has ever loaded. Once a list is there, a
  // failure leaves it on screen.
  if (!teams.loaded && teams.failure) {
    QPointer<AdminTabsState> held(state_);
    next = new LoadErrorView(teams.failure, QStringLiteral("the teams"), [held] { startDetached(loadTeams(held)); });
  } else if (!teams.loaded) {
    next = new QWidget;
    next->setObjectName(QStringLiteral("admin-teams-loading"));
    auto* l = new QVBoxLayout(next);
    l->addWidget(new QorSpinner(32), 0, Qt::AlignCenter);
  } else if (teams.items.isEmpty()) {
    // Tests the unfiltered list: this line means there are no teams at all. A search without
    // matches goes to the branch below and gives a list without cards, with a count of 0.
    next = qorPlainLabel(QStringLiteral("No teams found"), QorType::bodyStyle(QorColors::textMuted()),
                         QStringLiteral("admin-teams-none"));
    static_cast<QLabel*>(next)->setAlignment(Qt::AlignCenter);
  } else {
    QList<QWidget*> tiles;
    for (const AdminTeamRow& t : shown) tiles.append(tile(t));
    next = adminTabList(tiles, QStringLiteral("admin-teams-list"));
  }
  replaceAdminTabBody(bodyLayout_, body_, next);
}

QWidget* TeamsTab::tile(const AdminTeamRow& t) {
  auto* card = new TeamCard(t);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(12);
  QLabel* letters = qorPlainLabel(adminTeamMonogram(t), {QorType::font(12, 800), QorColors::primary()},
                                  QStringLiteral("admin-team-monogram"));
  letters->setAlignment(Qt::AlignCenter);
  auto* square = new QorTintedBox(
      letters, {.fill = QorTintedBox::tint([] { return QorColors::primary(); }, 0.15), .radius = 8, .padding = {}});
  square->setFixedSize(40, 40);
  row->addWidget(square);
  auto* text = new QVBoxLayout;
  text->setSpacing(2);
  auto* nameRow = new QHBoxLayout;
  nameRow->setSpacing(6);
  // One line, cut with an ellipsis on a narrow card; the tag follows it.
  auto* name = new QorElidedText(t.name, QorType::bodyStyle(QorColors::textPrimary(), 700), 1);
  name->setObjectName(QStringLiteral("admin-team-name"));
  name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  name->setMinimumWidth(1);
  // The name may grow only to its full text width plus 4, so the tag sits right behind a short
  // name instead of at the far edge. The minimum of 1 above lets a long name shrink, and the
  // stretch at the end of the row takes the space left over.
  name->setMaximumWidth(QFontMetrics(QorType::bodyStyle(std::nullopt, 700).font).horizontalAdvance(t.name) + 4);
  nameRow->addWidget(name, 100);
  if (t.tag)
    nameRow->addWidget(qorPlainLabel(u'[' + *t.tag + u']', QorType::captionStyle(QorColors::textMuted()),
                                     QStringLiteral("admin-team-tag")));
  nameRow->addStretch(1);
  text->addLayout(nameRow);
  QLabel* line = qorPlainLabel(adminTeamCardLine(t), QorType::captionStyle(QorColors::textMuted()),
                               QStringLiteral("admin-team-line"));
  // Ignored keeps the width of a long line out of the layout's reckoning, so it can't force the
  // card wider than the list.
  line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  text->addWidget(line);
  row->addLayout(text, 1);
  row->addWidget(new MaterialIconView(kChevron, 20, QorColors::textMuted()));
  return card;
}

}  // namespace qor
