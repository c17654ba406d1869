/*
 * Builds the attendance page from the outside in. The screen fills in the options of a team stats
 * frame, whose builder makes an AttendanceBody for a scope. The body owns the chosen window and a
 * loader, and the loader's result goes through attendanceContent to become the cards. A click on
 * the window choice travels back through the `choose` callback to setWindow, which replaces the
 * loader, so the shown data and the window it was loaded for change together.
 */
#include "app/features/team_stats/attendance/attendance_screen.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/team_stats/attendance/attendance_bars.h"
#include "app/features/team_stats/attendance/attendance_grid.h"
#include "app/features/team_stats/attendance/attendance_rules.h"
#include "app/features/team_stats/attendance/attendance_window_choice.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/strengths/window_class_box.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_loader.h"
#include "app/features/team_stats/views/ta_marks.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kArrowDown = 0xe5db;   // arrow_downward
constexpr char16_t kTrendingUp = 0xe8e5;  // trending_up
constexpr char16_t kPerson = 0xe7fd;      // person
constexpr int kLinesColumn = 280;

// Side by side outside compact windows (the first `firstWidth` wide when
// given, the second taking the rest), stacked in them.
QWidget* besideUnlessCompact(QWidget* first, QWidget* second, int firstWidth, int spacing) {
  // The callback sets the same properties for both window classes, so a change from one to the
  // other leaves nothing behind from the earlier arrangement.
  return new WindowClassBox(first, second, spacing, [first, firstWidth](QBoxLayout* layout, WindowClass windowClass) {
    const bool compact = windowClass == WindowClass::compact;
    layout->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    if (firstWidth > 0) {
      // Equal minimum and maximum pin the width when side by side. Stacked, 0 and QWIDGETSIZE_MAX
      // lift both limits again, or the first widget would stay at `firstWidth` in a narrow column.
      first->setMinimumWidth(compact ? 0 : firstWidth);
      first->setMaximumWidth(compact ? QWIDGETSIZE_MAX : firstWidth);
    }
    // Index 1 is the second widget: side by side it takes the spare width, stacked it gets no
    // extra height.
    layout->setStretch(1, compact ? 0 : 1);
    layout->setAlignment(first, Qt::AlignTop);
  });
}

// Puts the rate, its trend and the count lines in a left column with the window choice below, and
// the race bars beside it. The trend row and the answers and pending lines appear when the rules
// give them something to say.
QWidget* summaryCard(const SquadAttendance& data, AttendanceWindow window, std::function<void(AttendanceWindow)> choose) {
  using namespace ui;
  const SquadAttendance::Summary& s = data.summary;
  // Stays null when either rate is unknown, and the column below then leaves the trend row out.
  QWidget* trend = nullptr;
  if (const std::optional<AttendanceTrend> t = attendanceTrend(s)) {
    const bool down = t->down;
    const TaColor color = down ? TaColor(&QorColors::warning) : TaColor(&QorColors::success);
    auto* arrow = new QorIconGlyph(down ? kArrowDown : kTrendingUp, 16, color());
    // The object name tells the direction, so the arrow can be found as up or down without reading
    // its glyph.
    arrow->setObjectName(down ? QStringLiteral("attendance-trend-down") : QStringLiteral("attendance-trend-up"));
    trend = Row{gap(QorSpace::s4), arrow, taSmall(t->text, color, std::nullopt, QStringLiteral("attendance-trend")),
                Stretch{}}
                .widget(nullptr);
  }
  const QString answers = attendanceAnswersLine(s, data.next);
  const QString pending = attendancePendingLine(s.resultsPending);
  QWidget* lines = Column{
      gap(QorSpace::s8),
      taCaption(attendanceRateCaption(window), {}, QStringLiteral("attendance-rate-caption")),
      qorPlainLabel(attendanceRateText(s.rodeWhenPicked), QorType::displayStyle(std::nullopt, 800),
                    QStringLiteral("attendance-rate")),
      when(trend != nullptr, trend),
      qorFlowLabel(attendanceNoShowLine(s), QorType::bodyStyle(), QStringLiteral("attendance-no-shows")),
      when(!answers.isEmpty(), qorFlowLabel(answers, QorType::bodyStyle(QorColors::textSecondary()),
                                            QStringLiteral("attendance-answers"))),
      when(!pending.isEmpty(), qorFlowLabel(pending, QorType::bodyStyle(QorColors::warning()),
                                            QStringLiteral("attendance-pending"))),
      Space{QorSpace::s4},
      new AttendanceWindowChoice(window, std::move(choose))}
                       .widget(nullptr);
  // The lines column is held at 280 px beside the bars; in a compact window the bars go below it.
  QWidget* content = besideUnlessCompact(lines, attendanceBarsView(data.races), kLinesColumn, QorSpace::s24);
  return new TaCard(content, true, QMargins(16, 16, 16, 16), QStringLiteral("attendance-summary"));
}

// Used when the answer includes the per-rider rows; attendanceContent checks `full` before calling
// it.
QWidget* gridCard(const SquadAttendance& data) {
  using namespace ui;
  QLabel* heading = qorPlainLabel(QStringLiteral("Per rider"), QorType::headingStyle(), QStringLiteral("attendance-grid-heading"));
  auto* legend = new MarkLegend;
  // A first width of 0 leaves the heading at its natural width, and the legend takes the rest of
  // the row.
  QWidget* top = besideUnlessCompact(heading, legend, 0, QorSpace::s16);
  auto* grid = new AttendanceGrid(data.riders);
  QWidget* content =
      Column{gap(QorSpace::s12), top, grid,
             taSmall(QStringLiteral("Answers are counted; reasons are never shown here. A no-show is picked with no "
                                    "result once the results are in."),
                     &QorColors::textMuted, std::nullopt, QStringLiteral("attendance-grid-note"))}
          .widget(nullptr);
  return new TaCard(content, false, QMargins(16, 16, 16, 16), QStringLiteral("attendance-grid-card"));
}

