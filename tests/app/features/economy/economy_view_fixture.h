#pragma once

#include "app/core/league/league_cache.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_user.h"
#include "app/core/team/team_context_service.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/economy/services/current_user_id.h"
#include "tests/app/core/services/fake_backend_service_fixture.h"
#include "tests/app/core/widgets/modal_probe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace qor::test {

// The economy views in an offscreen window over the real services and HTTP
// stack against the fake backend, on virtual time; the league cache, the
// team context and the moment ledger are the test's own.
class EconomyViewTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    CurrentUserId::instance().resetForTesting();
    LeagueCache::setInstanceForTesting(&cache);
    TeamContextService::setInstanceForTesting(&contexts);
    setMomentUserForTesting(QStringLiteral("u1"));
    MomentLedger::setInstanceForTesting(&ledger);
    ledger.setHostReady(true);
    window = std::make_unique<QWidget>();
    window->resize(900, 1000);
    layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    window->show();
    QApplication::setActiveWindow(window.get());
    pumpEvents();
  }
  void TearDown() override {
    window.reset();
    ledger.dismissCurrent();
    pumpEvents();
    MomentLedger::setInstanceForTesting(nullptr);
    setMomentUserForTesting(std::nullopt);
    TeamContextService::setInstanceForTesting(nullptr);
    LeagueCache::setInstanceForTesting(nullptr);
    CurrentUserId::instance().resetForTesting();
    FakeBackendServiceTest::TearDown();
  }

  template <class W>
  W* place(W* widget) {
    layout->addWidget(widget);
    widget->show();
    pumpEvents();
    return widget;
  }

  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 5000);
    return done();
  }
  void settle() {
    for (int i = 0; i < 5; ++i) pumpEvents();
  }

  template <class W = QWidget>
  W* shown(const QString& name) const {
    if (!window) return nullptr;
    for (W* w : window->findChildren<W*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }
  // The text a view shows under a key (a text line, wrapping text or a label).
  QString textOf(const QString& name) const {
    for (QWidget* w : window->findChildren<QWidget*>(name)) {
      if (!w->isVisible()) continue;
      if (auto* line = qobject_cast<QorTextLine*>(w)) return line->text();
      if (auto* text = qobject_cast<QorStateText*>(w)) return text->text();
      if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    }
    return {};
  }
  // Every text shown under `root`, in widget order.
  static QStringList texts(const QWidget* root) {
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      if (auto* line = qobject_cast<QorTextLine*>(w)) out << line->text();
      if (auto* text = qobject_cast<QorStateText*>(w)) out << text->text();
    }
    return out;
  }
  QStringList shownTexts() const { return texts(window.get()); }

  // Clicks a shown, enabled button as a pointer does.
  void click(const QString& name) {
    auto* button = shown<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  }
  bool enabled(const QString& name) const {
    auto* button = shown<QAbstractButton>(name);
    return button && button->isEnabled();
  }
  QorModal* dialog() const { return QorModal::topmost(window.get()); }
  bool dialogClosed() const { return noDialogShown(window.get()); }
  // Waits for the dialog's button `name` and clicks it.
  void answerDialog(const QString& name) {
    ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QAbstractButton*>(name); })) << name.toStdString();
    auto* button = dialog()->findChild<QAbstractButton*>(name);
    ASSERT_TRUE(waitFor([&] { return button->isVisible(); }));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  }
  // Dismisses the open dialog by a tap on its scrim.
  void tapBarrier() {
    ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->shown() >= 1.0; }));
    QTest::mouseClick(dialog(), Qt::LeftButton, {}, QPoint(2, 2));
  }
  QString snackText() const {
    QLabel* snack = nullptr;
    for (QLabel* l : window->findChildren<QLabel*>(QStringLiteral("snack-bar")))
      if (l->isVisible()) snack = l;
    return snack ? snack->text() : QString();
  }
  QString momentLineText(const QString& key) const {
    QWidget* bar = nullptr;
    for (QWidget* w : window->findChildren<QWidget*>(QStringLiteral("moment-line-") + key))
      if (w->isVisible()) bar = w;
    auto* label = bar ? bar->findChild<QLabel*>(QStringLiteral("moment-line-text")) : nullptr;
    return label ? label->text() : QString();
  }
  int calls(const QString& procedure) const { return rpcRequests(procedure).size(); }
  QJsonObject lastSent(const QString& procedure) const {
    const auto sent = rpcRequests(procedure);
    return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
  }

  LeagueCache cache;
  TeamContextService contexts{TeamContextService::Sources{}};
  MomentLedger ledger;
  std::unique_ptr<QWidget> window;
  QVBoxLayout* layout = nullptr;
};

}  // namespace qor::test
