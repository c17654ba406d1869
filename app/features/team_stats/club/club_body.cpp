/*
 * Builds the club page's body: a header, grouping chips, squad cards by group and collapsible
 * sections for moves, staff, recruiting and riders without a squad. ClubBody keeps one copy of the
 * loaded ClubData and rebuilds its header and groups inside two fixed slots, while the sections
 * are made once. Navigation, sheets, the chosen grouping and busy states belong to the ClubScreen.
 * Widgets reach it through a guarded pointer that each callback checks, since the screen may go
 * first. What appears depends on the rights in the data and on the number of squads.
 */
#include "app/features/team_stats/club/club_body.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/team_stats/club/club_texts.h"
#include "app/features/team_stats/views/ta_glyph.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_marks.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/routing/route_location.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/tile_grid_layout.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr char16_t kCompareIcon = 0xe915;  // compare_arrows
constexpr char16_t kAddIcon = 0xe145;      // add
constexpr char16_t kSwapIcon = 0xe8d4;     // swap_horiz
constexpr char16_t kMovesIcon = 0xe8d4;    // swap_horiz
constexpr char16_t kStaffIcon = 0xe7ef;    // group
constexpr char16_t kRecruitIcon = 0xe7fe;  // person_add
constexpr char16_t kReserveIcon = 0xe7fd;  // person
constexpr char16_t kChevron = 0xe5cc;      // chevron_right

// Caps the proposals listed by ClubMovesList; the loans below them are not capped.
constexpr int kMovesShown = 8;

// Goes through the query encoder so that an id with reserved characters still arrives as one
// value. The result includes the leading "?".
QString squadQuery(const QString& squadId) {
  return QStringLiteral("?") + routing::RouteLocation::encodeQuery({{QStringLiteral("squad"), squadId}});
}

// The ignored horizontal policy drops the text's own width from the layout's sums, so a long name
// cannot force its row or card wider. Such a line needs a stretch or a fixed width to get any
// room.
QorTextLine* oneLine(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  auto* line = new QorTextLine(text);
  line->setTextFont(font);
  line->setColor(std::move(color));
  line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  if (!key.isEmpty()) line->setObjectName(key);
  return line;
}

QorStateText* paragraph(const QString& text, const QFont& font, std::function<QColor()> color,
                        const QString& key = {}) {
  return qorParagraph(text, font, std::move(color), key);
}

// Sets the order of the chips. The constructor and rebuildGroups both walk this list, so a
// grouping left out here gets neither a chip nor a selection update.
QList<ClubGrouping> groupings() {
  return {ClubGrouping::league, ClubGrouping::category, ClubGrouping::division};
}

// The key becomes part of the chip's object name, so changing one changes how that chip is found.
// A value outside the enumeration gives an empty key.
QString groupingKey(ClubGrouping grouping) {
  switch (grouping) {
    case ClubGrouping::league:
      return QStringLiteral("league");
    case ClubGrouping::category:
      return QStringLiteral("category");
    case ClubGrouping::division:
      return QStringLiteral("division");
  }
  return {};
}

// Three columns from 1000 px, two below, one on a compact window.
ui::TileGridLayout* ruledGrid(QWidget* host, ui::TileGridLayout::ColumnsRule rule, int verticalGap) {
  auto* grid = new ui::TileGridLayout(host);
  grid->setColumnsRule(std::move(rule));
  grid->setCellsFillRow(false);
  grid->setSpacings(QorSpace::s16, verticalGap);
  return grid;
}

ui::TileGridLayout* cardGrid(QWidget* host) {
  // The grid keeps the rule and runs it at layout time, so it holds a guarded pointer and falls
  // back to one column once the host is gone.
  QPointer<QWidget> owner(host);
  return ruledGrid(
      host,
      [owner](int width) {
        // The window class is asked before the width, so a compact window gets one column however
        // wide the host is. Otherwise 999 px gives two columns and 1000 px three.
        if (!owner || isCompact(owner)) return 1;
        return width >= 1000 ? 3 : 2;
      },
      QorSpace::s16);
}

// Two sections a row on wider windows, stacked on a compact one.
ui::TileGridLayout* sectionGrid(QWidget* host) {
  QPointer<QWidget> owner(host);
  // The width is ignored here: the window class alone decides between one and two columns.
  return ruledGrid(host, [owner](int) { return !owner || isCompact(owner) ? 1 : 2; }, QorSpace::s8);
}

