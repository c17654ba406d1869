// The invite code field: what typing and pasting leave in it, when the code
// is kept on the device, and that a kept code never overwrites typed text.
#include "app/core/invites/pending_invite_store.h"
#include "app/core/invites/views/join_with_code_field.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace qor {
namespace {

class JoinWithCodeFieldTest : public test::FakeBackendServiceTest {
 protected:
  // Found by object name, so the widget has to keep this name: findChild returns null for an
  // unknown one.
  QLabel* errorOf(JoinWithCodeField& field) { return field.findChild<QLabel*>(QStringLiteral("join-code-error")); }
  // Reads the stored preference directly; nullopt means no code was kept.
  std::optional<QString> kept() { return prefs.getString(SharedPrefsPendingInviteStore::prefsKey()); }
};

TEST_F(JoinWithCodeFieldTest, TypingAndPastingKeepEightLettersAndDigits) {
  struct Case {
    const char* typed;
    const char* shown;
    bool error;
    std::optional<QString> kept;
  };
  // In the first row the dash is dropped, letters are raised and input stops at eight characters.
  // A full code with U shows the error and is not kept, while a short one does neither.
  const Case cases[] = {
      {"abc-defgh1234", "ABCDEFGH", false, QStringLiteral("ABCDEFGH")},
      {"lobo-crib", "LOBOCRIB", false, QStringLiteral("10B0CR1B")},  // mapped when used, not when typed
      {"abcdefgu", "ABCDEFGU", true, std::nullopt},
      {"abc", "ABC", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A code kept by the previous row would otherwise fill the new, empty field.
    prefs.remove(SharedPrefsPendingInviteStore::prefsKey());
    JoinWithCodeField field([](QString) {});
    test::pumpEvents();
    QTest::keyClicks(field.input(), QString::fromLatin1(c.typed));
    EXPECT_EQ(field.input()->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(field.input()->cursorPosition(), field.input()->text().size());
    // isHidden reads the label's own flag, which works although the field is never shown on
    // screen.
    EXPECT_EQ(!errorOf(field)->isHidden(), c.error);
    EXPECT_EQ(kept(), c.kept);
  }
  // A paste is filtered, not refused.
  JoinWithCodeField field([](QString) {});
  // The pasted text has 13 characters, so a limit of eight applied before filtering would lose
  // part of the code.
  field.input()->insert(QStringLiteral("  tnc4-x7rm  "));
  EXPECT_EQ(field.input()->text(), "TNC4X7RM");
}

TEST_F(JoinWithCodeFieldTest, TheKeptCodeFillsOnlyAnEmptyFieldAndOpeningNeedsACode) {
  prefs.setString(SharedPrefsPendingInviteStore::prefsKey(), QStringLiteral("TNC4X7RM"));
  JoinWithCodeField filled([](QString) {});
  test::pumpEvents();
  EXPECT_EQ(filled.input()->text(), "TNC4X7RM");

  QStringList opened;
  auto* typed = new JoinWithCodeField([&](QString code) { opened << code; });
  // Set before events are pumped, so the kept code finds the field already filled.
  typed->input()->setText(QStringLiteral("ABC"));
  test::pumpEvents();
  EXPECT_EQ(typed->input()->text(), "ABC") << "typed text is never overwritten";
  QTest::keyClick(typed->input(), Qt::Key_Return);
  EXPECT_FALSE(errorOf(*typed)->isHidden());
  EXPECT_TRUE(opened.isEmpty());
  typed->input()->setText(QStringLiteral("HBF2R7KQ"));
  QTest::keyClick(typed->input(), Qt::Key_Return);
  EXPECT_EQ(opened, QStringList{"HBF2R7KQ"});
  // The complete code has replaced the one stored at the start.
  EXPECT_EQ(kept(), "HBF2R7KQ");
  delete typed;
}

}  // namespace
}  // namespace qor
