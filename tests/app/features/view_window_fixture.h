#pragma once

#include "app/core/economy/current_user_id.h"
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/league/league_cache.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/app/core/widgets/modal_probe.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace qor::test {

// Grabs `widget` into `png` as the app draws it: the app's own style,
// palette and font for the active palette (tests otherwise run on the
// platform's), put back afterwards. `settle` lets layouts and polish run.
inline void grabAsShownToPng(QWidget* widget, const QString& png,
                             const std::function<void()>& settle = [] { QApplication::processEvents(); }) {
  const QString style = QApplication::style()->name();
  const QPalette palette = QApplication::palette();
  const QFont font = QApplication::font();
  QorTheme::apply(QorTheme::forPalette(QorColors::active(), qorAccentThemes().front()));
  settle();
  grabToPng(widget, png);
  QApplication::setStyle(style);
  QApplication::setPalette(palette);
  QApplication::setFont(font);
  settle();
}

// Grabs `window` as it stands in the light and the dark palette, as
// "<stem>_<light|dark>": a palette switch reaches the views as the app's
// does (qorThemeChanges, and the text a page keeps takes the new palette's
// colours, as the app's palette scope gives it), and `atEach` runs before
// each grab. The palette the window had is put back afterwards.
inline void grabInBothPalettes(QWidget* window, const QString& stem, const std::function<void()>& settle,
                               const std::function<void()>& atEach = {}) {
  const QorPalette& was = QorColors::isDark() ? QorPalette::dark() : QorPalette::light();
  const auto switchTo = [&](const QorPalette& from, const QorPalette& to) {
    QorColors::activate(to);
    qorThemeChanges().notify();
    if (&from != &to) QorPaletteScope::recolourText(window, from, to);
    settle();
  };
  const QorPalette* shown = &was;
  for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
    switchTo(*shown, *palette);
    shown = palette;
    if (atEach) atEach();
    grabAsShownToPng(window, QStringLiteral("%1_%2").arg(stem, palette->isDark() ? "dark" : "light"), settle);
  }
  switchTo(*shown, was);
}

// Views in an offscreen window over the app's services and HTTP stack
// against the fake backend, on virtual time, with the queries view tests
// share: what is shown under a key, its text, a click as a user makes it,
// the snack bar, the moment line and the topmost sheet or dialog.
class ViewWindowTest : public FakeBackendServiceTest {
 protected:
  void openWindow(QSize size) {
    window = std::make_unique<QWidget>();
    window->resize(size);
    layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    window->show();
    QApplication::setActiveWindow(window.get());
  }
  // Closes what is still open on the window (its sheet's caller hears
  // "dismissed"), then the window itself.
  void closeWindow() {
    if (QorModal* layer = window ? QorModal::topmost(window.get()) : nullptr) {
      layer->close();
      settle();
    }
    window.reset();
    pumpEvents();
  }

