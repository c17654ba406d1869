/*
 * Loads a squad's or the whole team's overview and lays it out as a role depth card beside
 * collapsible sections. The screen only configures a TeamStatsFrame; the frame's builder creates a
 * loader from the current scope, with loadStrengths as its load step and strengthsBody as its
 * build step. Staff also get a power profile, whose failure does not stop the page. Section bodies
 * are passed as functions that own copies of their data, so they do not depend on the loaded
 * result staying alive.
 */
#include "app/features/team_stats/strengths/strengths_screen.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/team_stats/models/role_coverage.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/strengths/role_depth_card.h"
#include "app/features/team_stats/strengths/strengths_power_bars.h"
#include "app/features/team_stats/strengths/strengths_rules.h"
#include "app/features/team_stats/strengths/window_class_box.h"
#include "app/features/team_stats/views/ta_loader.h"
#include "app/features/team_stats/views/ta_radar.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/base/clock.h"
#include "lib/base/log.h"
#include "lib/ui/layout/layout_builder.h"

#include <QBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kStar = 0xe838;
constexpr char16_t kStarOutline = 0xe83a;
constexpr int kRadarSize = 220;

// Display name of the training service whose fitness data power sharing needs.
const QString kTrainingService = QStringLiteral("Intervals.icu");

QWidget* note(const QString& text, const QString& key = {}) {
  return qorFlowLabel(text, QorType::captionStyle(QorColors::textSecondary()), key);
}

// Wraps a body in a collapsible card whose summary is kept on show while open. The body is handed
// over as a function, so it must own what it uses. The memory text identifies the section's
// remembered state and should differ between sections.
QWidget* section(const QString& title, const QString& summary, bool open, const char* memory, const QString& key,
                 std::function<QWidget*()> body) {
  QorCollapsibleOptions o;
  o.title = title;
  o.subtitle = summary;
  o.body = std::move(body);
  o.initiallyOpen = open;
  o.memoryId = QString::fromLatin1(memory);
  o.card = true;
  o.subtitleWhenOpen = true;
  auto* s = new QorCollapsibleSection(std::move(o));
  s->setObjectName(key);
  return s;
}

QWidget* powerBody(const std::optional<PowerProfile>& profile) {
  // Uses the same count as powerSummary, so the bars appear only when the summary line reports
  // sharing riders. No profile and no sharing rider both lead to the note.
  if (profile && powerSharingOf(*profile).sharing > 0) return strengthsPowerBars(*profile);
  return note(QStringLiteral("Power appears for riders who connect %1, share their fitness and share their Zwift power. "
                             "Nobody else is counted.")
                  .arg(kTrainingService),
              QStringLiteral("strengths-power-note"));
}

QWidget* categoryBody(const QList<CoverageRider>& riders, const std::optional<QString>& squadCategory) {
  using namespace ui;
  std::vector<Item> rows;
  // Riders keep the order of the list passed in, and those without a category still get a row,
  // reading "unknown".
  for (const CoverageRider& r : riders) {
    QWidget* name = taPersonName(r.riderId, r.name, QorType::bodyStyle(std::nullopt, 600));
    QLabel* text = qorPlainLabel(categoryRowText(r, squadCategory), QorType::bodyStyle(QorColors::textSecondary()),
                                 QStringLiteral("strengths-category-hint"));
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rows.push_back(Row{gap(QorSpace::s12), grow(name), text}.widget(nullptr));
  }
  return Column{gap(QorSpace::s8), rows,
                note(QStringLiteral("Hints only, never enforced: WTRL checks the category at the start line (Zwift pace "
                                    "groups). Categories from ZwiftPower and ZwiftRacing."))}
      .widget(nullptr);
}

QWidget* stars(int filled) {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("strengths-stars"));
  // Keeps the count readable on the row itself, since the glyphs only show it as icons.
  row->setProperty("filled", filled);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Five glyphs are added whatever the count: 3 gives three full stars and two outlines, and a
  // count outside 0 to 5 simply shows none or all full.
  for (int i = 0; i < 5; ++i) layout->addWidget(new QorIconGlyph(i < filled ? kStar : kStarOutline, 16, QorColors::warning()));
  return row;
}

// Expects the ages already worked out and sorted by riderAges, and adds one row each in that
// order.
QWidget* ageBody(const QList<RiderAge>& ages) {
  using namespace ui;
  std::vector<Item> rows;
  for (const RiderAge& a : ages) {
    QWidget* name = taPersonName(a.rider.riderId, a.rider.name, QorType::bodyStyle(std::nullopt, 600));
    QLabel* age = qorPlainLabel(QString::number(a.age), QorType::bodyStyle(QorColors::textSecondary()),
                                QStringLiteral("strengths-age"));
    rows.push_back(Row{gap(QorSpace::s12), grow(name), age, stars(potentialStars(a.age))}.widget(nullptr));
  }
  return Column{gap(QorSpace::s8), rows}.widget(nullptr);
}

QWidget* radarBody(const std::optional<RiderAttributes>& radar) {
  using namespace ui;
  // Without ratings there is nothing to plot, so a note takes the chart's place.
  if (!radar) return note(QStringLiteral("No rated riders on this squad yet."), QStringLiteral("strengths-radar-empty"));
  auto* chart = new TaRadar({TaRadarSeries{*radar, QorColors::primary()}}, kRadarSize, false);
  chart->setObjectName(QStringLiteral("strengths-radar"));
  return Row{Stretch{}, chart, Stretch{}}.widget(nullptr);
}

}  // namespace

