// Every page of every demo account, as tools/run serves them: the shell's
// navigation items of each mode the account has and the pages their
// first-level controls lead to, in one window size, against the local
// backend with the demo seed. A page fails the walk when the backend refuses
// a request it sends (4xx or 5xx) that the allow-list below does not name,
// and when an item or a control leads to a page without its screen.
#include "app/core/config/app_flags.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/feature/screen_registry.h"
#include "app/core/navigation/app_mode.h"
#include "app/core/routing/app_router.h"
#include "app/core/routing/race_day_routes.h"
#include "app/core/shell/shell_nav_parts.h"
#include "app/core/shell/shell_nav_tables.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/race_review/race_review_api.h"
#include "app/main/module_install.h"
#include "lib/routing/router.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/file_dialogs.h"
#include "lib/ui/reduce_motion.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/installed_module_guard.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/painter_warnings.h"

#include <QAbstractButton>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

struct Refusal {
  QString what;  // "GET /rest/v1/race_results 400 42703"
  QString page;
};

// Refusals a page expects, each with why; matched against the start of `what`.
struct Allowed {
  const char* what;
  const char* why;
};
const Allowed kAllowed[] = {
    {"POST /auth/v1/", "sign-in and token calls answer for themselves"},
    {"POST /rest/v1/team_applications 400 P0001",
     "the newcomer has no Zwift ID yet: a League team refuses her application and the join page says so"},
    {"POST /rest/v1/rpc/fn_answer_invite_ask 400 P0001",
     "the same refusal of her yes to a League team's invitation, which the invite section words as the join page does"},
    {"POST /rest/v1/rpc/fn_team_release_requests 400 42501",
     "the roster holds the team's release-requests card for every member: the league answers the requests only to "
     "whom may decide them, and the card hides on the refusal"},
    {"POST /rest/v1/rpc/fn_zrl_season_board 403 42501",
     "an account on no team (the league admin) has no ZRL season: the calendar's season view shows the board's "
     "refusal with Retry"},
};

bool allowed(const QString& what) {
  for (const Allowed& a : kAllowed)
    if (what.startsWith(QString::fromLatin1(a.what))) return true;
  return false;
}

// The text a text widget of the kit shows; none for pictures and markup alone.
QString shownText(QWidget* w) {
  QString text;
  if (auto* l = qobject_cast<QLabel*>(w))
    text = l->pixmap().isNull() ? l->text() : QString();
  else if (auto* s = qobject_cast<QorStateText*>(w))
    text = s->text();
  else if (auto* t = qobject_cast<QorTextLine*>(w))
    text = t->text();
  else if (auto* e = qobject_cast<QorElidedText*>(w))
    text = e->text();
  static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
  text = text.remove(markup).trimmed();
  // Emoji and symbols alone are drawn in their own colours.
  if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); })) return {};
  return text;
}

// Whether the window's picture shows any ink inside `area`: a pixel that
// stands clearly apart from the area's most common colour (its background),
// in any channel: a dimmed past row still shows, white on white does not.
// Text drawn in the colour of what lies under it leaves none.
bool showsInk(const QImage& picture, const QRect& area) {
  const QRect r = area.intersected(picture.rect());
  if (r.width() < 4 || r.height() < 4) return true;
  QHash<QRgb, int> counts;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++counts[picture.pixel(x, y)];
  QRgb background = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) most = it.value(), background = it.key();
  const auto apart = [background](QRgb c) {
    return std::max({std::abs(qRed(c) - qRed(background)), std::abs(qGreen(c) - qGreen(background)),
                     std::abs(qBlue(c) - qBlue(background))});
  };
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (apart(it.key()) > 40) return true;
  return false;
}

