#pragma once

#include "app/core/league/league_cache.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/ui/a11y/live_region.h"
#include "tests/app/core/services/fake_backend_service_fixture.h"
#include "tests/app/core/widgets/modal_probe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace qor::test {

// The qualification views in an offscreen window, over the real services
// and HTTP stack against the fake backend, on virtual time.
class QualificationViewTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    LeagueCache::setInstanceForTesting(&cache);
    setAnnouncementRecorderForTesting([this](const QString& text, AnnouncePoliteness) { announced << text; });
    window = std::make_unique<QWidget>();
    window->resize(800, 700);
    layout = new QVBoxLayout(window.get());
    window->show();
    QApplication::setActiveWindow(window.get());
    pumpEvents();
  }
  void TearDown() override {
    window.reset();
    pumpEvents();
    setAnnouncementRecorderForTesting({});
    LeagueCache::setInstanceForTesting(nullptr);
    FakeBackendServiceTest::TearDown();
  }

  template <class W>
  W* place(W* widget) {
    layout->addWidget(widget);
    pumpEvents();
    return widget;
  }

  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 5000);
    return done();
  }

  template <class W = QWidget>
  W* shown(const QString& name) const {
    for (W* w : window->findChildren<W*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }
  // The text a view shows under a key (a text line, wrapping text or a label).
  QString textOf(const QString& name) const;

  void click(const QString& name) {
    auto* button = shown<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    button->click();
  }
  bool enabled(const QString& name) const {
    auto* button = shown<QAbstractButton>(name);
    return button && button->isEnabled();
  }
  QString snackText() const {
    QLabel* snack = nullptr;
    for (QLabel* l : window->findChildren<QLabel*>(QStringLiteral("snack-bar")))
      if (l->isVisible()) snack = l;
    return snack ? snack->text() : QString();
  }
  QString momentLineText(const QString& key) const {
    // The newest bar: the one it replaced may still be on its way out.
    QWidget* bar = nullptr;
    for (QWidget* w : window->findChildren<QWidget*>(QStringLiteral("moment-line-") + key))
      if (w->isVisible()) bar = w;
    auto* label = bar ? bar->findChild<QLabel*>(QStringLiteral("moment-line-text")) : nullptr;
    return label ? label->text() : QString();
  }
  QorModal* dialog() const { return QorModal::topmost(window.get()); }
  bool dialogClosed() const { return test::noDialogShown(window.get()); }

  LeagueCache cache;
  std::unique_ptr<QWidget> window;
  QVBoxLayout* layout = nullptr;
  QStringList announced;
};

}  // namespace qor::test
