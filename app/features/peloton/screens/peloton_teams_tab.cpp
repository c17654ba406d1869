/*
 * Shows the league's teams as a card grid or a table, with search, sort and filters, and swaps in
 * an error or empty view when there is no directory to show. Shared data arrives through the
 * constructor or setShared and runs through refresh, which picks the view and then updates the
 * filters and the results. User input takes the other path: each control calls change, which edits
 * the shared settings and redraws only what depends on them. The widgets are built once in build
 * and afterwards shown, hidden or refilled, so they must exist before the first refresh.
 */
#include "app/features/peloton/screens/peloton_teams_tab.h"
#include "app/features/peloton/screens/peloton_rider_columns.h"

#include "app/core/shell/prefetch_on_hover.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/adaptive/adaptive_table.h"
#include "app/core/widgets/adaptive/adaptive_table_rows.h"
#include "app/core/widgets/adaptive/responsive_grid.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/disclosure/qor_learn_more.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/peloton/screens/peloton_teams_filters.h"
#include "app/features/peloton/screens/peloton_teams_grid.h"
#include "lib/routing/router.h"
#include "lib/ui/list/list_row.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr int kFilterPanelWidth = 200;
constexpr char16_t kGroupsIcon = 0xe7ef;      // groups
constexpr char16_t kFilterListIcon = 0xe152;  // filter_list
constexpr char16_t kGridIcon = 0xe9b0;        // grid_view
constexpr char16_t kListIcon = 0xe896;        // list
constexpr char16_t kAddIcon = 0xe145;         // add
constexpr char16_t kSearchIcon = 0xe8b6;      // search

// A 1 px rule, fixed in one direction and left to the layout in the other. A plain child widget
// paints no background by itself, hence the auto-fill with the border colour as its window colour.
QWidget* line(QWidget* parent, bool vertical) {
  auto* l = new QWidget(parent);
  l->setObjectName(QStringLiteral("peloton-teams-divider"));
  if (vertical) l->setFixedWidth(1);
  else l->setFixedHeight(1);
  l->setAutoFillBackground(true);
  QPalette pal = l->palette();
  pal.setColor(QPalette::Window, QorColors::borderSubtle());
  l->setPalette(pal);
  return l;
}

// One text per column in column order, so a caller can pick a cell by its column index.
QStringList teamCells(const QList<PelotonTeamColumn>& columns, const PelotonTeamEntry& t) {
  QStringList cells;
  for (const PelotonTeamColumn& c : columns) cells << c.text(t);
  return cells;
}

// A non-scrolling grid of placeholder cards with the grid's metrics.
QWidget* gridSkeleton(int columns, QWidget* parent) {
  auto* shapes = new QWidget;
  auto* grid = new QGridLayout(shapes);
  // The same padding and gap as PelotonTeamGrid, so the cards do not jump when they replace the
  // placeholders. Change both together.
  grid->setContentsMargins(12, 4, 12, 16);
  grid->setSpacing(12);
  for (int i = 0; i < columns * 3; ++i) {
    SkeletonShape::Spec spec;
    spec.height = PelotonTeamGrid::kTileHeight;
    spec.inkHeight = PelotonTeamGrid::kTileHeight;
    spec.radius = 12;
    grid->addWidget(new SkeletonShape(spec, shapes), i / columns, i % columns);
  }
  // The placeholders fill rows 0 to 2; the empty row 3 takes the spare height and keeps them at
  // the top at their own height.
  grid->setRowStretch(3, 1);
  auto* block = new QorSkeleton(shapes, QStringLiteral("Loading teams"), parent);
  block->setObjectName(QStringLiteral("peloton-skeleton-teams"));
  return block;
}

}  // namespace

// Outside the compact layout the filter panel and its 1 px divider come off first, so a 1000 px
// tab leaves 799 px for the results. The filters column built in build must keep to the same
// width.
int PelotonTeamsTab::gridColumns(int availableWidth, bool compact) {
  const int width = compact ? availableWidth : availableWidth - (kFilterPanelWidth + 1);
  return ResponsiveGrid::columnsFor(3, width, 340, 12);
}

