// The demo league's newcomer links her Zwift ID on the home at 900 px, in the
// whole module as tools/run serves it, from the get-started card or from the
// "Is this you?" card her name lookup filled: the home stays where it was
// scrolled, what she pressed (or, once its card has gone, what followed it)
// under the pointer.
#include "app/core/config/app_flags.h"
#include "app/core/widgets/step_row.h"
#include "app/core/zwift/zwift_lookup_memory.h"
#include "tests/app/features/module_app_fixture.h"
#include "tests/app/features/signed_in_router.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace std::chrono_literals;

namespace qor::test {
namespace {

const QString kZwiftAsk = QStringLiteral("34000000-0000-4000-8000-000000000002");  // Ridge Runners, by Zwift ID

class HomeKeepsPlaceTest : public ModuleAppTest {
 protected:
  QScrollBar* bar() const {
    for (QScrollArea* a : window->findChildren<QScrollArea*>())
      if (a->isVisible() && a->widget() && a->widget()->findChild<QWidget*>(QStringLiteral("home-column")))
        return a->verticalScrollBar();
    return nullptr;
  }
  // The window as it stands, in both palettes.
  void render(const QString& name) { test::grabInBothPalettes(window.get(), name + QStringLiteral("_900"), [this] { settle(); }); }
  int globalY(const QString& name) const {
    QWidget* w = shown(name);
    return w ? w->mapToGlobal(QPoint()).y() : -1;
  }
};

// The steady case of the get-started step's hold: what linking the Zwift ID
// changes on the home (the dialog over it, the claim, the card rebuilt with
// the step done, the invitation the ID brings in the asks below) lies in place
// or under the step, so the home stays scrolled where it was and the step
// stays under the pointer. Nothing above the step moves with a link, so this
// checks that the flow leaves it still rather than the hold's mend.
TEST_F(HomeKeepsPlaceTest, LinkingAZwiftIdMovesNothingAboveTheStepSoItStaysUnderThePointer) {
  // Ridge Runners invited the ID before any account held it.
  QJsonArray expected = backend.table(QStringLiteral("team_expected"));
  for (qsizetype i = 0; i < expected.size(); ++i) {
    QJsonObject r = expected.at(i).toObject();
    if (r.value("id").toString() == kZwiftAsk) r.insert("rider_id", QJsonValue::Null);
    expected.replace(i, r);
  }
  backend.setTable(QStringLiteral("team_expected"), expected);
  signInAs("newcomer@demo.qorvane.test");
  run(AppFlags::instance().refresh());
  useSignedInAppRouter(QStringLiteral("/"));
  openWindow(QSize(900, 600));
  showAppRouter();
  ASSERT_TRUE(waitFor([&] {
    auto* row = shown<StepRow>(QStringLiteral("gs-zwift"));
    return row && row->isTappable() && bar();
  }));
  for (int i = 0; i < 3; ++i) {
    clock.advance(1s);
    settle();
  }
  bar()->setValue(40);
  settle();
  const int y = globalY(QStringLiteral("gs-zwift"));
  ASSERT_GT(y, 0) << "the step is in sight";

  render(QStringLiteral("home_link_zwift_before"));
  auto* row = shown<StepRow>(QStringLiteral("gs-zwift"));
  QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 3, row->height() / 2));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zwift-id-field")) != nullptr; }));
  auto* field = shown<QLineEdit>(QStringLiteral("zwift-id-field"));
  field->setFocus();
  QTest::keyClicks(field, QStringLiteral("5550133"));
  QTest::mouseClick(shown<QPushButton>(QStringLiteral("zwift-save-btn")), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return !rpcArgs(QStringLiteral("fn_claim_my_zwift_id")).isEmpty(); }));
  ASSERT_TRUE(waitFor([&] {
    auto* done = shown<StepRow>(QStringLiteral("gs-zwift"));
    return done && done->isDone() && shown(QStringLiteral("invite-ask-") + kZwiftAsk) != nullptr;
  }));
  for (int i = 0; i < 3; ++i) {
    clock.advance(1s);
    settle();
  }
  EXPECT_EQ(bar()->value(), 40);
  EXPECT_EQ(globalY(QStringLiteral("gs-zwift")), y);
  render(QStringLiteral("home_link_zwift_after"));
}

// Her lookup found one rider: "That's me" holds the card busy, links the ID
// and the card goes. Nothing scrolls while it is busy, and what followed the
// card stays where it stood once the card has gone.
TEST_F(HomeKeepsPlaceTest, AnsweringIsThisYouLeavesWhatFollowsTheCardInPlace) {
  const QString newcomer = QStringLiteral("60000000-0000-4000-8000-000000000003");
  backend.setTable(QStringLiteral("zwift_lookups"),
                   QJsonArray{QJsonObject{{"request_id", "lookup-9"},
                                          {"rider_id", newcomer},
                                          {"status", "done"},
                                          {"query_name", "Nia Okafor"},
                                          {"candidates", QJsonArray{QJsonObject{{"zwift_id", 5550200.0},
                                                                                {"display_name", "Nia Okafor"}}}}}});
  markZwiftLookupAsked();
  signInAs("newcomer@demo.qorvane.test");
  run(AppFlags::instance().refresh());
  useSignedInAppRouter(QStringLiteral("/"));
  openWindow(QSize(900, 600));
  showAppRouter();
  const QString me = QStringLiteral("is-this-you-me-5550200");
  ASSERT_TRUE(waitFor([&] { return shown(me) != nullptr && bar(); }));
  for (int i = 0; i < 3; ++i) {
    clock.advance(1s);
    settle();
  }
  QWidget* card = shown(QStringLiteral("home-entry-is-this-you"));
  ASSERT_NE(card, nullptr);
  // The card's button low in the view, the card's whole height scrolled past above it.
  bar()->setValue(card->y() + card->height() - 500);
  settle();
  const int place = bar()->value();
  ASSERT_GT(place, card->height());
  const int y = globalY(me);
  ASSERT_GT(y, 0);
  ASSERT_LT(y, 600);
  QWidget* follower = nullptr;
  for (QObject* o : card->parentWidget()->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && w != card && w->isVisible() && !w->objectName().isEmpty() &&
                                             w->y() >= card->geometry().bottom() && (!follower || w->y() < follower->y()))
      follower = w;
  ASSERT_NE(follower, nullptr);
  const QString next = follower->objectName();
  const int nextY = globalY(next);

  render(QStringLiteral("home_is_this_you_before"));
  QTest::mouseClick(shown<QPushButton>(me), Qt::LeftButton);
  EXPECT_EQ(bar()->value(), place) << "the card held busy";
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("home-entry-is-this-you")) == nullptr; }));
  ASSERT_TRUE(waitFor([&] { return snackText() == "Zwift ID 5550200 linked"; })) << snackText().toStdString();
  settle();
  EXPECT_EQ(globalY(next), nextY) << next.toStdString() << " stays where it stood";
  EXPECT_LT(bar()->value(), place) << "the page scrolled up by the card's height";
  render(QStringLiteral("home_is_this_you_after"));
}

}  // namespace
}  // namespace qor::test
