/*
 * Turns one loaded comparison into widgets: a card with the two squad heads, a radar and a table,
 * and beside or below it a column with the swap idea and two collapsible sections. The data flows
 * one way, from the answer through the compare rules into labels, and callbacks that run later
 * hold their own copies. The way back is the propose button, which opens the move sheet and calls
 * reload once a proposal is sent. Side 0 is the first squad and side 1 the second throughout, and
 * that index ties a head's bar to its radar colour.
 */
#include "app/features/team_stats/compare/compare_view.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/team_stats/club/squad_move_sheet.h"
#include "app/features/team_stats/compare/compare_rules.h"
#include "app/features/team_stats/models/role_coverage.h"
#include "app/features/team_stats/strengths/window_class_box.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_radar.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kSwapIcon = 0xe8d4;  // swap_horiz
constexpr int kRadarSize = 240;

using SideColor = QColor (*)();
// The first squad is drawn in the primary colour, the second in the secondary text colour.
constexpr SideColor kSideColors[2] = {&QorColors::primary, &QorColors::textSecondary};

// The short bar before "<short> on the radar", in the side's colour.
class SideBar : public QWidget {
 public:
  // Keeps the colour function rather than a colour, so paintEvent asks for the colour afresh at
  // each paint.
  explicit SideBar(SideColor color, QWidget* parent = nullptr) : QWidget(parent), color_(color) {
    setFixedSize(14, 4);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color_());
    p.drawRoundedRect(QRectF(rect()), 2, 2);
  }

 private:
  SideColor color_;
};

// Lays the two heads and the radar out for the window class: on a compact
// window the heads side by side with the radar below, otherwise one row of
// head, radar, head.
class CompareHeads : public QWidget {
 public:
  // The three widgets arrive without a place; the follow call below puts them in the grid, which
  // makes this widget their parent. It has to run here, since nothing else adds them before the
  // first show or resize.
  CompareHeads(QWidget* first, QWidget* radar, QWidget* second, QWidget* parent = nullptr)
      : QWidget(parent), grid_(new QGridLayout(this)), first_(first), radar_(radar), second_(second) {
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(QorSpace::s16);
    grid_->setVerticalSpacing(QorSpace::s16);
    setObjectName(QStringLiteral("compare-heads"));
    follow();
    followWindowClass(this, [this] { follow(); });
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    follow();
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    follow();
  }

 private:
  // Moves the same three widgets between the two arrangements instead of making new ones. The
  // empty optional makes the first call arrange them in either case; after that a resize within
  // the same class returns early.
  void follow() {
    const bool compact = isCompact(this);
    if (arranged_ == compact) return;
    arranged_ = compact;
    for (QWidget* w : {first_, radar_, second_}) grid_->removeWidget(w);
    // Stretch belongs to the grid's columns, not to the widgets, so it outlasts their removal.
    // Going from wide to compact, column 2 would keep its stretch of 1 and claim width though it
    // is empty; going back, column 1 would widen around the radar.
    for (int c = 0; c < 3; ++c) grid_->setColumnStretch(c, 0);
    if (compact) {
      grid_->addWidget(first_, 0, 0, Qt::AlignTop);
      grid_->addWidget(second_, 0, 1, Qt::AlignTop);
      // Spans both columns, so the radar is centred under the pair of heads and not under one of
      // them.
      grid_->addWidget(radar_, 1, 0, 1, 2, Qt::AlignHCenter);
      grid_->setColumnStretch(0, 1);
      grid_->setColumnStretch(1, 1);
    } else {
      grid_->addWidget(first_, 0, 0, Qt::AlignVCenter);
      grid_->addWidget(radar_, 0, 1, Qt::AlignCenter);
      grid_->addWidget(second_, 0, 2, Qt::AlignVCenter);
      // Equal stretch on the outer columns shares the spare width between the heads and leaves the
      // radar's column at the width it needs.
      grid_->setColumnStretch(0, 1);
      grid_->setColumnStretch(2, 1);
    }
  }

  QGridLayout* grid_;
  QWidget* first_;
  QWidget* radar_;
  QWidget* second_;
  std::optional<bool> arranged_;
};