PelotonTeamsTab::PelotonTeamsTab(QList<PelotonTeamEntry> teams, QList<PelotonDivision> divisions, bool sharedLoading,
                                 std::exception_ptr sharedError, std::function<void()> retry, OpenTeam openTeam,
                                 std::shared_ptr<PelotonTeamsSettings> settings, TeamStaffLookup* staff, QWidget* parent)
    : QWidget(parent),
      teams_(std::move(teams)),
      divisions_(std::move(divisions)),
      loading_(sharedLoading),
      error_(std::move(sharedError)),
      retry_(std::move(retry)),
      openTeam_(std::move(openTeam)),
      settings_(settings ? std::move(settings) : std::make_shared<PelotonTeamsSettings>()),
      staff_(staff) {
  setObjectName(QStringLiteral("peloton-teams-tab"));
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  outer_->setSpacing(0);
  // The order matters: updateCompact and refresh both work on widgets made by build, and refresh
  // needs compact_ to decide where the filters go.
  build();
  followWindowClass(this, [this] { updateCompact(); });
  compact_ = isCompact(this);
  refresh();
}

PelotonTeamsTab::~PelotonTeamsTab() = default;

// Replaces all four values before one refresh, so no mix of old and new data is drawn. The
// settings are left alone, which means the current search, filters and sort apply to the new list
// at once.
void PelotonTeamsTab::setShared(QList<PelotonTeamEntry> teams, QList<PelotonDivision> divisions, bool sharedLoading,
                                std::exception_ptr sharedError) {
  teams_ = std::move(teams);
  divisions_ = std::move(divisions);
  loading_ = sharedLoading;
  error_ = std::move(sharedError);
  refresh();
}

// Makes the fixed widgets of the directory once. The filters holder stays empty here and is filled
// by refreshFilters, and the results stack gets its placeholder grid only when refreshResults
// first needs it.
void PelotonTeamsTab::build() {
  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("peloton-teams-directory"));
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(buildHeader());
  column->addWidget(line(body_, false));
  column->addWidget(buildToolbar());
  column->addWidget(line(body_, false));

  // Filters button (compact) above the results, or the panel beside them.
  filtersButtonRow_ = new QWidget(body_);
  auto* buttonRow = new QHBoxLayout(filtersButtonRow_);
  buttonRow->setContentsMargins(0, 0, 0, 0);
  auto* filters = new QPushButton(QStringLiteral("Filters"), filtersButtonRow_);
  filters->setObjectName(QStringLiteral("peloton-filters-btn"));
  qorSetButtonKind(filters, QorButtonKind::text);
  filters->setFont(QorType::font(12, 700));
  setMaterialButtonIcon(filters, kFilterListIcon, 14, QorColors::textMuted());
  connect(filters, &QPushButton::clicked, this, [this] { openFiltersSheet(); });
  buttonRow->addWidget(filters, 0, Qt::AlignLeft);
  column->addWidget(filtersButtonRow_);

  auto* results = new QHBoxLayout;
  results->setSpacing(0);
  filtersColumn_ = new QWidget(body_);
  filtersColumn_->setFixedWidth(kFilterPanelWidth);
  filtersHolder_ = new QVBoxLayout(filtersColumn_);
  filtersHolder_->setContentsMargins(0, 0, 0, 0);
  results->addWidget(filtersColumn_);
  filtersDivider_ = line(body_, true);
  results->addWidget(filtersDivider_);

  resultsStack_ = new QStackedWidget(body_);
  noMatch_ = new QorEmptyState({.icon = kGroupsIcon, .message = QStringLiteral("No teams match these filters."),
                                .messageKey = QStringLiteral("peloton-teams-no-match")},
                               resultsStack_);
  // The callback is looked up at the tap, and the grid passes the team the card was last given.
  grid_ = new PelotonTeamGrid([this](const PelotonTeamEntry& t) { if (openTeam_) openTeam_(t); }, staff_, resultsStack_);
  // The shared team columns, their painted cells reading the shown teams.
  QList<AdaptiveColumn> columns;
  for (const PelotonTeamColumn& c : teamColumns_) {
    AdaptiveColumn column = c.column;
    if (c.paint) {
      const auto paint = c.paint;
      // Cells are painted from shown_ by row number. That list can shrink while the table still
      // holds its old rows, for instance when the grid is the current view, so the row is checked
      // first.
      column.paintCell = [this, paint](QPainter& p, const QRect& cell, int row) {
        if (row >= 0 && row < shown_.size()) paint(p, cell, shown_[row]);
      };
    }
    columns << column;
  }
  table_ = new AdaptiveTable(std::move(columns), 12, resultsStack_);
  table_->setRowHeight(44);
  table_->setStorageId(QStringLiteral("peloton-teams"));
  table_->setKeepAllColumns(false);
  // Rows are keyed by team id rather than by position, so a key follows its team when the sort
  // changes. An out-of-range row reads a default entry instead of failing.
  table_->setRowKey([this](int row) -> QString { return QStringLiteral("team-row-") + shown_.value(row).id; });
  table_->setTapCallback([this](int row) {
    if (row >= 0 && row < shown_.size() && openTeam_) openTeam_(shown_[row]);
  });
  resultsStack_->addWidget(noMatch_);
  resultsStack_->addWidget(grid_);
  resultsStack_->addWidget(table_);
  results->addWidget(resultsStack_, 1);
  column->addLayout(results, 1);
  outer_->addWidget(body_);
}

