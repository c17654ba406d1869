/*
 * Hosts a mail screen in a shown window, so tests can click it, send it keys and read it back. A
 * test seeds the backend, calls open() with a location and a width, then drives the screen through
 * helpers that find widgets by object name and settle after each input. Other helpers read the
 * recorded requests and the fake table. The window owns the screens opened in it, so resetting it
 * ends them.
 */
#pragma once

#include "app/features/mail/screens/mail_screen.h"
#include "lib/ui/list/list_model.h"
#include "tests/app/features/mail/mail_fixture.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace qor::test {

// The mail screen in a window of its own against the fake backend.
class MailScreenFixture : public MailTest {
 protected:
  void SetUp() override {
    MailTest::SetUp();
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    window->show();
  }
  void TearDown() override {
    MailScreen::dropUndo();
    window.reset();
    settle();
    MailTest::TearDown();
  }

  MailScreen* open(const QString& location, int width) {
    window->resize(width, 800);
    auto* screen = MailScreen::fromUri(location, service.get());
    // Adding the screen to the layout makes the window its parent, which is what later deletes it
    // and lets shown() find it.
    window->layout()->addWidget(screen);
    screen->show();
    EXPECT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content && !screen->isLoading(); }));
    settle();
    return screen;
  }

  template <class W = QWidget>
  W* shown(const QString& name) const {
    for (W* w : window->findChildren<W*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }
  // A widget of the window marked with the view key (a kit bar keeps its own name).
  QWidget* keyed(const QString& key) const {
    // Widgets waiting on deleteLater go first, so a replaced one is not found in place of its
    // successor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->property("viewKey").toString() == key && w->isVisible()) return w;
    return nullptr;
  }

  int rowIndex(MailScreen* screen, const QString& caseKey) {
    ui::PaintedList* list = screen->list();
    if (!list) return -1;
    for (int i = 0; i < list->model()->count(); ++i)
      if (list->model()->row(i)->key() == QStringLiteral("mail-row-") + caseKey) return i;
    return -1;
  }
  // Clicks the painted row of a case key, with modifiers.
  void clickRow(MailScreen* screen, const QString& caseKey, Qt::KeyboardModifiers mods = {}) {
    const int i = rowIndex(screen, caseKey);
    // A failed assert leaves this helper but not the calling test, which runs on without the
    // click.
    ASSERT_GE(i, 0) << caseKey.toStdString();
    ui::PaintedList* list = screen->list();
    list->scrollToIndex(i);
    const QPoint at = list->rowRect(i).center() - QPoint(60, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, at);
    settle();
  }
  void key(MailScreen* screen, Qt::Key k, Qt::KeyboardModifiers mods = {}, const QString& text = {}) {
    QWidget* target = QApplication::focusWidget();
    // Focus outside the screen would swallow the key, so it then goes to the screen itself.
    if (!target || !screen->isAncestorOf(target)) target = screen;
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(target, &press);
    settle();
  }
  void click(const QString& name) {
    QWidget* w = shown(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    QTest::mouseClick(w, Qt::LeftButton);
    settle();
  }
  QStringList keys(const QList<MailListItem>& rows) const {
    QStringList out;
    for (const MailListItem& r : rows) out << r.caseKey;
    return out;
  }
  QJsonObject lastArgs(const QString& rpc) const {
    const QList<FakeRequest> r = rpcRequests(rpc);
    // The latest call counts; with no call yet the object is empty and its values read as
    // undefined.
    return r.isEmpty() ? QJsonObject() : fakeParseJson(r.last().body).toObject();
  }
  QStringList hiddenKeys(const QString& rider) const {
    QStringList out;
    for (const QJsonValue& v : backend.table(QStringLiteral("mail_items"))) {
      const QJsonObject row = v.toObject();
      if (row.value("rider_id").toString() == rider && row.value("hidden").toBool())
        out << row.value("case_key").toString();
    }
    return out;
  }

  std::unique_ptr<QWidget> window;
};

}  // namespace qor::test