// A table row's box: a thin rule in the subtle border colour along its top.
class RuledRow : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The rule is painted inside the row's own area, so the row's layout has to leave that pixel
    // free; tableRow does so with its top margin.
    p.fillRect(QRect(0, 0, width(), 1), QorColors::borderSubtle());
  }
};

QLabel* centred(const QString& text, const QorTextStyle& style, const QString& key) {
  QLabel* label = qorFlowLabel(text, style, key);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// The small text after a side's bar, on one line at the width it needs.
QLabel* legendText(const QString& text) {
  QLabel* label = qorPlainLabel(text, QorType::captionStyle(QorColors::textSecondary(), 500), QStringLiteral("compare-legend"));
  label->setWordWrap(false);
  return label;
}

// The index must be 0 for the first squad and 1 for the second: it picks the bar's colour from an
// array of two and the object name. The bar and its text form the radar's legend.
QWidget* head(const ClubSquad& side, int index) {
  using namespace ui;
  const Squad& s = side.squad;
  QLabel* name = centred(s.name, QorType::headingStyle(QorColors::textPrimary(), 700), QStringLiteral("compare-head-name"));
  QWidget* badge = nullptr;
  // One known detail is enough for a badge; a squad with no league code, category or division gets
  // none, and the column then closes up without a gap for it.
  if (s.leagueCode || s.category || s.divisionNo) {
    badge = new SquadBadge(s, false);
    badge->setObjectName(QStringLiteral("compare-head-badge"));
  }
  QWidget* legend = Row{gap(QorSpace::s8), Stretch{}, align(new SideBar(kSideColors[index]), Qt::AlignVCenter),
                        legendText(s.shortName + QStringLiteral(" on the radar")),
                        Stretch{}}
                        .widget(nullptr);
  std::vector<Item> items{name};
  if (badge) items.push_back(align(badge, Qt::AlignHCenter));
  items.push_back(legend);
  QWidget* w = Column{gap(QorSpace::s8), items}.widget(nullptr);
  w->setObjectName(index == 0 ? QStringLiteral("compare-head-a") : QStringLiteral("compare-head-b"));
  return w;
}

// A squad without radar values is left out, and the other keeps its colour because colours go by
// side, not by place in the series. If just the second squad has values, the chart holds one shape
// in the second colour, still matching that head's bar.
QWidget* radar(const SquadCompare& data) {
  QList<TaRadarSeries> series;
  if (data.a.radar) series << TaRadarSeries{*data.a.radar, kSideColors[0]()};
  if (data.b.radar) series << TaRadarSeries{*data.b.radar, kSideColors[1]()};
  if (series.isEmpty()) {
    // One line at the width it needs: the radar's cell is centred and gives a wrapping text none.
    QLabel* note = qorPlainLabel(QStringLiteral("No rated riders yet."),
                                 QorType::captionStyle(QorColors::textSecondary(), 500), QStringLiteral("compare-radar-empty"));
    note->setWordWrap(false);
    return note;
  }
  auto* chart = new TaRadar(std::move(series), kRadarSize, false);
  chart->setObjectName(QStringLiteral("compare-radar"));
  return chart;
}

// One line of the table with its texts ready to show. The default of neither serves the rows that
// name no better side: riders, place, roles covered and average age.
struct TableRow {
  QString label;
  QString first;
  QString second;
  CompareSide better = CompareSide::neither;
};

QWidget* tableRow(const TableRow& row) {
  auto value = [&row](const QString& text, CompareSide side, const char* key) {
    // The callers pass first or second as the side, so a row marked neither highlights no value.
    // The result is also set as a property, which lets it be read without looking at the colour.
    const bool better = row.better == side;
    QLabel* label = centred(text, QorType::bodyStyle(better ? QorColors::success() : QorColors::textPrimary(), 600),
                            QString::fromLatin1(key));
    label->setProperty("better", better);
    return label;
  };
  auto* box = new RuledRow;
  box->setObjectName(QStringLiteral("compare-row"));
  auto* layout = new QHBoxLayout(box);
  // The extra pixel on top makes room for the rule that RuledRow paints, so the space between rule
  // and text equals the space below the text.
  layout->setContentsMargins(0, QorSpace::s8 + 1, 0, QorSpace::s8);
  layout->setSpacing(QorSpace::s8);
  // The three cells have the same stretch, which keeps the columns lined up from row to row
  // although each row has a layout of its own.
  layout->addWidget(value(row.first, CompareSide::first, "compare-value-a"), 1);
  layout->addWidget(centred(row.label, QorType::captionStyle(QorColors::textMuted(), 600), QStringLiteral("compare-label")), 1);
  layout->addWidget(value(row.second, CompareSide::second, "compare-value-b"), 1);
  return box;
}

// Builds the rows in the order they are shown. The better side is judged on the values, not on the
// rounded texts: medians of 4.04 and 4.01 w/kg both read as 4.0, yet the first is marked. Equal or
// unknown values mark neither side.
QList<TableRow> tableRows(const SquadCompare& d, int year) {
  const ClubSquad& a = d.a;
  const ClubSquad& b = d.b;
  // An unknown share stays empty rather than becoming 0; as a 0 it would lose to a known share of
  // 5, while a comparison with an unknown side must have no winner.
  auto share = [](std::optional<int> v) { return v ? std::optional<double>(*v) : std::nullopt; };
  auto twenty = [](const ClubSquad& s) { return s.power ? compareTwentyMin(*s.power) : std::nullopt; };
  const std::optional<double> ageA = compareAge(a, year), ageB = compareAge(b, year);
  return {
      {QStringLiteral("Riders"), compareRidersText(a.squad.size), compareRidersText(b.squad.size)},
      {QStringLiteral("Place"), comparePlaceText(a), comparePlaceText(b)},
      {QStringLiteral("Rode when picked"), comparePercentText(a.rodeWhenPicked), comparePercentText(b.rodeWhenPicked),
       compareHigher(share(a.rodeWhenPicked), share(b.rodeWhenPicked))},
      {QStringLiteral("Answered the ask"), comparePercentText(a.answered), comparePercentText(b.answered),
       compareHigher(share(a.answered), share(b.answered))},
      {QStringLiteral("Roles covered"), compareCovered(a), compareCovered(b)},
      {QStringLiteral("Average age"), compareAgeText(ageA), compareAgeText(ageB)},
      {QStringLiteral("20 min (median)"), compareTwentyMinText(twenty(a)), compareTwentyMinText(twenty(b)),
       compareHigher(twenty(a), twenty(b))},
  };
}

// The heads and the table are built from the same answer, first squad on the left in both, so a
// value stands on the same side as the squad's name.
QWidget* comparisonCard(const SquadCompare& data, int year) {
  using namespace ui;
  auto* heads = new CompareHeads(head(data.a, 0), radar(data), head(data.b, 1));
  std::vector<Item> rows;
  for (const TableRow& row : tableRows(data, year)) rows.push_back(tableRow(row));
  QWidget* table = Column{rows}.widget(nullptr);
  table->setObjectName(QStringLiteral("compare-table"));
  return new TaCard(Column{gap(QorSpace::s16), heads, table}.widget(nullptr), true, QMargins(16, 16, 16, 16),
                    QStringLiteral("compare-card"));
}

// Waits for the move sheet; only a sent proposal reloads the comparison.
QCoro::Task<> runProposal(QCoro::Task<std::optional<bool>> sheet, std::function<void()> reload) {
  // The task runs detached, so no caller is there to receive an exception from the sheet; it is
  // caught and logged here, and the comparison on view stays as it is.
  try {
    const std::optional<bool> sent = co_await std::move(sheet);
    // Both an empty result and false leave the page alone. The reload function may itself be
    // empty, and calling an empty std::function would throw.
    if (sent == true && reload) reload();
  } catch (const std::exception& e) {
    log(u"Compare", QStringLiteral("the move sheet failed: ") + QString::fromUtf8(e.what()));
  }
}

// Hands the sheet the rider, target squad and kind worked out by compareProposal. For a swap the
// sheet also gets the id of the rider coming back; for a plain move that id is empty.
void propose(QWidget* context, const TeamStatsScope& scope, const SwapIdea& idea, const std::function<void()>& reload) {
  const CompareProposal p = compareProposal(idea);
  SquadMoveSheetInputs inputs;
  inputs.teamId = scope.teamId;
  inputs.squads = scope.squads;
  inputs.riderId = p.rider.riderId;
  inputs.riderName = p.rider.name;
  inputs.toSquad = p.toSquad;
  inputs.kind = p.kind;
  inputs.swapRiderId = p.swapRiderId;
  startDetached(runProposal(showSquadMoveSheet(context, std::move(inputs), scope.api), reload));
}

// Covers three cases: no idea, a move of one rider, and a swap with a rider from both squads. The
// card is shown in all of them, but the propose button needs an idea and the right to manage.
QWidget* ideaCard(const TeamStatsScope& scope, const SquadCompare& data, const std::function<void()>& reload) {
  using namespace ui;
  const std::optional<SwapIdea> idea = swapIdea(data.a, data.b);
  const bool two = idea && idea->isSwap();
  const QString title = !idea ? QStringLiteral("No move helps both right now")
                        : two ? QStringLiteral("A swap that helps both")
                              : QStringLiteral("A move that helps");
  QWidget* heading = Row{gap(QorSpace::s8), align(new QorIconGlyph(kSwapIcon, 20, QorColors::primary()), Qt::AlignTop),
                         grow(qorFlowLabel(title, QorType::bodyStyle(QorColors::textPrimary(), 700),
                                           QStringLiteral("compare-idea-title")))}
                         .widget(nullptr);
  QLabel* text = qorFlowLabel(
      idea ? idea->text : QStringLiteral("Neither squad has a gap the other can fill without opening one."),
      QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("compare-idea-text"));
  QWidget* action = nullptr;
  if (idea && data.canManage) {
    auto* holder = new QWidget;
    const SwapIdea kept = *idea;
    // The holder is made before the button because it serves as the context for opening the sheet.
    // The guarded pointer turns null once the holder is destroyed, and the action then does
    // nothing. The idea, scope and reload are copied, since the references passed in may be gone
    // by the time of a click.
    QPointer<QWidget> guard(holder);
    auto* button = new TaAction(two ? QStringLiteral("Propose swap") : QStringLiteral("Propose"), kSwapIcon,
                                [guard, scope, kept, reload] {
                                  if (guard) propose(guard, scope, kept, reload);
                                },
                                true, QStringLiteral("compare-propose"));
    // The note follows the same flag as the title and the button, so a swap speaks of both riders
    // and a move of one.
    const QString note = (two ? QStringLiteral("Both riders must accept") : QStringLiteral("The rider must accept")) +
                         QStringLiteral(" \u00b7 contracts stay with the club");
    Row{gap(QorSpace::s12), button, grow(taSmall(note, {}, std::nullopt, QStringLiteral("compare-propose-note")))}.into(holder);
    action = holder;
  }
  return new TaCard(Column{gap(QorSpace::s8), heading, text, when(action != nullptr, Space{QorSpace::s8}),
                           when(action != nullptr, action)}
                        .widget(nullptr),
                    false, QMargins(16, 16, 16, 16), QStringLiteral("compare-idea"));
}

QWidget* section(const QString& title, const QString& summary, const QString& key, std::function<QWidget*()> body) {
  QorCollapsibleOptions o;
  o.title = title;
  o.subtitle = summary;
  o.body = std::move(body);
  o.card = true;
  // Keeps the summary in sight when the section is open, so the figures of both squads stay above
  // the detail.
  o.subtitleWhenOpen = true;
  auto* s = new QorCollapsibleSection(std::move(o));
  s->setObjectName(key);
  return s;
}

// A role absent from the list counts as a gap, so the caller gets a verdict for whatever role it
// asks about. If a role were listed twice, the first entry would decide.
RoleVerdict verdictOf(const QList<RoleDepth>& depth, SquadRole role) {
  for (const RoleDepth& d : depth)
    if (d.role == role) return d.verdict();
  return RoleVerdict::gap;
}

QWidget* rolesBody(const QList<RoleDepth>& a, const QList<RoleDepth>& b) {
  using namespace ui;
  std::vector<Item> rows;
  // The shared list of roles drives the rows, not either squad's own list. Both verdicts in a row
  // are therefore about the same role, even when the two lists differ in order or length.
  for (SquadRole role : allSquadRoles()) {
    QLabel* label = qorFlowLabel(squadRoleLabel(role), QorType::bodyStyle(QorColors::textPrimary(), 600),
                                 QStringLiteral("compare-role"));
    QWidget* va = taSmall(roleVerdictLabel(verdictOf(a, role)), {}, 1, QStringLiteral("compare-role-a"));
    QWidget* vb = taSmall(roleVerdictLabel(verdictOf(b, role)), {}, 1, QStringLiteral("compare-role-b"));
    // The weights 2, 1, 1 give the role's name twice the share of each verdict and are the same in
    // all rows, so the verdicts form columns.
    rows.push_back(Row{gap(QorSpace::s12), grow(label, 2), grow(va, 1), grow(vb, 1)}.widget(nullptr));
  }
  return Column{gap(QorSpace::s8), rows}.widget(nullptr);
}

QWidget* sideColumn(const TeamStatsScope& scope, const SquadCompare& data, const std::function<void()>& reload) {
  auto* side = new QWidget;
  side->setObjectName(QStringLiteral("compare-side"));
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s12);
  column->addWidget(ideaCard(scope, data, reload));
  // The coverage is worked out once here and copied into the section's callback, which may run
  // after this function's locals are gone.
  const QList<RoleDepth> a = roleCoverage(data.a.riders);
  const QList<RoleDepth> b = roleCoverage(data.b.riders);
  column->addWidget(section(QStringLiteral("Role coverage side by side"), compareRolesSummary(data.a, data.b),
                            QStringLiteral("compare-roles"), [a, b] { return rolesBody(a, b); }));
  // The figures are in the summary line; opening the section adds just a fixed note, so its
  // callback needs no data.
  column->addWidget(section(QStringLiteral("Attendance side by side"), compareAttendanceSummary(data.a, data.b),
                            QStringLiteral("compare-attendance"), [] {
                              return taSmall(QStringLiteral("Last 10 races of each squad. The per-rider grid is on "
                                                            "each squad's Attendance page."),
                                             {}, std::nullopt, QStringLiteral("compare-attendance-note"));
                            }));
  // Takes up spare height at the bottom, which keeps the cards together at the top.
  column->addStretch(1);
  return side;
}

}  // namespace

