// The thread's composer on its own: where an inserted emoji lands.
#include "app/features/mail_dm/views/dm_composer.h"
#include "app/core/messaging/views/mention_text_field.h"

#include <QTextCursor>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

TEST(DmComposerTest, AnEmojiGoesAtTheCaretInPlaceOfTheSelection) {
  const QString bike = QStringLiteral("🚴");  // two UTF-16 units
  ASSERT_EQ(bike.size(), 2);
  struct Case {
    const char* name;
    QString text;
    int start;
    int end;
    QString inserted;
    QString expected;
    int caret;
  };
  for (const Case& c : {
           Case{"no selection appends", "Hi", -1, -1, "👍", "Hi👍", 4},
           Case{"a selected word is replaced", "see you there", 4, 7, "🎉", "see 🎉 there", 6},
           Case{"a selection made backwards", "see you there", 7, 4, "🎉", "see 🎉 there", 6},
           Case{"two units in the middle", "ab", 1, 1, bike, "a🚴b", 3},
           Case{"after an emoji already there", "🚴", 2, 2, bike, "🚴🚴", 4},
       }) {
    SCOPED_TRACE(c.name);
    const DmInsertion pure = dmInsertAt(c.text, c.start, c.end, c.inserted);
    EXPECT_EQ(pure.text, c.expected);
    EXPECT_EQ(pure.caret, c.caret);

    // The field itself: the caret stands right after what was put in, nothing selected.
    DmComposer composer;
    composer.setText(c.text);  // the caret at the end, as after typing
    QTextCursor cursor = composer.field()->textCursor();
    if (c.start >= 0) {
      cursor.setPosition(c.start);
      cursor.setPosition(c.end, QTextCursor::KeepAnchor);
      composer.field()->setTextCursor(cursor);
    }
    composer.insertEmoji(c.inserted);
    EXPECT_EQ(composer.text(), c.expected);
    EXPECT_EQ(composer.field()->textCursor().position(), c.caret);
    EXPECT_FALSE(composer.field()->textCursor().hasSelection());
  }
}

}  // namespace
}  // namespace qor::test