// Both forms are passed in, and every count but 1 takes the second: 0 gives "0 riders".
QString plural(int n, const char* one, const char* many) {
  return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

}  // namespace

// ---- body ----

ClubBody::ClubBody(QPointer<ClubScreen> screen, ClubData data, QWidget* parent)
    : QWidget(parent), screen_(std::move(screen)), data_(std::move(data)) {
  using namespace ui;
  setObjectName(QStringLiteral("club-body"));
  const ClubOverview& overview = data_.overview;
  const int n = int(overview.squads.size());
  // The slots stay for the life of the body and hold the replaceable parts, so a rebuilt header or
  // group list returns to its place without touching the outer column.
  headerSlot_ = new QWidget;
  new QVBoxLayout(headerSlot_);
  headerSlot_->layout()->setContentsMargins(0, 0, 0, 0);

  QWidget* choice = nullptr;
  QWidget* numbers = nullptr;
  // Without a squad there is nothing to group or count, so neither chips nor numbers are made and
  // the column skips both.
  if (n >= 1) {
    auto* chips = new QWidget;
    auto* row = new QHBoxLayout(chips);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(QorSpace::s8);
    for (ClubGrouping grouping : groupings()) {
      auto* chip =
          new QorChoiceChip(clubGroupingLabel(grouping), QStringLiteral("club-grouping-") + groupingKey(grouping));
      connect(chip, &QorChoiceChip::clicked, this, [this, grouping] { choose(grouping); });
      // Stored under the enum value, which is how rebuildGroups finds the chip again to mark it as
      // selected.
      chips_[int(grouping)] = chip;
      row->addWidget(chip);
    }
    row->addStretch(1);
    choice = chips;
    // Staff are counted as distinct riders, so one who holds two roles counts once.
    numbers = taSmall(QString::number(overview.riders) + QStringLiteral(" riders · ") +
                          QString::number(distinctStaffRiders(overview.staff)) + QStringLiteral(" staff shared · ") +
                          QString::number(overview.openPlaces) + QStringLiteral(" open places"),
                      {}, std::nullopt, QStringLiteral("club-numbers"));
  }
  groupsSlot_ = new QWidget;
  new QVBoxLayout(groupsSlot_);
  groupsSlot_->layout()->setContentsMargins(0, 0, 0, 0);

  Column{gap(QorSpace::s16), headerSlot_,    when(choice != nullptr, choice), when(numbers != nullptr, numbers),
         groupsSlot_,        buildSections()}
      .into(this);
  // Both calls need the slots and their layouts from above. The groups are filled through the same
  // method that a later choice uses, so first build and rebuild cannot drift apart.
  rebuildHeader();
  rebuildGroups();
  // The header picks its arrangement while it is built, so it must be made anew when the window
  // class changes. The card and section grids need no such call, as their column rules ask for the
  // class themselves.
  followWindowClass(this, [this] { rebuildHeader(); });
}

bool ClubBody::compact() const {
  return isCompact(this);
}

// The screen must store the grouping first, because rebuildGroups reads it back from there. Kept
// on the screen, the choice also carries over to another body built for the same screen.
void ClubBody::choose(ClubGrouping grouping) {
  if (screen_) screen_->setGrouping(grouping);
  rebuildGroups();
}

void ClubBody::rebuildHeader() {
  // Deletion waits for the event loop, as the call may come from within the old header's own event
  // handling. Hiding it at once keeps two headers from showing together until then.
  if (header_) {
    header_->hide();
    header_->deleteLater();
  }
  header_ = buildHeader();
  headerSlot_->layout()->addWidget(header_);
}

