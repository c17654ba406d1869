// The league fields as their owners use them: every tap hands the owner a
// new value, the owner gives it back, and the chips, lines and division
// field follow.
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/zrl/views/zrl_league_fields.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

class ZrlLeagueFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callback goes through fields, which is still null while the constructor runs, so it can
    // work only once the pointer is stored.
    fields = std::make_unique<ZrlLeagueFields>(
        value, [this](ZrlLeagueValue next) {
          ++changes;
          value = next;
          fields->setValue(value);
        },
        QStringLiteral("zrl"));
    fields->resize(480, 900);
    fields->show();
    QCoreApplication::processEvents();
  }
  template <class W = QWidget>
  W* find(const char* key) const {
    return fields->findChild<W*>(QString::fromLatin1(key));
  }
  void tap(const char* key) {
    auto* chip = find<QorChoiceChip>(key);
    // A missing chip ends tap() alone; the calling test carries on with its next line.
    ASSERT_TRUE(chip) << key;
    chip->click();
    QCoreApplication::processEvents();
  }
  bool shows(const char* key) const {
    // isVisible() also needs every ancestor shown, so this depends on the show() in SetUp.
    QWidget* w = find(key);
    return w && w->isVisible();
  }

  // Declared before fields so that it outlives the widget whose callback writes to it.
  ZrlLeagueValue value;
  int changes = 0;
  std::unique_ptr<ZrlLeagueFields> fields;
};

TEST_F(ZrlLeagueFieldsTest, ChipsSetAndClearAndTheLinesFollow) {
  EXPECT_FALSE(shows("zrl-league-line"));
  EXPECT_FALSE(shows("zrl-cat-hint"));
  tap("zrl-league-open");
  tap("zrl-region-red");
  tap("zrl-cat-B");
  EXPECT_EQ(value, (ZrlLeagueValue{ZrlLeague::open, ZrlRegion::red, QStringLiteral("B"), std::nullopt}));
  EXPECT_TRUE(find<QorChoiceChip>("zrl-region-red")->isSelected());
  EXPECT_TRUE(shows("zrl-league-line"));
  EXPECT_TRUE(shows("zrl-cat-hint"));
  tap("zrl-region-red");
  EXPECT_FALSE(value.region) << "tapping the chosen chip clears it";
  EXPECT_FALSE(find<QorChoiceChip>("zrl-region-red")->isSelected());
  // Four taps, four calls: clearing a chip reports a change just as choosing one does.
  EXPECT_EQ(changes, 4);
}

TEST_F(ZrlLeagueFieldsTest, ACategoryFromAnOlderEntryShowsAsAFifthChipUntilAnotherIsChosen) {
  value.category = QStringLiteral("E");
  fields->setValue(value);
  auto* odd = find<QorChoiceChip>("zrl-cat-E");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->text(), QStringLiteral("E (not a ZRL category)"));
  EXPECT_TRUE(odd->isSelected());
  tap("zrl-cat-A");
  // processEvents() in tap() does not carry out deleteLater() requests here, so the dropped chip
  // could still be found without this.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(find<QorChoiceChip>("zrl-cat-E"));
  EXPECT_EQ(value.category, QStringLiteral("A"));
  EXPECT_TRUE(find<QorChoiceChip>("zrl-cat-A")->isSelected());
}

TEST_F(ZrlLeagueFieldsTest, TheDivisionNumberField) {
  auto* field = find<QLineEdit>("zrl-division-no");
  ASSERT_TRUE(field);
  // The owner is called after each key, with 1 and then 12, and the value it gives back must not
  // disturb the typing.
  QTest::keyClicks(field, QStringLiteral("12"));
  EXPECT_EQ(value.divisionNo, 12);
  EXPECT_EQ(field->text(), QStringLiteral("12"));
  field->clear();
  QTest::keyClicks(field, QStringLiteral("0"));
  EXPECT_FALSE(value.divisionNo);
  EXPECT_EQ(field->text(), QString()) << "a typed 0 sets no number and is emptied";
  field->insert(QStringLiteral("07"));  // pasted
  EXPECT_EQ(value.divisionNo, 7);
  EXPECT_EQ(field->text(), QStringLiteral("07")) << "the text under the cursor stays";
  EXPECT_EQ(zrlDivisionNoFromText(QStringLiteral(" 07 ")), 7);
  // A number that differs from the 7 in the field replaces the text, unlike the 7 that left "07"
  // standing.
  value.divisionNo = 3;
  fields->setValue(value);
  EXPECT_EQ(field->text(), QStringLiteral("3"));
  // True means the text must be rewritten from the number: "x" does not read as 3, while an empty
  // text already stands for no number.
  EXPECT_TRUE(zrlDivisionTextFollows(QStringLiteral("x"), 3));
  EXPECT_FALSE(zrlDivisionTextFollows(QStringLiteral(""), std::nullopt));
}

}  // namespace
}  // namespace qor::test
