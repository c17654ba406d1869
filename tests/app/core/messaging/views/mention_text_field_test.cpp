/*
 * Types into a MentionTextField and checks when its suggestion list opens, what it shows, and how
 * picking, Enter, a space or a loss of focus ends it. Each change of the word after an "@" calls
 * the search installed by the fixture, which records the query and suspends until the test
 * completes the matching answer. Events have to be pumped after an answer so that the waiting
 * coroutine resumes and the list is updated. The last tests switch palettes and compare the
 * painted or resolved colours.
 */
#include "app/core/messaging/views/mention_text_field.h"
#include "app/core/messaging/views/mention_suggestion_list.h"

#include "lib/base/async.h"
#include "tests/support/harness/test_helpers.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace qor {
namespace {

// The field at the bottom of a page, with a search the test answers by hand.
class MentionTextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page.resize(480, 400);
    auto* column = new QVBoxLayout(&page);
    // The stretch pushes the field down, which leaves room above it for the list.
    column->addStretch(1);
    field = new MentionTextField(&page);
    column->addWidget(field);
    other = new QWidget(&page);
    // Without a focus policy it could not take part in focus by click or tab; it exists to take
    // the focus away from the field.
    other->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(other);
    field->setTeamId(QStringLiteral("t1"));
    // The lambda only forwards to a static coroutine. Parameters are copied into the coroutine's
    // frame, whereas captures would belong to a lambda that may be gone when it resumes.
    field->setSearch([this](QString q, std::optional<QString> team) { return search(this, q, team); });
    page.show();
    field->setFocus();
    test::pumpEvents();
  }

  // Searches left unanswered would keep their coroutines suspended for ever.
  void TearDown() override {
    for (Asked& a : asked)
      if (!a.answer.isCompleted()) a.answer.complete({});
    test::pumpEvents();
  }

  struct Asked {
    QString query;
    std::optional<QString> team;
    Completer<QList<MentionTarget>> answer;
  };
  static QCoro::Task<QList<MentionTarget>> search(MentionTextFieldTest* self, QString query,
                                                  std::optional<QString> team) {
    Completer<QList<MentionTarget>> answer;
    // Recorded before suspending, so the test can find the query at once. The copies of the
    // Completer share one state: completing the one in the list wakes the await below.
    self->asked.append({query, team, answer});
    co_return co_await answer;
  }
  void answerLast(QList<MentionTarget> targets) {
    // Needs at least one recorded search, as last() may not be called on an empty list.
    asked.last().answer.complete(std::move(targets));
    test::pumpEvents();
  }
  MentionSuggestionList* list() { return test::find<MentionSuggestionList>(&page, "mention-suggestions"); }
  // The lookup can give null while there is no list, so that counts as not shown.
  bool listShown() { return list() && list()->isVisible(); }

  // The order is team, captains, management, riders, everyone, so group(1) is captains and
  // group(3) riders.
  static MentionTarget group(int i) { return MentionTarget::groups()[i]; }

  QWidget page;
  MentionTextField* field = nullptr;
  QWidget* other = nullptr;
  QList<Asked> asked;
};

TEST_F(MentionTextFieldTest, AnAtAfterALetterOpensNothing) {
  QTest::keyClicks(field, "mail me at anna@example");
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_FALSE(listShown());
}

TEST_F(MentionTextFieldTest, AnAtAfterASpaceShowsTheAnswerAboveTheField) {
  QTest::keyClicks(field, "Hi @");
  // The "@" alone already searches, with an empty query; the letters before it caused no search.
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].query, "");
  EXPECT_EQ(asked[0].team, "t1");
  answerLast(MentionTarget::groups());
  ASSERT_TRUE(listShown());
  EXPECT_EQ(list()->width(), 280);
  EXPECT_EQ(list()->targets().size(), 5);
  const QPoint fieldTop = field->mapTo(&page, QPoint(0, 0));
  // QRect::bottom() is the last row inside the list, so one is added to get its edge, which lies 8
  // pixels above the field.
  EXPECT_EQ(list()->geometry().bottom() + 1, fieldTop.y() - 8);
  EXPECT_EQ(list()->x(), fieldTop.x());
  test::grabToPng(&page, "mention_field_list");
}

TEST_F(MentionTextFieldTest, OnlyTheAnswerForTheCurrentQueryIsShown) {
  QTest::keyClicks(field, "@c");
  QTest::keyClicks(field, "a");
  ASSERT_EQ(asked.size(), 3);  // "", "c", "ca"
  // Answered newest first. The two older answers arrive later with more targets, and would replace
  // the right one if the field did not compare them with its current query.
  asked[2].answer.complete({group(1)});
  asked[1].answer.complete({group(0), group(1)});
  asked[0].answer.complete(MentionTarget::groups());
  test::pumpEvents();
  ASSERT_TRUE(listShown());
  ASSERT_EQ(list()->targets().size(), 1);
  EXPECT_EQ(list()->targets()[0].id, "captains");
}

