/*
 * Shows two squads of a club side by side, with a picker above a loader in one body widget. The
 * pair is not stored: it is worked out on demand from the squad list, the picked ids and the
 * route's ids. A pick goes through choosePair, which replaces picker and loader when the pair has
 * changed, while a change of window class or size goes through follow and replaces just the
 * picker. The screen wraps this in a frame that calls a builder to make the body for a team.
 */
#include "app/features/team_stats/compare/compare_screen.h"

#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/qor_drop_down.h"
#include "app/features/team_stats/compare/compare_pair_choice.h"
#include "app/features/team_stats/compare/compare_view.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_loader.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/base/clock.h"
#include "lib/ui/layout/layout_builder.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace qor {

namespace {

// Hidden now, deleted later: its own control may be what asked for the change.
void retire(QWidget* view) {
  // Null is a normal input here, since the first build has no former view to replace.
  if (!view) return;
  view->hide();
  view->deleteLater();
}

}  // namespace

// The strings are taken by value so that the coroutine keeps its own copies while it waits; the
// api is a plain pointer and must outlive the load.
QCoro::Task<CompareAnswer> loadCompare(TeamStatsApi* api, QString teamId, QString first, QString second) {
  // Awaited on its own line: GCC 12 miscompiles a co_await inside an aggregate's braces.
  std::optional<SquadCompare> answer = co_await api->compare(teamId, first, second);
  co_return CompareAnswer{std::move(answer)};
}

CompareSquadsBody::CompareSquadsBody(TeamStatsScope scope, std::optional<QString> routeA,
                                     std::optional<QString> routeB, QWidget* parent)
    : QWidget(parent), scope_(std::move(scope)), routeA_(std::move(routeA)), routeB_(std::move(routeB)) {
  setObjectName(QStringLiteral("compare-body"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(QorSpace::s16);
  if (scope_.squads.squads.size() < 2) {
    layout_->addWidget(new TaCard(taSmall(QStringLiteral("Compare needs two squads. Make a second one on the Club page."), {},
                                          std::nullopt, QStringLiteral("compare-needs-two-text")),
                                  false, QMargins(16, 16, 16, 16), QStringLiteral("compare-needs-two")));
    return;
  }
  // The picker goes in first and the loader is appended below it. Both steps need a pair, which is
  // why the case of fewer than two squads has returned by now.
  follow();
  rebuildLoader();
  followWindowClass(this, [this] { follow(); });
}

std::optional<ComparePair> CompareSquadsBody::pair() const {
  return comparePair(scope_.squads.squads, chosenA_ ? chosenA_ : routeA_, chosenB_ ? chosenB_ : routeB_);
}

// The order counts: the same two squads swapped round give another key, so choosePair treats that
// as a change.
QString CompareSquadsBody::pairKey() const {
  const std::optional<ComparePair> p = pair();
  if (!p) return {};
  const QList<Squad>& squads = scope_.squads.squads;
  return squads[p->first].id + u'-' + squads[p->second].id;
}

// The side that was not picked is pinned to the squad on view. With squads A, B, C and A-B shown
// by fallback, picking C first gives C-B; left to the fallback, the second side would jump to A,
// the first squad in the list that differs from C.
void CompareSquadsBody::chooseFirst(const QString& squadId) {
  choosePair(squadId, chosenB_ ? *chosenB_ : scope_.squads.squads[pair()->second].id);
}

void CompareSquadsBody::chooseSecond(const QString& squadId) {
  choosePair(chosenA_ ? *chosenA_ : scope_.squads.squads[pair()->first].id, squadId);
}

void CompareSquadsBody::choosePair(const QString& firstId, const QString& secondId) {
  if (!pair()) return;
  const QString before = pairKey();
  chosenA_ = firstId;
  chosenB_ = secondId;
  // Picking the squad already shown ends here, so the comparison on view is not loaded again. The
  // ids are stored all the same and from now on win over the route's.
  if (pairKey() == before) return;
  rebuildPicker();
  rebuildLoader();
}

void CompareSquadsBody::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  follow();
}

void CompareSquadsBody::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  follow();
}

// The first call builds the picker whatever the answer, because an empty optional equals neither
// true nor false. Later calls, which come with each resize, rebuild it only when the kind of
// picker flips; the loader stays untouched.
void CompareSquadsBody::follow() {
  if (!pair()) return;
  const bool dropDowns = compareUsesDropDowns(int(scope_.squads.squads.size()), isCompact(this));
  if (dropDowns_ == dropDowns) return;
  dropDowns_ = dropDowns;
  rebuildPicker();
}

void CompareSquadsBody::rebuildPicker() {
  retire(picker_);
  picker_ = picker();
  // Index 0 keeps the new picker above the loader, which is already in the layout when a picker is
  // replaced.
  layout_->insertWidget(0, picker_);
}