// Makes a complete header for the present window class and rights; rebuildHeader puts it in the
// slot. It reads data_ and changes no member, so it can run any number of times.
QWidget* ClubBody::buildHeader() {
  using namespace ui;
  const ClubOverview& overview = data_.overview;
  const int n = int(overview.squads.size());
  auto* title = paragraph(overview.teamName.value_or(QStringLiteral("Your club")), QorType::titleStyle().font,
                          &QorColors::textPrimary, QStringLiteral("club-team-name"));
  // One squad reads "One club, 1 ZRL squad." and three read "3 ZRL squads"; with none the line
  // explains what a squad is.
  const QString line = n >= 1
                           ? QStringLiteral("One club, ") + QString::number(n) + QStringLiteral(" ZRL ") +
                                 (n == 1 ? QStringLiteral("squad") : QStringLiteral("squads")) +
                                 QStringLiteral(". Riders, staff and recruiting in one place.")
                           : QStringLiteral("No ZRL squad yet. A squad is one WTRL team: up to 10 riders, five race.");
  auto* subtitle =
      paragraph(line, QorType::bodyStyle().font, &QorColors::textSecondary, QStringLiteral("club-subtitle"));
  QList<QWidget*> actions;
  // The button callbacks take their own guarded screen pointer and a copy of the data, so they do
  // not depend on this body still being there.
  QPointer<ClubScreen> screen = screen_;
  const ClubData data = data_;
  // Comparing takes at least two squads as well as the staff right.
  if (n > 1 && overview.caps.staff)
    actions << new TaAction(
        QStringLiteral("Compare squads"), kCompareIcon,
        [screen] {
          if (screen) screen->openRoute(QStringLiteral("/club/compare"));
        },
        false, QStringLiteral("club-compare"));
  if (overview.caps.manage)
    actions << new TaAction(
        QStringLiteral("New squad"), kAddIcon,
        [screen, data] {
          // No squad is passed, which opens the sheet for a new one; the card's menu passes the
          // squad to edit.
          if (screen) screen->openEditSheet(data, std::nullopt);
        },
        false, QStringLiteral("club-new-squad"));
  // Built even when no action applies, to keep the two arrangements below alike; the unused row is
  // dropped at the end.
  auto* buttons = new QWidget;
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(QorSpace::s8);
  for (QWidget* action : actions) row->addWidget(action);
  auto* header = new QWidget;
  header->setObjectName(QStringLiteral("club-header"));
  auto* text = Column{gap(QorSpace::s4), title, subtitle}.widget();
  // A compact window puts the buttons under the text. Otherwise they stand at the right, aligned
  // to the top, and the text takes the spare width.
  if (compact())
    Column{gap(QorSpace::s12), text, when(!actions.isEmpty(), align(buttons, Qt::AlignLeft))}.into(header);
  else
    Row{gap(QorSpace::s16), grow(text), when(!actions.isEmpty(), align(buttons, Qt::AlignTop))}.into(header);
  // This row has no parent and is left out of the header when there are no actions, so it has to
  // be deleted here.
  if (actions.isEmpty()) buttons->deleteLater();
  return header;
}

// Sorts the squads into groups by the screen's present grouping and replaces the whole block of
// cards. The chips are updated in the same pass, so selection and groups agree.
void ClubBody::rebuildGroups() {
  using namespace ui;
  // With the screen gone the grouping falls back to league.
  const ClubGrouping grouping = screen_ ? screen_->grouping() : ClubGrouping::league;
  for (ClubGrouping g : groupings())
    if (QorChoiceChip* chip = chips_[int(g)]) chip->setSelected(g == grouping);
  if (groups_) {
    groups_->hide();
    groups_->deleteLater();
  }
  // Groups in the order their first squad comes, squads in answer order.
  QStringList keys;
  // A hash keeps no order, so `keys` records it beside. Squads with keys X, Y, X give the keys X,
  // Y, where X holds the first and third squad and Y the second.
  QHash<QString, QList<ClubSquad>> members;
  for (const ClubSquad& squad : data_.overview.squads) {
    const QString key = clubGroupKey(squad, grouping);
    // Must come before the append below: members[key] creates the entry, after which every key
    // would look known.
    if (!members.contains(key)) keys << key;
    members[key] << squad;
  }
  auto* groups = new QWidget;
  groups->setObjectName(QStringLiteral("club-groups"));
  auto* column = new QVBoxLayout(groups);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s24);
  for (const QString& key : keys) {
    // A key exists because a squad was added under it, so the list has at least one entry and
    // first() below is valid. The hash is not changed in this loop, so the reference holds.
    const QList<ClubSquad>& squads = members[key];
    QString caption = key;
    // A group of one shows the bare key; two squads add " · 2 squads".
    if (squads.size() >= 2)
      caption += QStringLiteral(" · ") + QString::number(squads.size()) + QStringLiteral(" squads");
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("club-group"));
    auto* cards = new QWidget;
    ui::TileGridLayout* grid = cardGrid(cards);
    for (const ClubSquad& squad : squads) grid->addWidget(new ClubSquadCard(screen_, data_, squad));
    Column{gap(QorSpace::s8),
           Row{gap(QorSpace::s8), align(new SquadDot(squads.first().squad.hex, 10), Qt::AlignVCenter),
               grow(taCaption(caption, {}, QStringLiteral("club-group-caption")))},
           cards}
        .into(block);
    column->addWidget(block);
  }
  groups_ = groups;
  groupsSlot_->layout()->addWidget(groups);
}