QWidget* PelotonTeamsTab::buildHeader() {
  auto* bar = new QWidget(body_);
  bar->setObjectName(QStringLiteral("peloton-teams-header"));
  bar->setMinimumHeight(44);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(12, 0, 12, 0);
  row->setSpacing(16);
  QorTextStyle title = QorType::captionStyle(QorColors::textPrimary(), 800);
  title.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  row->addWidget(qorPlainLabel(QStringLiteral("TEAMS"), title, QStringLiteral("peloton-teams-title")));
  QorTextStyle count{QorType::font(12, 700), QorColors::textMuted(), std::nullopt};
  count.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  // The count and its placeholder sit side by side in the row; refresh shows one of them at a
  // time, depending on whether the teams are loading.
  count_ = qorPlainLabel(QString(), count, QStringLiteral("peloton-teams-count"));
  count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // With its width hint ignored, the count takes whatever space is left and can be squeezed in a
  // narrow window instead of widening the whole header.
  count_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(count_, 1);
  countSkeleton_ = new QorSkeleton(qorSkeletonBar({.width = 56, .height = 12, .radius = 4}), QStringLiteral("Loading team count"), bar);
  countSkeleton_->setObjectName(QStringLiteral("peloton-teams-count-loading"));
  row->addWidget(countSkeleton_, 0, Qt::AlignVCenter);
  auto* legend = new QorLegendButton({{"Place in the team standings", "POS"},
                                      {"Division", "DIV"},
                                      {"Commitment: Casual, Regular or Hardcore", "CMT"},
                                      {"Language the team speaks", "LANG"},
                                      {"Riders on the team", "ROSTER"},
                                      {"Points this season", "PTS"},
                                      {"Recruiting or not", "STATUS"}},
                                     {}, QStringLiteral("What the short labels mean"), bar);
  legend->setObjectName(QStringLiteral("peloton-teams-legend"));
  auto* trailing = new QHBoxLayout;
  trailing->setSpacing(4);
  trailing->addWidget(legend);
  auto* create = new QPushButton(QStringLiteral("Create Team"), bar);
  create->setObjectName(QStringLiteral("create-team-btn"));
  create->setFont(QorType::font(12, 700));
  setMaterialButtonIcon(create, kAddIcon, 16, QorColors::onPrimary());
  connect(create, &QPushButton::clicked, this, [this] {
    // Without a router above this widget the click does nothing.
    if (routing::Router* router = routing::Router::of(this)) router->go(QStringLiteral("/economy/create-team"));
  });
  trailing->addWidget(create);
  // Shown to everyone: the create-team page itself refuses someone already on a team.
  row->addLayout(trailing);
  return bar;
}