QWidget* memberNote() {
  using namespace ui;
  auto* icon = new QorIconGlyph(kPerson, 20, QorColors::textMuted());
  QLabel* text = qorFlowLabel(QStringLiteral("The per-rider grid is for the team staff. Your own row is in My Career."),
                              QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("attendance-member-text"));
  return new TaCard(Row{gap(QorSpace::s12), align(icon, Qt::AlignTop), grow(text)}.widget(nullptr), false,
                    QMargins(16, 16, 16, 16), QStringLiteral("attendance-member-note"));
}

// Takes its strings by value because the task may outlive the caller's variables; they are then
// moved on into the request.
QCoro::Task<SquadAttendance> loadAttendance(TeamStatsApi* api, QString teamId, std::optional<QString> squadId,
                                            AttendanceWindow window) {
  return api->attendance(std::move(teamId), std::move(squadId), window);
}

}  // namespace

QWidget* attendanceContent(const SquadAttendance& data, AttendanceWindow window,
                           std::function<void(AttendanceWindow)> choose) {
  using namespace ui;
  QWidget* sources = Column{gap(QorSpace::s4), new SourceTag(StatsSource::ours),
                          new SourceTag(StatsSource::zwiftPower),
                          new SourceTag(StatsSource::captain, QStringLiteral("(WTRL sign-ups, ticked by hand)"))}
                         .widget(nullptr);
  sources->setObjectName(QStringLiteral("attendance-sources"));
  // `full` comes with the loaded answer, so the answer itself decides between the grid and the
  // member note, not the screen.
  QWidget* content = Column{gap(QorSpace::s16), summaryCard(data, window, std::move(choose)),
                            data.full ? gridCard(data) : memberNote(), sources}
                         .widget(nullptr);
  content->setObjectName(QStringLiteral("attendance-content"));
  return content;
}

// The layout must be in place before rebuild(), which adds the loader to it.
AttendanceBody::AttendanceBody(TeamStatsScope scope, QWidget* parent) : QWidget(parent), scope_(std::move(scope)) {
  setObjectName(QStringLiteral("attendance-body"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

// Choosing the present window again returns early and keeps the loaded data. Otherwise the new
// window is stored first, because rebuild() reads it from the member.
void AttendanceBody::setWindow(AttendanceWindow window) {
  if (window == window_) return;
  window_ = window;
  rebuild();
}

// Swaps the whole loader instead of reloading in place. The first call finds no loader and just
// adds one; later calls retire the old one first.
void AttendanceBody::rebuild() {
  if (loader_) {
    // Hidden now, deleted later: the window choice inside it may be what asked.
    loader_->hide();
    loader_->deleteLater();
  }
  // The scope's values are copied into locals so that the load callback holds them itself and does
  // not reach into this body when it runs.
  TeamStatsApi* api = scope_.api;
  const QString teamId = scope_.teamId;
  // Without a squad in the scope the id stays empty, which asks for the whole team.
  const std::optional<QString> squadId = scope_.squad ? std::optional<QString>(scope_.squad->id) : std::nullopt;
  const AttendanceWindow window = window_;
  auto load = [api, teamId, squadId, window] { return loadAttendance(api, teamId, squadId, window); };
  // The callbacks live in the loader and the content below it, so they hold a guarded pointer that
  // turns null once the body is gone.
  QPointer<AttendanceBody> self(this);
  // The captured window is the one this loader asked for, so caption and selected segment match
  // the data even if window_ has changed since.
  auto build = [self, window](QWidget*, const SquadAttendance& data, std::function<void()>) -> QWidget* {
    return attendanceContent(data, window, [self](AttendanceWindow chosen) {
      if (self) self->setWindow(chosen);
    });
  };
  auto* loader = new TaLoader<SquadAttendance>(load, build, QStringLiteral("the attendance"),
                                               QStringLiteral("attendance-loader"), this);
  layout()->addWidget(loader);
  // loader_ must point to the new loader before the next rebuild, which hides and deletes whatever
  // it finds there.
  loader_ = loader;
}

// Everything the page needs is set in the options before the frame is made, since they are moved
// into it.
AttendanceScreen::AttendanceScreen(std::optional<QString> squadId, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("attendance-screen"));
  TeamStatsFrame::Options o;
  o.title = QStringLiteral("Attendance");
  o.subtitle = [](const TeamStatsScope&) -> QString {
    return QStringLiteral("Who said yes, who was picked, who rode. ZRL races are on Tuesdays.");
  };
  o.builder = [](QWidget* context, const TeamStatsScope& scope) -> QWidget* { return new AttendanceBody(scope, context); };
  o.squadId = std::move(squadId);
  o.showSwitcher = true;
  // The page also works for the whole team, so a scope without a squad is valid here;
  // AttendanceBody then passes no squad id.
  o.needsSquad = false;
  o.listKey = QStringLiteral("attendance-list");
  frame_ = new TeamStatsFrame(std::move(o), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);
}

}  // namespace qor