// Lays out the collapsible sections, each shown when its data or right is present; shared staff is
// there in every case. Summaries are worked out now, while the bodies are handed over as
// functions.
QWidget* ClubBody::buildSections() {
  const ClubOverview& overview = data_.overview;
  const int n = int(overview.squads.size());
  auto* host = new QWidget;
  host->setObjectName(QStringLiteral("club-sections"));
  ui::TileGridLayout* grid = sectionGrid(host);
  // The key names the widget and `memory` identifies the section to the collapsible widget. The
  // two are separate strings, so renaming a widget leaves the memory id as it was.
  auto section = [&](const QString& key, const QString& title, char16_t icon, const QString& summary,
                     const QString& memory, std::function<QWidget*()> body) {
    QorCollapsibleOptions options;
    options.title = title;
    options.subtitle = summary;
    options.leadingIcon = icon;
    options.memoryId = memory;
    options.card = true;
    options.body = std::move(body);
    auto* view = new QorCollapsibleSection(options);
    view->setObjectName(key);
    grid->addWidget(view);
  };
  // The body functions are stored in the sections, so they check a guarded pointer and return no
  // widget once this body is gone.
  QPointer<ClubBody> self(this);
  // Moving a rider needs a second squad. The test for moves is also what movesBody relies on,
  // since the list reads that optional without checking it.
  if (n > 1 && data_.moves) {
    int pending = 0;
    // Counts every pending proposal, including those past the eight that the list shows.
    for (const SquadMove& move : data_.moves->moves)
      if (move.status == u"pending") ++pending;
    const QString summary =
        pending == 0 ? QStringLiteral("No proposal waiting · the rider always decides")
                     : QString::number(pending) + QStringLiteral(" waiting for the rider · the rider always decides");
    section(QStringLiteral("club-section-moves"), QStringLiteral("Move or loan a rider"), kMovesIcon, summary,
            QStringLiteral("club.moves"), [self]() -> QWidget* { return self ? self->movesBody() : nullptr; });
  }
  // Shared staff.
  QString staffSummary;
  if (overview.staff.isEmpty()) {
    staffSummary = QStringLiteral("The owner runs every squad");
  } else {
    // Takes the first three distinct labels in staff order: A, A, B, C, D gives "A, B, C".
    QStringList labels;
    for (const StaffEntry& entry : overview.staff)
      if (!labels.contains(entry.label) && labels.size() < 3) labels << entry.label;
    staffSummary = labels.join(QStringLiteral(", ")) + QStringLiteral(" work for all ") +
                   (n == 1 ? QStringLiteral("the squad") : plural(n, "squad", "squads"));
  }
  section(QStringLiteral("club-section-staff"), QStringLiteral("Shared staff"), kStaffIcon, staffSummary,
          QStringLiteral("club.staff"), [self]() -> QWidget* { return self ? self->staffBody() : nullptr; });
  // Open places and gaps per squad are shown to those with the staff right.
  if (overview.caps.staff) {
    QString summary = QString::number(overview.openPlaces) + QStringLiteral(" open places");
    if (n > 0) summary += QStringLiteral(" · gaps per squad");
    section(QStringLiteral("club-section-recruiting"), QStringLiteral("Club recruiting"), kRecruitIcon, summary,
            QStringLiteral("club.recruiting"),
            [self]() -> QWidget* { return self ? self->recruitingBody() : nullptr; });
  }
  // Left out altogether when everyone has a squad, so the section has no empty state.
  if (!overview.notOnSquad.isEmpty()) {
    const int count = int(overview.notOnSquad.size());
    section(QStringLiteral("club-section-not-on-squad"), QStringLiteral("Not on a squad"), kReserveIcon,
            plural(count, "rider", "riders") + QStringLiteral(" · reserves and staff riders"),
            QStringLiteral("club.not_on_squad"),
            [self]() -> QWidget* { return self ? self->notOnSquadBody() : nullptr; });
  }
  return host;
}

