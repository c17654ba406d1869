/*
 * Checks which release notes are chosen and how the check at start-up shows and records them. The
 * first tests call the pure functions on the built-in notes; the later ones run the check as a
 * coroutine against a window, a store and a clock from the fixture. The ids in the store link one
 * run to the next: what one check records, the next one leaves out. Coroutines advance while
 * events settle, so the tests settle before they look at the window or the store.
 */
#include "app/core/feature/feature_registry.h"
#include "app/core/shell/shell_services.h"
#include "app/core/update/release_notes.h"
#include "app/core/update/update_install.h"
#include "app/core/update/version.h"
#include "app/core/update/views/whats_new_controller.h"
#include "app/core/update/whats_new_store.h"
#include "app/core/update/views/whats_new_sheet.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_sheet.h"
#include "tests/app/core/update/update_fixture.h"

#include <QPushButton>

namespace qor {
namespace {

using namespace std::chrono_literals;

QStringList headings(const QList<ReleaseNote>& notes) {
  QStringList out;
  for (const ReleaseNote& n : notes) out << n.heading();
  return out;
}
// An id is the version alone, or the version, a slash and the update's label, as in "0.6.0/20 Oct
// update"; this keeps several notes of one release apart.
QStringList ids(const QList<ReleaseNote>& notes) {
  QStringList out;
  for (const ReleaseNote& n : notes) out << n.id();
  return out;
}

// The bound need not have a note itself: 0.6.1 gives all nine notes although the newest belongs to
// 0.6.0. A version with two parts, such as "0.7", gives an empty list. Within one release the
// later updates come before the release's first note.
TEST(ReleaseNotes, ListsTheNotesUpToAReleaseNewestFirst) {
  EXPECT_TRUE(notesUpTo("0.7").isEmpty());
  EXPECT_EQ(ids(notesUpTo("0.4.0")), (QStringList{"0.4.0", "0.3.0", "0.2.2", "0.2.1", "0.2.0"}));
  EXPECT_EQ(notesUpTo("0.6.1").size(), 9);
  EXPECT_EQ(headings(notesUpTo("0.6.1")).mid(0, 3),
            (QStringList{"v0.6.0 \u00B7 20 Oct update \u2014 Find things faster",
                         "v0.6.0 \u00B7 19 Oct update \u2014 Steadier and clearer",
                         "v0.6.0 \u2014 Photoreal kits and race-day TV"}));
  for (const ReleaseNote& n : releaseNotes()) EXPECT_FALSE(n.lines.isEmpty()) << n.id().toStdString();
}

// The nine built-in notes, the newest of 0.6.0; none promises what this
// desktop app does not do: it installs nothing by itself, has no Android build,
// and lists no notices, neither on a page of their own nor in the settings.
TEST(ReleaseNotes, NineNotesPromisingOnlyWhatTheAppDoes) {
  const QList<ReleaseNote> notes = notesUpTo(runningRelease());
  ASSERT_EQ(notes.size(), 9);
  EXPECT_EQ(notes.first().version, QStringLiteral("0.6.0"));
  EXPECT_EQ(releaseNotes().size(), 9);
  for (const ReleaseNote& n : releaseNotes()) {
    // The title is checked together with the lines, so a phrase cannot slip through in a heading.
    for (const QString& text : QStringList{n.title} + n.lines) {
      SCOPED_TRACE(text.toStdString());
      for (const char* promise : {"Android", "updates itself", "install themselves", "download quietly",
                                  "no more installers", "Restart button", "Notification Preferences lists",
                                  "notices page", "recent notices"})
        EXPECT_FALSE(text.contains(QLatin1String(promise), Qt::CaseInsensitive)) << promise;
    }
  }
}

// With neither value stored, the start counts as the first one and nothing is shown. Stored ids
// decide by themselves: six old ids leave three of the nine notes. With just a last shown version
// of 0.6.0, the plain 0.6.0 note counts as seen, but its two later updates are still shown.
TEST(ReleaseNotes, ShowsWhatTheStoreHasNotSeen) {
  const QSet<QString> old{"0.2.0", "0.2.1", "0.2.2", "0.3.0", "0.4.0", "0.4.1"};
  const struct {
    const char* name;
    std::optional<QString> lastShown;
    std::optional<QSet<QString>> seen;
    QStringList expected;
  } cases[] = {
      {"first start", std::nullopt, std::nullopt, {}},
      {"ids up to 0.4.1", std::nullopt, old, {"0.6.0/20 Oct update", "0.6.0/19 Oct update", "0.6.0"}},
      {"only the last shown 0.6.0", QString("0.6.0"), std::nullopt,
       {"0.6.0/20 Oct update", "0.6.0/19 Oct update"}},
      {"everything seen", QString("0.6.1"), QSet<QString>(), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList got = ids(releaseNotesToShow(c.lastShown, c.seen));
    // The empty set in this row is replaced by the ids of all nine notes, gathered here so that
    // the row keeps up when a note is added.
    if (std::string(c.name) == "everything seen") {
      QSet<QString> all;
      for (const auto& n : notesUpTo("0.6.1")) all.insert(n.id());
      got = ids(releaseNotesToShow(c.lastShown, all));
    }
    EXPECT_EQ(got, c.expected);
  }
}

class WhatsNewTest : public test::UpdateTest {};

TEST_F(WhatsNewTest, AFreshInstallShowsNothingAndRecordsEverything) {
  bool done = false;
  // The window and the flag are passed as parameters, not captured: parameters are kept in the
  // coroutine's frame, while captures die with the temporary lambda at the end of this statement.
  // The flag is a reference, so it has to outlive the coroutine.
  startDetached([](QWidget* w, bool& d) -> QCoro::Task<> {
    co_await runWhatsNewCheck(w);
    d = true;
  }(&window, done));
  settle();
  EXPECT_TRUE(done);
  EXPECT_FALSE(QorModal::topmost(&window));
  // The running release is stored, not the version of the newest note, which is 0.6.0.
  EXPECT_EQ(store.getString("whats_new_last_shown_version"), QStringLiteral("0.6.1"));
  EXPECT_EQ(store.getStringList("whats_new_seen_ids")->size(), 9);
  const QStringList seen = store.getStringList("whats_new_seen_ids").value();
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(WhatsNewTest, AfterAnUpdateTheNewNotesShowOnceThroughTheShellHook) {
  // Six of the nine ids are stored as seen, so the three notes of 0.6.0 are left to show.
  store.setStringList("whats_new_seen_ids", {"0.2.0", "0.2.1", "0.2.2", "0.3.0", "0.4.0", "0.4.1"});
  installUpdate(FeatureRegistry::instance());
  bool done = false;
  startDetached([](QWidget* w, bool& d) -> QCoro::Task<> {
    co_await ShellHooks::instance().whatsNewCheck(w);
    d = true;
  }(&window, done));
  settle();
  ASSERT_TRUE(QorModal::topmost(&window));
  EXPECT_TRUE(test::findShown<QLabel>(&window, "release-note-0.6.0/20 Oct update"));
  auto* sparkle = test::findShown<QorIconGlyph>(&window, "whats-new-icon");
  ASSERT_TRUE(sparkle) << "the kit's sparkle icon, not an emoji";
  EXPECT_EQ(sparkle->icon(), char16_t(0xe65f));
  EXPECT_TRUE(test::findShown<QLabel>(&window, "release-note-0.6.0"));
  EXPECT_FALSE(test::findShown<QLabel>(&window, "release-note-0.4.1"));
  // Recorded before the sheet closes: quitting over it never shows the notes twice.
  EXPECT_EQ(store.getStringList("whats_new_seen_ids")->size(), 9);
  test::findShown<QPushButton>(&window, "whats-new-got-it")->click();
  settle();
  clock.advance(1s);
  settle();
  EXPECT_TRUE(done);
  EXPECT_FALSE(QorModal::topmost(&window));

  // Reset first, or the true left by the first check would hide a second one that never finishes.
  done = false;
  startDetached([](QWidget* w, bool& d) -> QCoro::Task<> {
    co_await runWhatsNewCheck(w);
    d = true;
  }(&window, done));
  settle();
  EXPECT_TRUE(done);
  EXPECT_FALSE(QorModal::topmost(&window)) << "a second start of the same release";
  // The hooks belong to a single shared instance, so they are emptied here to keep them from
  // reaching later tests.
  ShellHooks::instance().updateCheck = {};
  ShellHooks::instance().whatsNewCheck = {};
}

}  // namespace
}  // namespace qor