TEST_F(MentionTextFieldTest, AnEmptyAnswerOrASpaceClosesTheList) {
  QTest::keyClicks(field, "@x");
  answerLast({});
  EXPECT_FALSE(listShown());
  // The space ends the word "@x", so this "@" starts a new one and searches again.
  QTest::keyClicks(field, " @");
  answerLast({group(0)});
  EXPECT_TRUE(listShown());
  // Typing "anna" leaves several searches unanswered, which TearDown completes. The space then
  // ends the word, so there is no query any more.
  QTest::keyClicks(field, "anna lena");
  EXPECT_FALSE(listShown());
  EXPECT_FALSE(field->query());
}

TEST_F(MentionTextFieldTest, PickingReplacesTheAtWordWithTheHandleAndASpace) {
  field->setPlainText("Hi @cap, see you");
  QTextCursor cursor = field->textCursor();
  cursor.setPosition(7);  // right after "@cap"
  field->setTextCursor(cursor);
  test::pumpEvents();
  ASSERT_FALSE(asked.isEmpty());
  EXPECT_EQ(asked.last().query, "cap");
  answerLast({group(1)});
  ASSERT_TRUE(listShown());
  // The middle of the first row: 4 pixels of padding at the top and half a row.
  const QPoint firstRow(20, 4 + MentionSuggestionList::kRowHeight / 2);
  QTest::mouseClick(list(), Qt::LeftButton, Qt::NoModifier, firstRow);
  test::pumpEvents();
  EXPECT_EQ(field->toPlainText(), "Hi @captains , see you");
  // "Hi " is 3 characters, "@captains" 9 and the added space 1, which puts the cursor at 13, in
  // front of the old comma.
  EXPECT_EQ(field->textCursor().position(), 13);
  EXPECT_FALSE(listShown());
  EXPECT_TRUE(field->hasFocus());
}

TEST_F(MentionTextFieldTest, EnterPicksWhileTheListIsOpenAndSendsOtherwise) {
  QSignalSpy sent(field, &MentionTextField::submitted);
  QTest::keyClicks(field, "@ri");
  answerLast({group(3)});
  // The open list takes this Return for itself. It closes with the pick, so the next Return
  // reaches the field and submits.
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->toPlainText(), "@riders ");
  EXPECT_EQ(sent.count(), 0);
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(sent.count(), 1);
  QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
  // The text is still there after submitting: the field only emits the signal and leaves clearing
  // to its host.
  EXPECT_EQ(field->toPlainText(), "@riders \n");
}

TEST_F(MentionTextFieldTest, LosingFocusClosesTheList) {
  QTest::keyClicks(field, "@");
  answerLast({group(0)});
  ASSERT_TRUE(listShown());
  other->setFocus();
  test::pumpEvents();
  EXPECT_FALSE(listShown());
  // The targets are dropped as well, not merely hidden.
  EXPECT_TRUE(field->suggestions().isEmpty());
}

}  // namespace
}  // namespace qor

#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme.h"

#include <QApplication>

namespace qor {
namespace {

TEST_F(MentionTextFieldTest, TheListPaintsOnTheSurfaceOfEitherPalette) {
  QTest::keyClicks(field, "@");
  answerLast(MentionTarget::groups());
  ASSERT_TRUE(listShown());
  for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
    // The list stays open across the switch, so it has to look up its colours when painting rather
    // than keep those it was made with.
    QorColors::activate(*palette);
    const QImage shot = list()->grab().toImage();
    // Right edge of the last row: no text there, only the surface.
    const QPoint probe(list()->width() - 8, list()->height() - 20);
    EXPECT_EQ(shot.pixelColor(probe).rgb(), QorColors::surface().rgb());
    test::grabToPng(&page, palette == &QorPalette::light() ? "mention_field_light" : "mention_field_dark");
  }
}

TEST_F(MentionTextFieldTest, TypedTextFollowsTheApplicationPalette) {
  // No palette of its own: the text roles come from the application palette,
  // which the palette scope replaces on every switch (a running application
  // then re-resolves every widget; tests have no running loop, so a new
  // field shows what the shown one resolves to).
  EXPECT_FALSE(field->testAttribute(Qt::WA_SetPalette));
  EXPECT_FALSE(field->viewport()->autoFillBackground()) << "it sits on its host's background";
  // The application palette is shared by the whole test program, so it is put back at the end.
  const QPalette before = QApplication::palette();
  for (const QorPalette* p : {&QorPalette::dark(), &QorPalette::light()}) {
    QApplication::setPalette(QorTheme::forPalette(*p, qorArcticAccent()).palette);
    QWidget host;
    // Declared after its host and so destroyed first; in the other order the host would try to
    // delete an object on the stack.
    MentionTextField fresh(&host);
    EXPECT_EQ(fresh.palette().color(QPalette::Text), p->textPrimary());
    EXPECT_EQ(fresh.palette().color(QPalette::PlaceholderText), p->textMuted());
  }
  QApplication::setPalette(before);
}

}  // namespace
}  // namespace qor