class PageWalkTest : public ViewWindowTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    FeatureRegistry::instance().clear();
    installModule(FeatureRegistry::instance());
    setUrlLauncherForTesting(&links);
    setFileDialogsForTesting(&files);
    setClipboardForTesting(&clipboard);
    QObject::connect(&backend, &FakeBackend::requestReceived, &backend, [this] { ++asked; });
    backend.setAnswerObserver([this](const FakeRequest& request, const FakeReply& reply) {
      ++answers;
      if (reply.status < 400) return;
      QString what = QString::fromLatin1(request.method) + u' ' + request.path + u' ' + QString::number(reply.status);
      const QJsonValue body = QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("code"));
      if (body.isString()) what += u' ' + body.toString();
      refusals.append({what, page});
    });
  }
  void TearDown() override {
    painters.setContext(QStringLiteral("closing"));
    closeWindow();
    EXPECT_TRUE(painters.heard().isEmpty()) << painters.heard().join(u'\n').toStdString();
    setAppRouterForTesting(nullptr);
    backend.setAnswerObserver({});
    setUrlLauncherForTesting(nullptr);
    setFileDialogsForTesting(nullptr);
    setClipboardForTesting(nullptr);
    leaveDemoLeague();
    installed.restore();
    ViewWindowTest::TearDown();
  }

  // Lets the page load: virtual time moves 3 s on in steps, and the walk
  // goes on once the backend has heard nothing new for a while.
  void settlePage() {
    // Counted in the time the walk runs: on a busy machine a pause of the
    // walk's own is no sign that the backend has gone quiet.
    const RunningTime ran;
    RunningTime quiet;
    int seen = answers;
    int steps = 0;
    while (ran.elapsedMs() < 10000) {
      pumpEvents();
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
      if (answers != seen) {
        seen = answers;
        quiet.restart();
        continue;
      }
      if (steps < 10) {
        ++steps;
        clock.advance(100ms);
        continue;
      }
      if (quiet.elapsedMs() > 100) break;
    }
  }
  void closeLayers() {
    for (int i = 0; i < 4; ++i) {
      QorModal* layer = topLayer();
      if (!layer) return;
      layer->close();
      settlePage();
    }
  }
  // Pumps, moving virtual time on a little, until `done`, or until nothing is
  // asked of the backend any more (a few quiet rounds), or `realMs` pass.
  bool waitFor(const std::function<bool()>& done, int realMs) {
    const RunningTime ran;
    int quietRounds = 0;
    while (!done() && ran.elapsedMs() < realMs && quietRounds < 4) {
      const int before = asked;
      pumpEvents();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
      clock.advance(20ms);
      quietRounds = asked == before && asked == answers ? quietRounds + 1 : 0;
    }
    return done();
  }
  using ViewWindowTest::waitFor;
  routing::Router& router() { return appRouter(); }
  QString location() { return router().currentLocation(); }
  bool unregisteredScreenShown() const {
    for (QWidget* p : window->findChildren<QWidget*>(QStringLiteral("unregistered-screen")))
      if (p->isVisible()) return true;
    return false;
  }
  // The first-level controls of the page on top: its enabled, visible buttons
  // and tap targets, outside the shell's chrome, in the order they are built.
  QList<QWidget*> controls() {
    QList<QWidget*> out;
    QWidget* page = shown(QStringLiteral("shell-page"));
    if (!page) return out;
    for (QWidget* w : page->findChildren<QWidget*>()) {
      if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<TapTarget*>(w)) continue;
      if (!w->isVisible() || !w->isEnabled() || !router().isTopmost(w)) continue;
      out << w;
    }
    return out;
  }
  static QString nameOf(QWidget* w) {
    QString name = w->objectName();
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty())
      name += u" \"" + b->text() + u'"';
    else if (!w->accessibleName().isEmpty())
      name += u" \"" + w->accessibleName() + u'"';
    return name;
  }
  void press(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w))
      b->click();
    else if (auto* t = qobject_cast<TapTarget*>(w))
      t->press();
  }
  void open(const QString& route) {
    closeLayers();
    page = route;
    painters.setContext(route);
    router().go(route);
    settlePage();
  }

  // Signs in as `email` and shows the app's router in a window, with the
  // team context and capabilities loaded.
  void showAppAs(const char* email, PageTransitions transitions = PageTransitions::none) {
    signInAs(email);
    useSignedInAppRouter(QStringLiteral("/"), transitions);
    openWindow(QSize(1280, 900));
    layout->addWidget(new routing::RouterView(&appRouter(), window.get()));
    settlePage();
    ASSERT_TRUE(waitFor([] {
      const ShellNavInputs in = shellNavInputsNow();
      return in.context && in.context->capabilitiesLoaded;
    }));
  }
  void signOut() {
    closeLayers();
    closeWindow();
    setAppRouterForTesting(nullptr);
    run(SupabaseService::client().auth().signOut());
    settlePage();
  }
  // Every navigation item of every mode the account has, and the bar's routes.
  static QStringList accountRoutes() {
    QStringList routes;
    const ShellNavInputs in = shellNavInputsNow();
    for (AppMode mode : offeredModes(in)) {
      QList<NavItem> items = topItemsFor(mode);
      for (const NavSection& s : navSectionsFor(mode, in)) items += s.items;
      items += accountNavSection().items;
      for (const NavItem& item : items)
        if (navItemVisibleFor(item, in) && !routes.contains(item.route)) routes << item.route;
      for (const QString& route : barRoutesFor(mode, in))
        if (!routes.contains(route)) routes << route;
    }
    return routes;
  }

  // The pages of the account: every navigation item of every mode it has,
  // then what each page's controls lead to.
  void walk(const char* email) {
    showAppAs(email);
    if (HasFatalFailure()) return;
    const QStringList routes = accountRoutes();
    ASSERT_FALSE(routes.isEmpty());
    for (const QString& route : routes) {
      SCOPED_TRACE(route.toStdString());
      open(route);
      EXPECT_FALSE(unregisteredScreenShown()) << "the navigation offers " << route.toStdString() << ", which is not built";
      const QString at = location();
      const int count = int(controls().size());
      for (int i = 0; i < count; ++i) {
        if (location() != at || topLayer()) open(route);
        const QList<QWidget*> now = controls();
        if (i >= now.size()) break;
        const QString name = nameOf(now[i]);
        press(now[i]);
        // Most controls act in place; the ones that lead somewhere go there at once
        // or after a read the caches answer.
        waitFor([&] { return location() != at || topLayer(); }, 1000);
        if (location() == at) continue;
        EXPECT_FALSE(unregisteredScreenShown()) << name.toStdString() << " on " << route.toStdString()
                                         << " leads to a page that is not built: " << location().toStdString();
      }
    }
    signOut();
  }

  // The texts of the page on top that show no ink in the window's picture,
  // as "route [palette]: "text" (key)".
  QStringList inkless(const QString& route, const char* palette) {
    QStringList out;
    const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // QOR_PAGE_PICTURES=<folder> keeps each picture, to look at every page in both palettes.
    if (const QString folder = qEnvironmentVariable("QOR_PAGE_PICTURES"); !folder.isEmpty()) {
      QString name = QString(route + u'_' + QLatin1String(palette)).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
      picture.save(folder + u'/' + QString::fromLatin1(GetParam()).section(u'@', 0, 0) + name + QStringLiteral(".png"));
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      const QString text = shownText(w);
      if (text.isEmpty()) continue;
      const QRect seen = w->visibleRegion().boundingRect();
      // A text scrolled mostly out of view may show only its padding.
      if (seen.isEmpty() || seen.height() < w->height() / 2) continue;
      const QRect area(w->mapTo(window.get(), seen.topLeft()), seen.size());
      // What lies on top at the text's centre: the text itself or what holds it
      // (a text that lets the pointer through), else it is covered.
      QWidget* top = window->childAt(area.center());
      if (top && top != w && !w->isAncestorOf(top) && !top->isAncestorOf(w)) continue;
      if (!showsInk(picture, area))
        out << QStringLiteral("%1 [%2]: \"%3\" (%4 at %5,%6 %7x%8)")
                   .arg(route, QLatin1String(palette), text.left(60), w->objectName())
                   .arg(area.x())
                   .arg(area.y())
                   .arg(area.width())
                   .arg(area.height());
    }
    return out;
  }

  // From the start of each case: a page drawn with a painter fault fails the walk.
  PainterWarnings painters;
  RecordingUrlLauncher links;
  ScriptedFileDialogs files;
  MemoryClipboard clipboard;
  // From before installModule: what the install left behind goes in TearDown.
  InstalledModuleGuard installed;
  int asked = 0;
  int answers = 0;
  QString page;
  QList<Refusal> refusals;
};

