// The race plan on the stage page's "Race plan" tab, end to end over the
// demo league: the manager changes a dial, finds "Save draft" and the
// publish button where a user can reach them, saves and publishes; the
// rider then reads the published plan on the same tab.
#include "app/features/race_plan/race_plan_api.h"
#include "app/features/stage_page/screens/stage_detail_screen.h"
#include "app/features/stage_page/views/stage_tactics_view.h"
#include "tests/app/features/stage_page/stage_page_fixture.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QTest>

namespace qor {
namespace {

class StagePlanPublishFlowTest : public test::StagePageTest {
 protected:
  StageDetailScreen* open(int width) {
    window->resize(width, 900);
    auto* screen =
        place(new StageDetailScreen(QString::fromLatin1(kStage4), StageDetailScreen::kRacePlanTabIndex, std::nullopt));
    EXPECT_TRUE(waitFor([&] {
      StagePlanSection* plan = screen->tactics() ? screen->tactics()->planSection() : nullptr;
      return screen->state() == QorScreen::State::content && plan && !plan->loading() && plan->view();
    }));
    settle();
    return screen;
  }
  // The button under a key as a user reaches it: scrolled into its page's
  // view and not clipped away by anything above it.
  QAbstractButton* reach(const QString& key) {
    auto* button = shown<QAbstractButton>(key);
    if (!button) return nullptr;
    for (QWidget* w = button->parentWidget(); w; w = w->parentWidget())
      if (auto* scroll = qobject_cast<QScrollArea*>(w)) scroll->ensureWidgetVisible(button, 0, 0);
    settle();
    return button->visibleRegion().isEmpty() ? nullptr : button;
  }
  QJsonObject storedPlan() const {
    for (const QJsonValue& v : backend.table(QStringLiteral("team_stage_plans"))) {
      const QJsonObject row = v.toObject();
      if (row.value("stage_id").toString() == kStage4 && row.value("team_id").toString() == kTeam) return row;
    }
    return {};
  }
};

TEST_F(StagePlanPublishFlowTest, TheManagerSavesAndPublishesAChangedDialAndTheRiderReadsIt) {
  signInAs("manager@demo.qorvane.test");
  for (const int width : {600, 1280}) {
    SCOPED_TRACE(width);
    StageDetailScreen* screen = open(width);
    PlanEditor* editor = screen->tactics()->planSection()->editor();
    ASSERT_TRUE(editor);
    auto* dial = shown<QWidget>(QStringLiteral("dial-breakaway-%1").arg(width == 600 ? 2 : 3));
    ASSERT_TRUE(dial);
    QTest::mouseClick(dial, Qt::LeftButton, {}, dial->rect().center());
    settle();
    ASSERT_TRUE(editor->dirty());
    if (width == 600) {  // the demo's staff changed the published plan since
      EXPECT_TRUE(textOf("plan-status-text").endsWith("your changes since are a draft — publish again to share them."));
    }

    QAbstractButton* save = reach(QStringLiteral("plan-save"));
    ASSERT_TRUE(save) << "Save draft is on the page";
    EXPECT_EQ(save->text(), QStringLiteral("Save draft"));
    ASSERT_TRUE(save->isEnabled());
    save->click();
    ASSERT_TRUE(waitFor([&] { return !editor->busy() && !editor->dirty(); }));
    settle();
    EXPECT_EQ(storedPlan().value("draft").toObject().value("dials").toObject().value("breakaway").toInt(),
              width == 600 ? 2 : 3);

    QAbstractButton* publish = reach(QStringLiteral("plan-publish"));
    ASSERT_TRUE(publish) << "the publish button is on the page";
    EXPECT_EQ(publish->text(), QStringLiteral("Publish again"));
    EXPECT_FALSE(publish->icon().isNull()) << "with its send icon";
    publish->click();
    ASSERT_TRUE(waitFor([&] { return !editor->busy() && editor->message(); }));
    settle();
    EXPECT_TRUE(editor->message()->startsWith(QStringLiteral("Published — "))) << editor->message()->toStdString();
    EXPECT_EQ(storedPlan().value("status").toString(), QStringLiteral("published"));
    EXPECT_FALSE(storedPlan().value("dirty").toBool());
    EXPECT_EQ(storedPlan().value("published").toObject().value("dials").toObject().value("breakaway").toInt(),
              width == 600 ? 2 : 3);
    delete screen;
    settle();
  }

  signInAs("rider@demo.qorvane.test");
  StageDetailScreen* screen = open(1280);
  ASSERT_FALSE(screen->tactics()->planSection()->editor()) << "a rider reads the plan";
  ASSERT_TRUE(shown("plan-read-view"));
  EXPECT_TRUE(textOf("plan-read-subtitle").startsWith("Published")) << textOf("plan-read-subtitle").toStdString();
  EXPECT_EQ(screen->tactics()->planSection()->view()->published->dials.at(PlanDial::breakaway), 3);
}

}  // namespace
}  // namespace qor