// Needs data_.moves to hold a value; buildSections adds this section on that condition.
QWidget* ClubBody::movesBody() {
  return new ClubMovesList(screen_, data_);
}

// Lists the owner first, when the name is known, then the staff in the order given, all through
// one row helper so that the columns line up.
QWidget* ClubBody::staffBody() {
  using namespace ui;
  const ClubOverview& overview = data_.overview;
  auto row = [](const QString& label, const QString& name, const std::optional<QString>& shortLabel) -> QWidget* {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(QorSpace::s8);
    // The labels stand in a column of their own, whatever their length.
    auto* labelView = oneLine(label, QorType::captionStyle(std::nullopt, 500).font, &QorColors::textSecondary,
                              QStringLiteral("club-staff-label"));
    // oneLine sets an ignored width policy; with the fixed width it is replaced, so the names
    // start at the same x in every row.
    labelView->setFixedWidth(140);
    labelView->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* nameView = oneLine(name, QorType::bodyStyle(std::nullopt, 700).font, &QorColors::textPrimary,
                             QStringLiteral("club-staff-name"));
    layout->addWidget(labelView, 0, Qt::AlignVCenter);
    layout->addWidget(nameView, 1, Qt::AlignVCenter);
    // The pill appears for staff who ride in a squad; the owner's row passes none.
    if (shortLabel) layout->addWidget(new TaPill(QStringLiteral("Rides for ") + *shortLabel), 0, Qt::AlignVCenter);
    return line;
  };
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s8);
  if (overview.ownerName) column->addWidget(row(QStringLiteral("Owner"), *overview.ownerName, std::nullopt));
  for (const StaffEntry& entry : overview.staff) column->addWidget(row(entry.label, entry.name, entry.squadShort));
  column->addWidget(
      taSmall(QStringLiteral("Staff roles are the team's and cover every squad. A captain who rides is "
                             "shown with his squad.")));
  return body;
}

QWidget* ClubBody::recruitingBody() {
  using namespace ui;
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s8);
  QPointer<ClubScreen> screen = screen_;
  for (const ClubSquad& squad : data_.overview.squads) {
    // A squad has 10 places: 7 riders leave 3 open, and 12 give 0 instead of -2.
    const int open = std::clamp(10 - squad.squad.size, 0, 10);
    QString gapText = clubSquadGapLine(squad);
    // The gap line is shared with the squad card, where it carries its caption. The five
    // characters "Gap: " are cut here because the text follows the open places in the same line.
    if (gapText.startsWith(QStringLiteral("Gap: "))) gapText = gapText.mid(5);
    auto* name = oneLine(squad.squad.name, QorType::bodyStyle().font, &QorColors::textPrimary,
                         QStringLiteral("club-recruit-name"));
    QWidget* line = taSmall(QString::number(open) + QStringLiteral(" open · ") + gapText, {}, std::nullopt,
                            QStringLiteral("club-recruit-line"));
    // Built inside the loop and captured by value, so each button opens its own squad.
    const QString location = QStringLiteral("/team-stats/recruiting") + squadQuery(squad.squad.id);
    QPushButton* open_ = nullptr;
    open_ = qorButton(QString(), QStringLiteral("club-recruit-open"), QorButtonKind::text, QorButtonTone::accent,
                      kChevron, 22);
    setPlainToolTip(open_, QStringLiteral("Recruiting ideas"));
    // The button shows just an icon, so its name for assistive technology has to be set separately
    // from the tool tip.
    open_->setAccessibleName(QStringLiteral("Recruiting ideas"));
    // The button itself is the context object, so the connection ends with it and nothing here
    // refers to the body.
    connect(open_, &QPushButton::clicked, open_, [screen, location] {
      if (screen) screen->openRoute(location);
    });
    column->addWidget(Row{gap(QorSpace::s8), align(new SquadDot(squad.squad.hex, 8), Qt::AlignVCenter),
                          grow(Column{name, line}.widget()), when(open_ != nullptr, open_)}
                          .widget());
  }
  return body;
}