  // The demo league tools/run serves, on a backend with the standalone
  // defaults, for a test that starts signed out with empty caches.
  void loadDemoLeague() {
    CurrentUserId::instance().resetForTesting();
    TeamContextService::instance().clear();
    LeagueCache::instance().clear();
    backend.useStandaloneDefaults();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
  }
  void leaveDemoLeague() {
    TeamContextService::instance().clear();
    LeagueCache::instance().clear();
    CurrentUserId::instance().resetForTesting();
  }
  // Signs in one of the demo league's accounts (all share one password).
  void signInAs(const char* email) {
    run(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
  }

  template <class W>
  W* place(W* widget) {
    layout->addWidget(widget);
    pumpEvents();
    return widget;
  }
  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 20000);
    return done();
  }
  void settle() {
    for (int i = 0; i < 5; ++i) pumpEvents();
  }

  template <class W = QWidget>
  W* shown(const QString& name) const {
    return findShown<W>(window.get(), name);
  }
  template <class W = QWidget>
  QList<W*> allShown(const QString& name) const {
    QList<W*> out;
    if (!window) return out;
    for (W* w : window->findChildren<W*>(name))
      if (w->isVisible()) out << w;
    return out;
  }
  // The text a view shows under a key (a text line, a state text or a label).
  static QString textOfView(const QWidget* w) {
    if (auto* line = qobject_cast<const QorTextLine*>(w)) return line->text();
    if (auto* text = qobject_cast<const QorStateText*>(w)) return text->text();
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* elided = qobject_cast<const QorElidedText*>(w)) return elided->text();
    return {};
  }
  QString textOf(const QString& name) const {
    for (QWidget* w : allShown(name))
      if (const QString text = textOfView(w); !text.isNull()) return text;
    return {};
  }
  // The texts of every view shown under a key.
  QStringList textsOf(const QString& name) const {
    QStringList out;
    for (QWidget* w : allShown(name))
      if (const QString text = textOfView(w); !text.isNull()) out << text;
    return out;
  }

  // Clicks a button, or triggers the kit's Refresh, shown under a key.
  void click(const QString& name) {
    if (auto* refresh = shown<QorRefreshButton>(name)) {
      ASSERT_TRUE(refresh->isEnabled()) << name.toStdString();
      refresh->trigger();
      return;
    }
    auto* button = shown<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    button->click();
  }
  // Whether the control shown under a key (a button, a field) takes input.
  bool enabled(const QString& name) const {
    auto* control = shown<QWidget>(name);
    return control && control->isEnabled();
  }
  // Types into a line or a plain text field shown under a key.
  void type(const QString& name, const QString& text) {
    if (auto* edit = shown<QLineEdit>(name)) {
      edit->setText(text);
      return;
    }
    auto* plain = shown<QPlainTextEdit>(name);
    ASSERT_NE(plain, nullptr) << name.toStdString();
    plain->setPlainText(text);
  }

  QString snackText() const {
    QLabel* snack = nullptr;
    for (QLabel* l : allShown<QLabel>(QStringLiteral("snack-bar"))) snack = l;
    return snack ? snack->text() : QString();
  }
  // The newest snack bar is a failure's (showErrorSnackBar: the error colour, eight seconds).
  bool snackIsFailure() const {
    QLabel* snack = nullptr;
    for (QLabel* l : allShown<QLabel>(QStringLiteral("snack-bar"))) snack = l;
    return snack && snack->property("qorSnackFailure").toBool();
  }
  // The newest moment line of a key: the one it replaced may still be on its way out.
  QString momentLineText(const QString& key) const {
    QWidget* bar = nullptr;
    for (QWidget* w : allShown(QStringLiteral("moment-line-") + key)) bar = w;
    auto* label = bar ? bar->findChild<QLabel*>(QStringLiteral("moment-line-text")) : nullptr;
    return label ? label->text() : QString();
  }
  QorModal* topLayer() const { return window ? QorModal::topmost(window.get()) : nullptr; }
  QorModal* dialog() const { return topLayer(); }
  // The topmost sheet or dialog lies within the window, and none of its
  // texts and buttons runs past the panel's right edge; the window is
  // grabbed into `png` (under QOR_TEST_OUTPUT) to look at.
  void expectLayerFits(const QString& png) {
    clock.advance(std::chrono::milliseconds(400));  // past the way in
    settle();
    QorModal* layer = topLayer();
    ASSERT_NE(layer, nullptr);
    QWidget* panel = layer->panel();
    EXPECT_TRUE(window->rect().contains(panel->geometry())) << png.toStdString();
    for (QWidget* w : panel->findChildren<QWidget*>()) {
      if (!w->isVisible() || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QorStateText*>(w) ||
                               qobject_cast<QorTextLine*>(w) || qobject_cast<QLabel*>(w)))
        continue;
      const int right = w->mapTo(panel, QPoint(w->width(), 0)).x();
      EXPECT_LE(right, panel->width()) << png.toStdString() << ": " << w->objectName().toStdString();
    }
    grabAsShown(png);
  }
  // Grabs the window into `png` as the app draws it: the app's own style,
  // palette and font for the active palette (tests otherwise run on the
  // platform's), put back afterwards.
  void grabAsShown(const QString& png) { grabAsShownToPng(window.get(), png, [this] { settle(); }); }
  // Grabs the window at 600, 900 and 1400 px wide, `height` high, in the
  // light and the dark palette, as "<name>_<width>_<light|dark>", to look
  // at. A palette switch reaches the views as the app's does
  // (qorThemeChanges); `atEach` runs before each grab, for a check of what
  // is drawn or a view built anew under the palette. The palette and size
  // the window had are put back afterwards.
  void renderAcross(const QString& name, int height = 900, const std::function<void(int width)>& atEach = {}) {
    const QSize size = window->size();
    for (int width : {600, 900, 1400}) {
      window->resize(width, height);
      settle();
      grabInBothPalettes(window.get(), QStringLiteral("%1_%2").arg(name).arg(width), [this] { settle(); },
                         atEach ? std::function<void()>([&atEach, width] { atEach(width); }) : std::function<void()>());
    }
    window->resize(size);
    settle();
  }
  bool dialogClosed() const { return noDialogShown(window.get()); }

  std::unique_ptr<QWidget> window;
  QVBoxLayout* layout = nullptr;
};

}  // namespace qor::test