QWidget* PelotonTeamsTab::buildToolbar() {
  auto* bar = new QWidget(body_);
  bar->setObjectName(QStringLiteral("peloton-teams-toolbar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(8);
  search_ = new QLineEdit(bar);
  search_->setObjectName(QStringLiteral("peloton-team-search"));
  search_->setPlaceholderText(QStringLiteral("Search teams…"));
  search_->setMaximumWidth(260);
  {
    const qreal dpr = devicePixelRatioF();
    // Drawn in device pixels to stay sharp: at a ratio of 1.5 the pixmap is 24 by 24, while the
    // painter still works in 16 by 16 units.
    QPixmap glyph(QSize(16, 16) * dpr);
    glyph.setDevicePixelRatio(dpr);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    // When the glyph cannot be drawn, the field goes without an icon. The painter is closed before
    // the pixmap is copied into the icon.
    if (drawMaterialIcon(p, QRectF(0, 0, 16, 16), kSearchIcon, 14, QorColors::textMuted())) {
      p.end();
      search_->addAction(QIcon(glyph), QLineEdit::LeadingPosition);
    }
  }
  // The saved query is put in before the signal is connected, so restoring it does not count as an
  // edit.
  search_->setText(settings_->query);
  new SearchTarget(search_);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Capturing the text by reference is fine here, because change runs the edit before it
    // returns.
    change([&text](PelotonTeamsSettings& s) { s.query = text; });
  });
  row->addWidget(search_, 1);
  sort_ = new QComboBox(bar);
  sort_->setObjectName(QStringLiteral("peloton-team-sort"));
  sort_->setMinimumHeight(44);
  // Each entry carries its enum value as data, so selection goes by value and does not depend on
  // the order of the list.
  for (TeamSort s : kTeamSorts) sort_->addItem(teamSortLabel(s), int(s));
  sort_->setCurrentIndex(sort_->findData(int(settings_->sort)));
  // This signal comes only from the user's choice, not from setCurrentIndex, so refreshFilters can
  // set the box without starting another change.
  connect(sort_, &QComboBox::activated, this, [this](int index) {
    if (index < 0) return;
    const auto sort = TeamSort(sort_->itemData(index).toInt());
    change([sort](PelotonTeamsSettings& s) { s.sort = sort; });
  });
  row->addWidget(sort_);
  viewSwitch_ = new QWidget(bar);
  viewSwitch_->setObjectName(QStringLiteral("peloton-teams-view-switch"));
  auto* modes = new QHBoxLayout(viewSwitch_);
  modes->setContentsMargins(2, 2, 2, 2);
  modes->setSpacing(0);
  // Makes one view button and adds it to the switch. Without the icon font the button shows its
  // label as text. The click signal is used because setChecked in refreshFilters does not send it.
  auto mode = [this, modes](TeamsViewMode m, char16_t icon, const QString& key) {
    auto* b = new QToolButton(viewSwitch_);
    b->setObjectName(key);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setFixedSize(40, 40);
    b->setToolTip(teamsViewModeLabel(m));
    b->setAccessibleName(teamsViewModeLabel(m));
    if (const std::optional<QFont> f = materialIconFont(18)) {
      b->setFont(*f);
      b->setText(QString(QChar(icon)));
    } else {
      b->setText(teamsViewModeLabel(m));
    }
    connect(b, &QToolButton::clicked, this, [this, m] { change([m](PelotonTeamsSettings& s) { s.viewMode = m; }); });
    modes->addWidget(b);
    return b;
  };
  viewCards_ = mode(TeamsViewMode::directory, kGridIcon, QStringLiteral("peloton-teams-view-cards"));
  viewList_ = mode(TeamsViewMode::list, kListIcon, QStringLiteral("peloton-teams-view-list"));
  row->addWidget(viewSwitch_);
  row->addStretch();
  return bar;
}

// The single way in for edits from the controls. The edit runs on a copy, which is compared with
// the current settings, so an edit that alters nothing causes no redraw. A real change is written
// into the shared object rather than replacing the pointer, so whoever else holds the settings
// sees it too.
void PelotonTeamsTab::change(const std::function<void(PelotonTeamsSettings&)>& edit) {
  PelotonTeamsSettings next = *settings_;
  edit(next);
  if (next == *settings_) {
    // A chip tapped again still redraws nothing new; the sheet stays as it is.
    return;
  }
  // Only the four panel filters call for a new panel; typing in the search or picking a sort
  // redoes the results alone.
  const bool filtersChanged = next.divisionFilter != settings_->divisionFilter ||
                              next.statusFilter != settings_->statusFilter ||
                              next.commitmentFilter != settings_->commitmentFilter || next.sizeFilter != settings_->sizeFilter;
  *settings_ = std::move(next);
  // Both refreshes read settings_, so they have to come after it is stored.
  if (filtersChanged) refreshFilters();
  refreshResults();
}