// One account a case, so that the accounts walk side by side.
TEST_P(PageWalkTest, EveryPageLoadsWithoutRefusalsAndOffersOnlyBuiltPages) {
  walk(GetParam());
  QStringList unexpected;
  for (const Refusal& r : refusals)
    if (!allowed(r.what) && !unexpected.contains(r.what + u" (" + r.page + u')'))
      unexpected << r.what + u" (" + r.page + u')';
  EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(u'\n').toStdString();
}

// Every page of the account stays legible when the palette switches while it
// is shown, both ways: a text that keeps a colour of the palette it was built
// in reads white on white (or dark on dark) after the switch.
TEST_P(PageWalkTest, EveryPageReadsInBothPalettesAfterARunTimeSwitch) {
  // The scope installs the app's toolkit theme; the tests after this one run on the platform's.
  struct ToolkitBack {
    QString style = QApplication::style()->name();
    QPalette palette = QApplication::palette();
    QFont font = QApplication::font();
    ~ToolkitBack() {
      setThemeMode(QorThemeMode::system);
      QApplication::setStyle(style);
      QApplication::setPalette(palette);
      QApplication::setFont(font);
    }
  } back;
  setThemeMode(QorThemeMode::dark);
  QorPaletteScope scope;
  showAppAs(GetParam());
  if (HasFatalFailure()) return;
  scope.setSubtree(window.get());
  QStringList faults;
  for (const QString& route : accountRoutes()) {
    open(route);
    // A moment (the season's opener) plays over the first page, then stays until closed.
    for (int i = 0; i < 60; ++i) {
      clock.advance(100ms);
      pumpEvents();
    }
    closeLayers();
    if (QWidget* close = shown(QStringLiteral("season-opener-close"))) press(close);
    settlePage();
    faults += inkless(route, "dark");
    setThemeMode(QorThemeMode::light);
    settlePage();
    faults += inkless(route, "light after a switch");
    setThemeMode(QorThemeMode::dark);
    settlePage();
    faults += inkless(route, "dark after a switch");
  }
  signOut();
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The live views as tools/run shows them, each left running for a few
// seconds of display frames and then closed with its own X: the demo's
// stage 4 race day, its briefing, its live race in the cockpit and in the
// rider's own view, and what the race tools open. A painter fault in any of
// them, shown or closing, fails the case in TearDown. The pages fade in and
// out as in the app, with motion on: a live view fading out drew its glows
// with painter faults.
TEST_P(PageWalkTest, TheLiveViewsPaintWithoutPainterFaults) {
  // The flags as the app reads them at start-up: the demo league switches the live views on.
  struct FlagsBack {
    FlagMap kept = AppFlags::instance().flags().value();
    ~FlagsBack() { AppFlags::instance().flags().setValue(kept); }
  } flagsBack;
  struct MotionBack {
    MotionBack() { setPlatformReduceMotionForTesting(std::optional<bool>(false)); }
    ~MotionBack() { setPlatformReduceMotionForTesting(std::nullopt); }
  } motion;
  run(AppFlags::instance().refresh());
  showAppAs(GetParam(), PageTransitions::asTheAppHasThem);
  if (HasFatalFailure()) return;
  const auto runFrames = [this] {
    for (int i = 0; i < 80; ++i) {
      clock.advance(50ms);
      pumpEvents();
    }
    settlePage();
  };
  // A live view on screen is closed as the user does, with its X; the page
  // it came from shows again.
  const auto closeLiveView = [&](const QString& what) {
    QWidget* close = nullptr;
    for (const char* key : {"ds-live-close", "hud-close"})
      if ((close = shown(QString::fromLatin1(key)))) break;
    if (!close) return;
    painters.setContext(what + QStringLiteral(" closing"));
    const QString at = location();
    qobject_cast<QAbstractButton*>(close)->click();
    waitFor([&] { return location() != at; }, 2000);
    EXPECT_NE(location(), at) << what.toStdString() << ": the X leaves the live view";
    runFrames();
  };
  const QString stage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
  for (const QString& route : {raceDayRoute(RaceDayKind::stage, stage4), briefingRoute(RaceDayKind::stage, stage4),
                               raceLiveRoute(RaceDayKind::stage, stage4), raceLiveRoute(RaceDayKind::stage, stage4, true)}) {
    open(route);
    runFrames();
    closeLiveView(route);
  }
  for (const char* tile : {"race-tools-cockpit", "race-tools-hud", "race-tools-briefing", "race-tools-radio", "race-tools-deck"}) {
    open(QStringLiteral("/race-tools"));
    SCOPED_TRACE(tile);
    QWidget* target = shown(QString::fromLatin1(tile));
    ASSERT_NE(target, nullptr) << "the race tools show no tile " << tile;
    painters.setContext(QStringLiteral("/race-tools ") + QLatin1String(tile));
    QTest::mouseClick(target, Qt::LeftButton);
    runFrames();
    closeLiveView(QStringLiteral("/race-tools ") + QLatin1String(tile));
  }
  signOut();
}

INSTANTIATE_TEST_SUITE_P(DemoAccounts, PageWalkTest,
                         ::testing::Values("manager@demo.qorvane.test", "rider@demo.qorvane.test",
                                           "newcomer@demo.qorvane.test", "admin@demo.qorvane.test"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, std::string(info.param).find('@'));
                         });

}  // namespace
}  // namespace qor::test
