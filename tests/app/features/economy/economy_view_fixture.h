#pragma once

#include "app/core/league/league_cache.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_user.h"
#include "app/core/team/team_context_service.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/economy/current_user_id.h"
#include "tests/app/features/view_window_fixture.h"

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
class EconomyViewTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    CurrentUserId::instance().resetForTesting();
    LeagueCache::setInstanceForTesting(&cache);
    TeamContextService::setInstanceForTesting(&contexts);
    setMomentUserForTesting(QStringLiteral("u1"));
    MomentLedger::setInstanceForTesting(&ledger);
    ledger.setHostReady(true);
    openWindow({900, 1000});
    pumpEvents();
  }
  void TearDown() override {
    closeWindow();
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
  int calls(const QString& procedure) const { return rpcRequests(procedure).size(); }
  QJsonObject lastSent(const QString& procedure) const {
    const auto sent = rpcRequests(procedure);
    return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
  }

  LeagueCache cache;
  TeamContextService contexts{TeamContextService::Sources{}};
  MomentLedger ledger;
};

}  // namespace qor::test