// Acts only when the compact state flips. resizeEvent makes the same check, and whichever runs
// first updates compact_, which turns the other into a no-op.
void PelotonTeamsTab::updateCompact() {
  const bool compact = isCompact(this);
  if (compact == compact_) return;
  compact_ = compact;
  refresh();
}

void PelotonTeamsTab::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool compact = isCompact(this);
  if (compact != compact_) {
    compact_ = compact;
    // The column count depends on the width, so the results are laid out again even when the
    // layout class stays the same. With the error or empty view up the directory is hidden, and
    // this can wait for the next refresh.
    refresh();
  } else if (shows_ == Shows::directory) {
    refreshResults();
  }
}

// Chooses among the directory, the error and the empty view. Loading outranks an error, so a retry
// shows placeholders, and once loading ends an error outranks teams already held. The empty view
// needs both teams and divisions to be missing; with divisions but no teams the directory stays
// and shows its no-match message.
void PelotonTeamsTab::refresh() {
  Shows next = Shows::directory;
  if (!loading_ && error_) next = Shows::error;
  else if (!loading_ && teams_.isEmpty() && divisions_.isEmpty()) next = Shows::empty;

  if (stateView_) {
    // Later: the view's own Retry may be what asked for this refresh.
    outer_->removeWidget(stateView_);
    // Hidden at once, since the deletion comes only when control is back in the event loop and the
    // old view would stay on screen until then.
    stateView_->hide();
    stateView_->deleteLater();
    stateView_ = nullptr;
  }
  shows_ = next;
  if (next == Shows::error) {
    stateView_ = new LoadErrorView(error_, QStringLiteral("the teams"), [this] { if (retry_) retry_(); }, false, this);
  } else if (next == Shows::empty) {
    stateView_ = new QorEmptyState({.icon = kGroupsIcon, .message = QStringLiteral("No teams found."),
                                    .messageKey = QStringLiteral("peloton-teams-empty")},
                                   this);
  }
  // The directory is hidden rather than destroyed, so its search field, scroll position and cards
  // survive an error.
  body_->setVisible(next == Shows::directory);
  if (stateView_) {
    outer_->addWidget(stateView_);
    return;
  }
  count_->setVisible(!loading_);
  countSkeleton_->setVisible(loading_);
  // This counts all teams in the league list, not those left after the search and filters.
  count_->setText(QStringLiteral("%1 teams").arg(teams_.size()));
  refreshFilters();
  refreshResults();
}

// Builds a panel from the current settings, for the side column or for the sheet. It has no parent
// yet; the layout it is added to gives it one.
QWidget* PelotonTeamsTab::makeFilters() {
  // Turns a pointer to one of the optional filter fields into a callback that stores a value
  // there, so the four groups share one path through change.
  auto set = [this](std::optional<QString> PelotonTeamsSettings::*field) {
    return [this, field](std::optional<QString> value) {
      change([field, &value](PelotonTeamsSettings& s) { s.*field = value; });
    };
  };
  TeamsDirectoryFilters::Actions actions{set(&PelotonTeamsSettings::divisionFilter),
                                         set(&PelotonTeamsSettings::statusFilter),
                                         set(&PelotonTeamsSettings::commitmentFilter),
                                         set(&PelotonTeamsSettings::sizeFilter),
                                         [this] { change([](PelotonTeamsSettings& s) { s.clearFilters(); }); }};
  return new TeamsDirectoryFilters(*settings_, divisions_, std::move(actions));
}