// The scope and the data are read during the call, and whatever a later click or an opened section
// needs is copied along the way. The caller may therefore drop the answer once the view is
// returned. The year comes from outside and is used for the average ages.
QWidget* compareView(const TeamStatsScope& scope, const SquadCompare& data, std::function<void()> reload, int year) {
  auto* view = new WindowClassBox(comparisonCard(data, year), sideColumn(scope, data, reload), QorSpace::s16,
                                  [](QBoxLayout* layout, WindowClass windowClass) {
                                    // Only the expanded class puts the two parts next to each
                                    // other, sharing the width 3 to 2; any other class stacks them
                                    // with the card on top.
                                    const bool wide = windowClass == WindowClass::expanded;
                                    layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
                                    // Stretch and alignment are set in both cases because the same
                                    // layout is reused when the class changes. Without the reset,
                                    // a stacked view would keep the 3 to 2 shares as heights. Top
                                    // alignment when wide lets the shorter part keep its own
                                    // height instead of being stretched to match the other.
                                    layout->setStretch(0, wide ? 3 : 0);
                                    layout->setStretch(1, wide ? 2 : 0);
                                    for (int i = 0; i < 2; ++i)
                                      layout->setAlignment(layout->itemAt(i)->widget(),
                                                           wide ? Qt::AlignTop : Qt::Alignment());
                                  });
  view->setObjectName(QStringLiteral("compare-view"));
  return view;
}

}  // namespace qor