void CompareSquadsBody::rebuildLoader() {
  retire(loader_);
  const std::optional<ComparePair> p = pair();
  TeamStatsApi* api = scope_.api;
  const QString teamId = scope_.teamId;
  const QString first = scope_.squads.squads[p->first].id;
  const QString second = scope_.squads.squads[p->second].id;
  // The ids are captured by value, so this loader keeps asking for the pair it was made for;
  // another pair needs another loader.
  auto load = [api, teamId, first, second] { return loadCompare(api, teamId, first, second); };
  const TeamStatsScope scope = scope_;
  auto build = [scope](QWidget*, const CompareAnswer& answer, std::function<void()> reload) -> QWidget* {
    if (!answer.compare)
      return taSmall(QStringLiteral("Nothing to compare yet."), {}, std::nullopt, QStringLiteral("compare-nothing"));
    return compareView(scope, *answer.compare, std::move(reload), clock().nowDateTime().toLocalTime().date().year());
  };
  auto* loader = new TaLoader<CompareAnswer>(load, build, QStringLiteral("the two squads"),
                                             QStringLiteral("compare-loader"), this);
  loader->setProperty("pair", QString(first + u'-' + second));
  loader_ = loader;
  layout_->addWidget(loader_);
}

QComboBox* CompareSquadsBody::dropDown(const QString& key, int side, int other) {
  const QList<Squad>& squads = scope_.squads.squads;
  QComboBox* box = qorDropDown(key, 8);
  for (int i = 0; i < squads.size(); ++i) {
    // Leaving out the other side's squad means the same squad cannot be picked twice. It also
    // shifts the positions: with four squads, side 2 and other 0, the box holds squads 1, 2, 3 and
    // selects its entry 1. Hence count() - 1 below, and the id kept as item data.
    if (i == other) continue;
    box->addItem(squads[i].name, squads[i].id);
    if (i == side) box->setCurrentIndex(box->count() - 1);
  }
  return box;
}

QWidget* CompareSquadsBody::picker() {
  using namespace ui;
  const ComparePair p = *pair();
  const QList<Squad>& squads = scope_.squads.squads;
  if (dropDowns_.value_or(true)) {
    QComboBox* first = dropDown(QStringLiteral("compare-first"), p.first, p.second);
    first->setAccessibleName(QStringLiteral("First squad"));
    QComboBox* second = dropDown(QStringLiteral("compare-second"), p.second, p.first);
    second->setAccessibleName(QStringLiteral("Second squad"));
    // The activated signal comes from the user's choice and not from setCurrentIndex, so filling a
    // box does not start a load. The handler replaces the picker that holds this very box, which
    // relies on the deferred delete in retire.
    connect(first, &QComboBox::activated, this, [this, first](int index) { chooseFirst(first->itemData(index).toString()); });
    connect(second, &QComboBox::activated, this,
            [this, second](int index) { chooseSecond(second->itemData(index).toString()); });
    auto field = [](const QString& label, QComboBox* box) {
      return Column{gap(QorSpace::s4), taSmall(label, {}, 1), box}.widget(nullptr);
    };
    QWidget* row = Row{gap(QorSpace::s12), grow(field(QStringLiteral("First squad"), first)),
                       grow(field(QStringLiteral("Second squad"), second))}
                       .widget(nullptr);
    row->setObjectName(QStringLiteral("compare-dropdowns"));
    return row;
  }
  const QList<ComparePair> pairs = comparePairs(int(squads.size()));
  QStringList labels;
  for (const ComparePair& each : pairs) labels << comparePairLabel(squads[each.first], squads[each.second]);
  const int selected = std::max<int>(0, int(pairs.indexOf(p)));
  // The callback holds its own copy of the pairs, as it runs after this function has returned. An
  // index maps back through that list: three squads give 0-1, 0-2, 1-2, so index 2 picks the
  // second and third squads.
  auto* choice = new ComparePairChoice(labels, selected, [this, pairs](int index) {
    const QList<Squad>& all = scope_.squads.squads;
    choosePair(all[pairs[index].first].id, all[pairs[index].second].id);
  });
  return Row{Stretch{}, choice}.widget(nullptr);
}

CompareSquadsScreen::CompareSquadsScreen(std::optional<QString> a, std::optional<QString> b, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("compare-screen"));
  TeamStatsFrame::Options o;
  o.title = QStringLiteral("Compare squads");
  o.subtitle = [](const TeamStatsScope&) { return QStringLiteral("Side by side. Pick any two squads of the club."); };
  // The route's ids are copied into the builder, which outlives this constructor. Picks live in
  // the body, so a newly built body starts again from the route's pair.
  o.builder = [a, b](QWidget* context, const TeamStatsScope& scope) -> QWidget* {
    return new CompareSquadsBody(scope, a, b, context);
  };
  o.showSwitcher = false;
  o.needsSquad = true;
  o.listKey = QStringLiteral("team-stats-compare");
  frame_ = new TeamStatsFrame(std::move(o), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);
}

// The cast gives null while the frame shows something other than a comparison.
CompareSquadsBody* CompareSquadsScreen::body() const {
  return qobject_cast<CompareSquadsBody*>(frame_->body());
}

}  // namespace qor