// Brings the controls in line with the settings and the compact state, then queues a rebuild of
// the filter panels.
void PelotonTeamsTab::refreshFilters() {
  filtersButtonRow_->setVisible(compact_);
  filtersColumn_->setVisible(!compact_);
  filtersDivider_->setVisible(!compact_);
  viewSwitch_->setVisible(!compact_);
  viewCards_->setChecked(settings_->viewMode == TeamsViewMode::directory);
  viewList_->setChecked(settings_->viewMode == TeamsViewMode::list);
  sort_->setCurrentIndex(sort_->findData(int(settings_->sort)));
  // Set only when it differs, so the cursor does not jump while the user types. Setting it sends
  // the text back through change, which finds the same query and stops.
  if (search_->text() != settings_->query) search_->setText(settings_->query);
  // The panel is rebuilt later in the turn: a chip's own click is still running.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The compact state is read when the queued call runs, not when it was posted. In compact
        // layout the hidden side panel is left as it is; leaving that layout goes through refresh,
        // which rebuilds it.
        if (!compact_) {
          while (QLayoutItem* item = filtersHolder_->takeAt(0)) {
            // Taking an item from a layout hands over the item alone, so the widget has to be
            // deleted separately.
            delete item->widget();
            delete item;
          }
          filtersHolder_->addWidget(makeFilters());
        }
        // An open sheet is refilled in place, so it stays open while its chips show the new
        // selection. The cast relies on openFiltersSheet giving the content a QVBoxLayout.
        if (sheetContent_) {
          auto* layout = static_cast<QVBoxLayout*>(sheetContent_->layout());
          while (QLayoutItem* item = layout->takeAt(0)) {
            delete item->widget();
            delete item;
          }
          layout->addWidget(makeFilters());
        }
      },
      Qt::QueuedConnection);
}

void PelotonTeamsTab::openFiltersSheet() {
  AdaptiveSheetOptions options;
  options.title = QStringLiteral("Filters");
  options.scrollable = false;
  AdaptiveSheet::show(
      this,
      [this](AdaptiveSheet*) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("peloton-filters-sheet"));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(makeFilters());
        // Remembered so that refreshFilters can swap the panel inside the sheet after each choice.
        sheetContent_ = content;
        return content;
      },
      options);
}

// Filters and sorts the teams into shown_, then picks one page of the stack: placeholders, the
// no-match message, cards or table. The list is worked out before any early return because the
// table's callbacks read it at any time.
void PelotonTeamsTab::refreshResults() {
  shown_ = qor::shownTeams(teams_, *settings_);
  columns_ = gridColumns(width(), compact_);
  // The compact layout shows cards even when the saved mode is the list; the mode itself is kept
  // and applies again once the window is wide enough.
  const bool list = !compact_ && settings_->viewMode == TeamsViewMode::list;
  // In list mode loading skips this branch, as the table is given the loading state itself further
  // down.
  if (loading_ && !list) {
    results_ = Results::skeleton;
    // Kept while the column count is unchanged, so resizing within the same count does not build
    // new placeholders each time.
    if (!skeleton_ || skeletonColumns_ != columns_) {
      if (skeleton_) {
        resultsStack_->removeWidget(skeleton_);
        delete skeleton_;
      }
      skeleton_ = gridSkeleton(columns_, resultsStack_);
      skeletonColumns_ = columns_;
      resultsStack_->addWidget(skeleton_);
    }
    resultsStack_->setCurrentWidget(skeleton_);
    return;
  }
  // An empty list counts as no match only after loading; before that, in list mode, it goes on to
  // the table.
  if (!loading_ && shown_.isEmpty()) {
    results_ = Results::noMatch;
    resultsStack_->setCurrentWidget(noMatch_);
    return;
  }
  if (!list) {
    results_ = Results::grid;
    grid_->setTeams(shown_, columns_);
    resultsStack_->setCurrentWidget(grid_);
    return;
  }
  results_ = Results::table;
  // Both callbacks read shown_ when they are called, and value() makes a row past the end a
  // default entry instead of a crash.
  table_->setRows(
      int(shown_.size()), [this](int row) { return teamCells(teamColumns_, shown_.value(row)); },
      [this](int row) -> std::unique_ptr<ui::ListRow> {
        // value() returns a copy, and binding it to a const reference keeps that copy alive to the
        // end of the callback.
        const PelotonTeamEntry& t = shown_.value(row);
        // The third column's text goes into the card, or an empty string if there are fewer than
        // three columns. The key has the same form as the table's row key, so a team has one key
        // in both layouts.
        return std::make_unique<AdaptiveCardRow>(t.name, teamCells(teamColumns_, t).value(2), QString::number(t.totalPoints),
                                                 QStringLiteral("team-row-") + t.id);
      });
  table_->setLoading(loading_, 10, QStringLiteral("Loading teams"));
  resultsStack_->setCurrentWidget(table_);
}

}  // namespace qor
