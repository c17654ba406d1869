/*
 * Builds a scrolling list of tappable cards, one for each entry of tools(). The flags are read
 * once, inside tools(), and from there a tool's state travels as its optional route. toolTile()
 * turns an entry into a card wrapped in a tap target: with a route it gets the accent icon, a
 * chevron and a push to that route, without one it is muted and disabled. The screen itself is
 * handed to the tiles so that a tap can find the router from it.
 */
#include "app/features/race_tools/screens/race_tools_screen.h"

#include "app/core/config/app_flags.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>

namespace qor {

namespace {

constexpr char16_t kDashboardCustomize = 0xe99b;
constexpr char16_t kSpeed = 0xe9e4;
constexpr char16_t kAirportShuttle = 0xeb3c;
constexpr char16_t kHeadsetMic = 0xe311;
constexpr char16_t kGridView = 0xe9b0;

// The standard card behind a tile's row.
class ToolCard : public QWidget {
 public:
  explicit ToolCard(QWidget* content) {
    using namespace ui;
    Column{padding(16, 16, 16, 16), content}.into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    CardDecoration decoration = qorCardDecoration();
    decoration.shadowColor = Qt::transparent;
    // Half a pixel in on each side, a one pixel line along the edge covers whole pixels and is not
    // smeared by antialiasing: a 100 wide card is painted from 0.5 to 99.5.
    paintCard(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), decoration);
  }
};

// Whether the route is set is the one test for on or off here; the flag is not asked again, so
// icon, chevron and tap cannot disagree.
QWidget* toolTile(const RaceToolsScreen::Tool& tool, QWidget* screen) {
  using namespace ui;
  const bool on = tool.route.has_value();
  QFont titleFont = QorType::font(14, 600);
  auto* title = new QorTextLine(tool.title);
  title->setTextFont(titleFont);
  title->setColor(QorColors::textPrimary());
  // With its width hint ignored, a long title cannot push the row wider than the screen; it takes
  // what the growing column gives it.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QLabel* subtitle = qorFlowLabel(tool.subtitle, QorTextStyle{QorType::font(12, 600), QorColors::textSecondary(), {}},
                                  tool.key + QStringLiteral("-subtitle"));
  auto* glyph = new QorIconGlyph(tool.icon, 24, on ? QorColors::accent() : QorColors::textMuted());
  // Null for a switched-off tool. The row below still calls align() with it, because C++ evaluates
  // the arguments before when() sees the condition.
  QWidget* chevron = on ? new QorIconGlyph(materialicon::chevronRight, 20, QorColors::textMuted()) : nullptr;
  QWidget* row = Row{gap(16), align(glyph, Qt::AlignVCenter), grow(Column{gap(2), title, subtitle}),
                     when(chevron != nullptr, align(chevron, Qt::AlignVCenter))}
                     .widget();
  auto* target = new TapTarget(new ToolCard(row), {}, {}, tool.title, 12);
  target->setFillsChild(true);
  target->setObjectName(tool.key);
  target->setEnabled(on);
  if (on) {
    // Copied because `tool` refers to an entry of the temporary list in the constructor's loop,
    // which is gone long before a tap.
    const QString route = *tool.route;
    // Reads as null once the screen is destroyed, so a late tap does nothing.
    QPointer<QWidget> context(screen);
    target->setAction([context, route] {
      if (!context) return;
      // Looked up at the tap and not while building: the tiles are made inside the screen's
      // constructor, when it may have no parent yet. Without a router the tap has no effect.
      if (routing::Router* router = routing::Router::of(context)) startDetached(router->push(route));
    });
  }
  return target;
}

}  // namespace

QString RaceToolsScreen::switchedOffLine() {
  return QStringLiteral("Switched off by the league admin (Admin \u2192 System \u2192 Switches).");
}

// The keys become the tiles' object names, and with "-subtitle" added those of the subtitles, so
// they must stay unique. The cockpit and the rider view share one flag and go on or off together.
QList<RaceToolsScreen::Tool> RaceToolsScreen::tools() {
  auto tool = [](char16_t icon, const char* key, QString title, QString subtitle, QString route,
                 std::optional<AppFlag> flag) {
    // No flag means the tool cannot be switched off, as with the race radio and the Stream Deck.
    const bool on = !flag || AppFlags::instance().isOn(*flag);
    // Switching off replaces the subtitle and drops the route; icon, title and key stay the same.
    return Tool{icon, std::move(title), on ? std::move(subtitle) : switchedOffLine(), QString::fromLatin1(key),
                on ? std::optional<QString>(route) : std::nullopt};
  };
  QList<Tool> all{
      tool(kDashboardCustomize, "race-tools-cockpit", QStringLiteral("DS live cockpit"),
           QStringLiteral("Every rider, gaps, energy, alerts and the call pad. Practise now on the demo race."),
           QStringLiteral("/race-live/practice"), AppFlag::dsLive),
      tool(kSpeed, "race-tools-hud", QStringLiteral("My live view (rider)"),
           QStringLiteral("Your numbers, your gap and the DS\u2019s calls in big type \u2014 beside Zwift. Practise on "
                          "the demo race."),
           QStringLiteral("/race-live/practice/rider"), AppFlag::dsLive),
      tool(kAirportShuttle, "race-tools-briefing", QStringLiteral("Briefing room (team bus)"),
           QStringLiteral("Opens from a race day, a League stage or a ZRL round. Go to Stages to find the next race."),
           QStringLiteral("/next-race"), AppFlag::briefingRoom),
      tool(kHeadsetMic, "race-tools-radio", QStringLiteral("Race radio"),
           QStringLiteral("Discord push-to-talk, the radio sounds and how the DS reaches you."),
           QStringLiteral("/settings/race-radio"), std::nullopt),
      tool(kGridView, "race-tools-deck", QStringLiteral("Stream Deck"),
           QStringLiteral("Pair your Stream Deck: calls, radio and briefing buttons in sync."),
           QStringLiteral("/settings/race-radio/pair-deck"), std::nullopt),
  };
  return all;
}

RaceToolsScreen::RaceToolsScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("race-tools-screen"));
  using namespace ui;
  auto* title = new QorTextLine(QStringLiteral("Race Tools"));
  title->setTextFont(QorType::headingStyle().font);
  title->setColor(QorColors::textPrimary());
  title->setObjectName(QStringLiteral("race-tools-title"));
  std::vector<Item> tiles;
  for (const Tool& t : tools()) {
    tiles.emplace_back(toolTile(t, this));
    tiles.emplace_back(Space{8});
  }
  // The stretch at the end takes the spare height, so a short list stays at the top of the page.
  QWidget* list = Column{padding(24),
                         qorFlowLabel(QStringLiteral("Everything for race day in one place \u2014 on the bike and off it."),
                                      QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("race-tools-intro")),
                         Space{16},
                         std::move(tiles),
                         Stretch{}}
                      .widget();
  QScrollArea* scroll = seeThroughScroll(new QorPage(list));
  // The title row lies outside the scroll area and stays in place while the list moves.
  Column{Row{padding(16, 8), grow(title)}, grow(scroll)}.into(this);
}

}  // namespace qor