QWidget* ClubBody::notOnSquadBody() {
  using namespace ui;
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s8);
  // A proposal needs the right to manage and at least one squad to move to. Without either the
  // riders are listed by name alone.
  const bool propose = data_.squads.canManage && !data_.squads.squads.isEmpty();
  QPointer<ClubScreen> screen = screen_;
  for (const SquadMember& rider : data_.overview.notOnSquad) {
    QWidget* name = taPersonName(rider.riderId, rider.name, QorType::bodyStyle());
    QPushButton* button = nullptr;
    if (propose) {
      button = qorButton(QStringLiteral("Propose a squad"), QStringLiteral("club-propose-") + rider.riderId,
                         QorButtonKind::outlined);
      const ClubData data = data_;
      // The rider is filled in and the target squad left open, the reverse of "Propose a move
      // here" on a squad card.
      const ClubMoveStart start{rider.riderId, rider.name, std::nullopt};
      connect(button, &QPushButton::clicked, button, [screen, data, start] {
        if (screen) screen->openMoveSheet(data, start);
      });
    }
    column->addWidget(Row{gap(QorSpace::s8), grow(name), when(button != nullptr, button)}.widget());
  }
  return body;
}

// ---- squad card ----

ClubSquadCard::ClubSquadCard(QPointer<ClubScreen> screen, const ClubData& data, ClubSquad squad, QWidget* parent)
    : QWidget(parent), screen_(std::move(screen)), squad_(std::move(squad)) {
  using namespace ui;
  // The card reads from two sources: its own ClubSquad for what it shows, and the team's squads
  // answer for the rights and the squad that the menu works on.
  setObjectName(QStringLiteral("club-squad-") + squad_.squad.id);
  const Squad& s = squad_.squad;
  const TeamSquads& answer = data.squads;

  QPushButton* menuButton = nullptr;
  // Either right is enough for the menu, so it has at least one entry whenever the button exists.
  if (answer.canManage || answer.canLink) {
    menuButton = qorButton(QString(), QStringLiteral("club-squad-menu"), QorButtonKind::text, QorButtonTone::accent,
                           0xe5d4 /* more_vert */, 22);
    setPlainToolTip(menuButton, QStringLiteral("Squad menu"));
    menuButton->setAccessibleName(QStringLiteral("Squad menu"));
    // The button as parent owns the menu; setMenu below does not take ownership.
    auto* menu = new QMenu(menuButton);
    QPointer<ClubScreen> page = screen_;
    QPointer<ClubSquadCard> self(this);
    // Sheets get the squad from the squads answer, looked up by id. If it is not in there, the
    // card's own squad stands in, so the menu still has a target.
    const std::optional<Squad> full = answer.byId(s.id);
    const Squad target = full.value_or(s);
    if (answer.canManage) {
      QAction* edit = menu->addAction(QStringLiteral("Edit squad"));
      edit->setObjectName(QStringLiteral("club-squad-edit"));
      // The entries capture copies of the data and the target, since `data` is a reference that
      // ends with the constructor.
      connect(edit, &QAction::triggered, this, [page, data, target] {
        if (page) page->openEditSheet(data, target);
      });
    }
    if (answer.canLink) {
      QAction* link = menu->addAction(QStringLiteral("Link a WTRL team"));
      link->setObjectName(QStringLiteral("club-squad-link"));
      connect(link, &QAction::triggered, this, [page, self, data, target] {
        if (page && self) page->openLinkSheet(data, target);
      });
    }
    // A move needs another squad to come from, so a lone squad does not get this entry.
    if (answer.canManage && answer.squads.size() > 1) {
      QAction* move = menu->addAction(QStringLiteral("Propose a move here"));
      move->setObjectName(QStringLiteral("club-squad-move-here"));
      connect(move, &QAction::triggered, this, [page, self, data, target] {
        // The target is this squad, while rider and name stay empty for the sheet to fill.
        if (page && self) page->openMoveSheet(data, ClubMoveStart{std::nullopt, std::nullopt, target});
      });
    }
    menuButton->setMenu(menu);
  }

  auto* name =
      oneLine(s.name, QorType::headingStyle().font, &QorColors::textPrimary, QStringLiteral("club-squad-name"));
  QWidget* top = Row{gap(QorSpace::s8), align(new SquadDot(s.hex, 12), Qt::AlignVCenter), grow(name),
                     when(menuButton != nullptr, menuButton)}
                     .widget();
  QWidget* badge = nullptr;
  // Any one of league, category and division is enough for a badge; with none it is left out.
  if (s.leagueCode || s.category || s.divisionNo) badge = new SquadBadge(s, false);

  QWidget* place = nullptr;
  // An unknown place is said in words, so the card keeps a line there. Zone and badge are left out
  // when missing.
  if (!squad_.place) {
    place = taSmall(QStringLiteral("No place typed yet"), {}, std::nullopt, QStringLiteral("club-squad-place"));
  } else {
    auto* big = paragraph(ordinal(*squad_.place), QorType::font(28, 800), &QorColors::textPrimary,
                          QStringLiteral("club-squad-place"));
    // The place keeps its own width, so that the "of" and points text stands right beside it.
    big->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    QString rest;
    if (squad_.of) rest += QStringLiteral("of ") + QString::number(*squad_.of) + QStringLiteral(" · ");
    // Points are rounded to the nearest whole number, halves away from zero: 123.5 shows "124
    // pts".
    if (squad_.points) rest += QString::number(std::llround(*squad_.points)) + QStringLiteral(" pts");
    place =
        Row{gap(QorSpace::s8), big, when(!rest.isEmpty(), align(taSmall(rest), Qt::AlignBottom)), Stretch{}}.widget();
  }
  QWidget* zone = squad_.zoneLabel ? zoneChip(squad_.zone, squad_.zoneLabel) : nullptr;
  auto* meter = new RosterLimitMeter(s.size, true);
  QWidget* attendance = taSmall(
      QStringLiteral("Rode when picked ") +
          (squad_.rodeWhenPicked ? QString::number(*squad_.rodeWhenPicked) + QStringLiteral("%") : QStringLiteral("—")),
      {}, std::nullopt, QStringLiteral("club-squad-attendance"));
  QWidget* gapLine = taSmall(clubSquadGapLine(squad_), {}, std::nullopt, QStringLiteral("club-squad-gap"));
  // One icon stands for no link at all, the other for every other link status; the text beside it
  // tells those apart.
  const char16_t linkIcon = s.linkStatus == WtrlLinkStatus::none ? char16_t(0xe16f) : char16_t(0xe157);
  QWidget* link = Row{gap(QorSpace::s4), align(new TaGlyph(linkIcon, 14), Qt::AlignVCenter),
                      grow(taSmall(wtrlLinkLine(s.linkStatus), &QorColors::textMuted, std::nullopt,
                                   QStringLiteral("club-squad-link-line")))}
                      .widget();

  QWidget* content = Column{gap(QorSpace::s8),
                            top,
                            when(badge != nullptr, align(badge, Qt::AlignLeft)),
                            place,
                            when(zone != nullptr, align(zone, Qt::AlignLeft)),
                            align(meter, Qt::AlignLeft),
                            attendance,
                            gapLine,
                            link}
                         .widget();
  auto* card = new TaCard(content, false, QMargins(16, 16, 16, 16), QStringLiteral("club-squad-card"));
  Column{card}.into(this);
  // The pointing hand marks the whole card as clickable; the click is handled in
  // mouseReleaseEvent.
  setCursor(Qt::PointingHandCursor);
}