// Teams and squads are identified by strings taken by value, because the coroutine may suspend and
// outlive its caller's arguments. The api pointer is not owned and has to stay valid until the
// task ends.
QCoro::Task<StrengthsData> loadStrengths(TeamStatsApi* api, QString teamId, std::optional<QString> squadId) {
  StrengthsData data;
  // Awaited outside the try block, so a failed overview reaches the caller as an exception: the
  // page cannot be built without it. It also has to come first, as its caps decide whether power
  // is requested.
  data.overview = co_await api->overview(teamId, squadId);
  // Others get the data with power left empty, and strengthsBody leaves out the power section on
  // the same flag.
  if (!data.overview.caps.staff) co_return data;
  try {
    data.power = co_await api->power(teamId, squadId);
  } catch (const std::exception& e) {
    // The page stands without it: the power section says "Not available".
    log(u"TeamStats", QStringLiteral("power profile not read: ") + QString::fromUtf8(e.what()));
  }
  co_return data;
}

// Builds the whole page from one loaded result without further requests. The time is passed in and
// used only for its year.
QWidget* strengthsBody(const TeamStatsScope& scope, const StrengthsData& data, const QDateTime& now) {
  const TeamStatsOverview& o = data.overview;
  // The local year decides the ages: at 23:30 UTC on 31 December, a user one hour ahead is already
  // in the next year.
  const int year = now.toLocalTime().date().year();
  // Empty for the whole team as well as for a squad without a category, so the rows then show each
  // rider's category without a hint.
  const std::optional<QString> category = scope.squad ? scope.squad->category : std::nullopt;

  auto* depth = new RoleDepthCard(scope, roleCoverage(o.riders), o.rosterCount, o.caps.staff);

  auto* sections = new QWidget;
  sections->setObjectName(QStringLiteral("strengths-sections"));
  auto* column = new QVBoxLayout(sections);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s12);
  if (o.caps.staff) {
    // A copy for the closure to capture, since the data reference may be gone when the section
    // builds its body.
    const std::optional<PowerProfile> power = data.power;
    column->addWidget(section(QStringLiteral("Power profile"), powerSummary(power), true, "team_stats.power",
                              QStringLiteral("strengths-power"), [power] { return powerBody(power); }));
  }
  const QList<CoverageRider> riders = o.riders;
  column->addWidget(section(QStringLiteral("Category fit"), categorySummary(riders, category), false,
                            "team_stats.category", QStringLiteral("strengths-category"),
                            [riders, category] { return categoryBody(riders, category); }));
  // The list and the summary line get the same year, so the rows and the average describe the same
  // ages.
  const QList<RiderAge> ages = riderAges(riders, year);
  column->addWidget(section(QStringLiteral("Age and potential"), ageSummary(o, year), false, "team_stats.age",
                            QStringLiteral("strengths-age-section"), [ages] { return ageBody(ages); }));
  const std::optional<RiderAttributes> radar = o.radar;
  column->addWidget(section(QStringLiteral("Team radar and weakest position"), radarSummary(radar), false,
                            "team_stats.radar", QStringLiteral("strengths-radar-section"),
                            [radar] { return radarBody(radar); }));
  // Takes up spare height below the last section, which keeps the sections packed at the top.
  column->addStretch(1);

  // Side by side 3 : 2 with their tops aligned in an expanded window, else stacked.
  auto* body = new WindowClassBox(depth, sections, QorSpace::s16, [](QBoxLayout* layout, WindowClass windowClass) {
    // Each property is set for both cases, so a change back from wide to narrow clears the stretch
    // and alignment left from before. Items 0 and 1 are the depth card and the sections.
    const bool wide = windowClass == WindowClass::expanded;
    layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    layout->setStretch(0, wide ? 3 : 0);
    layout->setStretch(1, wide ? 2 : 0);
    for (int i = 0; i < 2; ++i) layout->setAlignment(layout->itemAt(i)->widget(), wide ? Qt::AlignTop : Qt::Alignment());
  });
  body->setObjectName(QStringLiteral("strengths-body"));
  return body;
}

StrengthsScreen::StrengthsScreen(std::optional<QString> squadId, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("strengths-screen"));
  TeamStatsFrame::Options o;
  o.title = QStringLiteral("Strengths and gaps");
  // Names the squad if one is selected, otherwise the team, and falls back to "Your team" when the
  // team has no name.
  o.subtitle = [](const TeamStatsScope& scope) -> QString {
    const QString name = scope.squad ? scope.squad->name : scope.squads.teamName.value_or(QStringLiteral("Your team"));
    return name + QStringLiteral(" · what each role can count on.");
  };
  o.builder = [](QWidget* context, const TeamStatsScope& scope) -> QWidget* {
    TeamStatsApi* api = scope.api;
    const QString teamId = scope.teamId;
    // No squad in the scope becomes an empty id, which loadStrengths passes on to both requests.
    const std::optional<QString> squadId = scope.squad ? std::optional<QString>(scope.squad->id) : std::nullopt;
    // Captures copies instead of the scope reference, because the loader keeps this function after
    // the builder has returned.
    auto load = [api, teamId, squadId] { return loadStrengths(api, teamId, squadId); };
    // The clock is read when the content is built, so a later build uses the year of that moment.
    auto build = [scope](QWidget*, const StrengthsData& data, std::function<void()>) -> QWidget* {
      return strengthsBody(scope, data, clock().nowDateTime());
    };
    return new TaLoader<StrengthsData>(load, build, QStringLiteral("the squad"), QStringLiteral("strengths-loader"),
                                       context);
  };
  o.squadId = std::move(squadId);
  o.showSwitcher = true;
  // The page also works for the whole team, so the frame need not insist on a squad.
  o.needsSquad = false;
  o.listKey = QStringLiteral("strengths-list");
  // The options are complete by now, since they are moved into the frame here. The screen is the
  // frame's parent and so deletes it.
  frame_ = new TeamStatsFrame(std::move(o), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);
}

}  // namespace qor