// Opens the squad's stats for a release that reaches the card. A child that accepts the release,
// such as the menu button, keeps it, so opening the menu does not also open the squad.
void ClubSquadCard::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  const QString location = QStringLiteral("/team-stats") + squadQuery(squad_.squad.id);
  if (screen_) screen_->openRoute(location);
}

// ---- moves list ----

ClubMovesList::ClubMovesList(QPointer<ClubScreen> screen, const ClubData& data, QWidget* parent)
    : QWidget(parent), screen_(std::move(screen)) {
  using namespace ui;
  // Lists proposals first, then running loans, then the button for a new proposal and the rule.
  // Rows are made once here; afterwards refreshBusy changes just the enabled state of their
  // buttons.
  setObjectName(QStringLiteral("club-moves"));
  // Dereferenced without a check: the caller must pass data that has moves.
  const TeamSquadMoves& moves = *data.moves;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s12);
  QPointer<ClubScreen> page = screen_;
  if (moves.moves.isEmpty())
    column->addWidget(
        taSmall(QStringLiteral("No proposals yet."), {}, std::nullopt, QStringLiteral("club-moves-none")));
  // Shows the first eight in the order given, without sorting, so the order of the answer decides
  // which ones are seen.
  for (qsizetype i = 0; i < moves.moves.size() && i < kMovesShown; ++i) {
    const SquadMove& move = moves.moves.at(i);
    auto* line = paragraph(
        move.riderName.value_or(QStringLiteral("Rider")) + QStringLiteral(" · ") + squadMoveSummary(move),
        QorType::bodyStyle(std::nullopt, 700).font, &QorColors::textPrimary, QStringLiteral("club-move-line"));
    const bool pending = move.status == u"pending";
    QWidget* status = taSmall(squadMoveStatusLabel(move), pending ? TaColor(&QorColors::warning) : TaColor(),
                              std::nullopt, QStringLiteral("club-move-status"));
    QPushButton* withdraw = nullptr;
    // Both are needed: the right to manage, and a proposal in a state that can still be withdrawn.
    if (moves.canManage && squadMoveWithdrawable(move)) {
      withdraw =
          qorButton(QStringLiteral("Withdraw"), QStringLiteral("club-move-withdraw-") + move.id, QorButtonKind::text);
      // The id is copied for the callback, as `move` refers into data that the list does not keep.
      const QString id = move.id;
      connect(withdraw, &QPushButton::clicked, this, [page, id] {
        if (page) page->withdraw(id);
      });
      // Filed under the move id, the same key that the screen is asked about in refreshBusy.
      withdraw_.insert(move.id, withdraw);
    }
    auto* row = Row{gap(QorSpace::s8), grow(Column{gap(QorSpace::s4), line, status}.widget()),
                    when(withdraw != nullptr, align(withdraw, Qt::AlignVCenter))}
                    .widget();
    row->setObjectName(QStringLiteral("club-move-") + move.id);
    column->addWidget(row);
  }
  for (const SquadLoan& loan : moves.loans) {
    auto* line = paragraph(loan.name + QStringLiteral(" is on loan to ") + loan.squadName, QorType::bodyStyle().font,
                           &QorColors::textPrimary, QStringLiteral("club-loan-line"));
    QPushButton* end = nullptr;
    if (moves.canManage) {
      end = qorButton(QStringLiteral("End the loan"), QStringLiteral("club-loan-end-") + loan.riderId,
                      QorButtonKind::text);
      const QString rider = loan.riderId;
      connect(end, &QPushButton::clicked, this, [page, rider] {
        if (page) page->endLoan(rider);
      });
      // Loans are keyed by rider, both here and in endLoan, so this relies on one running loan per
      // rider. A second entry would replace the first button in the map.
      endLoan_.insert(loan.riderId, end);
    }
    column->addWidget(Row{gap(QorSpace::s8), grow(line), when(end != nullptr, align(end, Qt::AlignVCenter))}.widget());
  }
  if (moves.canManage) {
    // The callback needs a copy of its own, because `data` is a reference valid during
    // construction.
    const ClubData copy = data;
    auto* proposal = new TaAction(
        QStringLiteral("New proposal"), kSwapIcon,
        [page, copy] {
          // An empty start leaves both rider and target to be chosen in the sheet.
          if (page) page->openMoveSheet(copy, ClubMoveStart{});
        },
        false, QStringLiteral("club-new-proposal"));
    column->addWidget(Row{proposal, Stretch{}}.widget());
  }
  column->addWidget(taSmall(QStringLiteral("Moves count from round ") +
                                (moves.fromRound ? QString::number(*moves.fromRound) : QStringLiteral("next")) +
                                QStringLiteral(" (the season's rule; default: the next round). Change it on WTRL too."),
                            &QorColors::textMuted, std::nullopt, QStringLiteral("club-moves-rule")));
  // The list is the context object, so the connection ends with it. The screen signals that
  // something changed, and refreshBusy then asks about each button.
  if (screen_) connect(screen_.data(), &ClubScreen::busyChanged, this, [this] { refreshBusy(); });
  // Run once at the end, when both maps are filled, so that an action already under way shows its
  // button disabled from the start.
  refreshBusy();
}

// Sets every button anew from the screen's state, so it needs no record of what changed and can be
// called at any time. With the screen gone the buttons count as not busy.
void ClubMovesList::refreshBusy() {
  for (auto it = withdraw_.cbegin(); it != withdraw_.cend(); ++it)
    it.value()->setEnabled(!screen_ || !screen_->isMoveBusy(it.key()));
  for (auto it = endLoan_.cbegin(); it != endLoan_.cend(); ++it)
    it.value()->setEnabled(!screen_ || !screen_->isLoanBusy(it.key()));
}

}  // namespace qor
