// The team Discord prompt for a rider who joined a team: shown at most once
// per rider and team, never to a linked rider, never while Discord is not
// available, and marked only when it really opens.
#include "app/core/discord/stage_discord_card.h"
#include "app/core/discord/team_discord_prompt.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/moments/prompt_queue.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/features/discord/controllers/team_discord_prompt_flow.h"
#include "app/features/discord/controllers/team_discord_prompt_store.h"
#include "app/features/discord/views/discord_panels_install.h"
#include "app/features/discord/views/team_discord_prompt_body.h"
#include "tests/app/features/discord/fake_discord_service.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor::test {
namespace {

// Runs the team Discord prompt end to end on virtual time, with a fake Discord service, a prompt
// queue of its own and a record kept in preferences. SetUp puts the queue and the service in place
// of the shared instances and opens a window with one page. A test starts prompt(), waits for the
// body by its object name, dismisses it and then collects the task's result, which is true once
// the prompt has opened and false when it was refused or gave up. asked() reads the same store the
// prompt writes, so result and record can be checked apart.
class TeamDiscordPromptTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // Both shared instances now point at members of this fixture, so TearDown has to clear them
    // before the members are destroyed.
    PromptQueue::setInstanceForTesting(&queue);
    SupabaseDiscordService::setInstanceForTesting(&service);
    // Unlinked and available is the state in which the prompt may open. Tests change it only to
    // examine a refusal.
    service.status = DiscordLinkStatus{.linked = false, .available = true};
    openWindow(QSize(900, 700));
    page = place(new QWidget);
  }
  void TearDown() override {
    closeWindow();
    // Work still pending after the window closes gets a second of virtual time while the queue and
    // the service are still installed.
    clock.advance(std::chrono::seconds(1));
    settle();
    PromptQueue::setInstanceForTesting(nullptr);
    SupabaseDiscordService::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }
  // The page travels as a QPointer, which turns null if the page is deleted while the prompt
  // waits. The store is passed by address, so the task must end within the test.
  QCoro::Task<bool> prompt(const char* team = "t1") {
    return runTeamDiscordPrompt(QPointer<QWidget>(page), TeamDiscordPromptArgs{.riderId = QStringLiteral("r1"),
                                                                                .teamId = QString::fromLatin1(team),
                                                                                .teamName = QStringLiteral("Rouleurs"),
                                                                                .store = &store});
  }
  bool asked(const char* team = "t1") { return store.wasAsked(QStringLiteral("r1"), QString::fromLatin1(team)); }

  PromptQueue queue;
  FakeDiscordService service;
  SharedPrefsTeamDiscordPromptStore store;
  QWidget* page = nullptr;
};

TEST_F(TeamDiscordPromptTest, ALinkedRiderIsNeverPromptedAndDiscordAwayMarksNothing) {
  struct Case {
    const char* name;
    DiscordLinkStatus status;
    std::exception_ptr failure;
    // Whether a record is left although nothing opened. A linked rider gets one; an unavailable
    // service or a failed read leaves the rider open to a later prompt.
    bool marked;
  };
  const QList<Case> cases = {
      {"linked", {.linked = true, .available = true}, nullptr, true},
      {"Discord not available", {.linked = false, .available = false}, nullptr, false},
      {"status read failed", {.linked = false, .available = true}, FakeDiscordService::offline(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The linked case leaves its record behind. Without this removal the next cases would find the
    // rider already asked and asked() would be true.
    prefs.remove(SharedPrefsTeamDiscordPromptStore::keyFor(QStringLiteral("r1"), QStringLiteral("t1")));
    service.status = c.status;
    service.statusFailure = c.failure;
    EXPECT_FALSE(run(prompt()));
    EXPECT_EQ(asked(), c.marked);
    EXPECT_FALSE(topLayer());
  }
}

TEST_F(TeamDiscordPromptTest, TheRiderIsAskedOncePerTeamAndASecondCallWhileOneRunsGivesFalse) {
  // The task is kept instead of run to its end, because it ends only after the click further down.
  QCoro::Task<bool> first = prompt();
  settle();
  ASSERT_TRUE(waitFor([&] { return shown("team-discord-prompt") != nullptr; }));
  // The key is spelled out because it is stored data: with another spelling, riders already
  // recorded would be asked again.
  EXPECT_EQ(SharedPrefsTeamDiscordPromptStore::keyFor(QStringLiteral("r1"), QStringLiteral("t1")),
            "discord.team_prompt.r1.t1");
  // The record is there while the prompt is still open, so it does not depend on how the rider
  // answers.
  EXPECT_TRUE(prefs.getBool(QStringLiteral("discord.team_prompt.r1.t1")).value_or(false));
  EXPECT_FALSE(run(prompt())) << "the same rider and team while the first runs";
  EXPECT_EQ(textOf("team-discord-prompt-why"),
            "Rouleurs's channels, team voice and race-day threads are on the Qorvane Dizuro Discord. Link once and you "
            "are in them straight away, with your team news and direct messages there too.");
  click("team-discord-prompt-later");
  clock.advance(std::chrono::seconds(1));
  settle();
  // Choosing "later" still gives true: the result tells that the prompt opened, not that the rider
  // linked.
  EXPECT_TRUE(run(std::move(first)));
  EXPECT_FALSE(topLayer());

  // The embedded link card reads the status of its own; the prompt's record must not.
  const qsizetype reads = service.calls.filter(QStringLiteral("status")).size();
  EXPECT_FALSE(run(prompt())) << "asked already for this team";
  EXPECT_EQ(service.calls.filter(QStringLiteral("status")).size(), reads) << "the record answers without a read";
  // The record belongs to rider and team together, so t2 is asked although t1 is already marked.
  QCoro::Task<bool> other = prompt("t2");
  ASSERT_TRUE(waitFor([&] { return shown("team-discord-prompt") != nullptr; }));
  // Closing the layer without a button ends the task in the same way, again with true.
  topLayer()->close();
  clock.advance(std::chrono::seconds(1));
  EXPECT_TRUE(run(std::move(other)));
}

TEST_F(TeamDiscordPromptTest, APromptThatNeverOpensIsNotMarked) {
  // Another prompt holds the screen; the page goes before the Discord prompt's turn.
  std::optional<PromptQueue::Release> other = run(queue.acquire(QStringLiteral("whats-new")));
  ASSERT_TRUE(other);
  QCoro::Task<bool> waiting = prompt();
  settle();
  // The waiting task holds only the QPointer, so when its turn comes it finds no page and must
  // give up without a record.
  delete page;
  page = nullptr;
  (*other)();
  settle();
  EXPECT_FALSE(run(std::move(waiting)));
  EXPECT_FALSE(asked()) << "it can come again on the next visit";

  // A user who signs out before the turn: nothing shows for the next one.
  page = place(new QWidget);
  // The queue has to be free again here, so the abandoned prompt must not keep a turn.
  other = run(queue.acquire(QStringLiteral("whats-new")));
  QCoro::Task<bool> stale = prompt();
  settle();
  // This time the page stays alive and no record exists, so it is the reset of the user's prompts
  // that stops the waiting one.
  endTeamDiscordPromptsOfUser();
  (*other)();
  settle();
  EXPECT_FALSE(run(std::move(stale)));
  EXPECT_FALSE(asked());
  EXPECT_FALSE(topLayer());
}

TEST_F(TeamDiscordPromptTest, TheBodyNamesTheTeamAndTurnsToDoneOnceLinked) {
  // The name is trimmed first: " Rouleurs " gives "Rouleurs's", while three spaces become empty
  // and fall back to "Your team's" just as a missing name does.
  for (const auto& [name, start] : QList<std::pair<std::optional<QString>, QString>>{
           {std::nullopt, "Your team's"}, {QStringLiteral("   "), "Your team's"}, {QStringLiteral(" Rouleurs "), "Rouleurs's"}})
    EXPECT_TRUE(TeamDiscordPromptBody::whyText(name).startsWith(start)) << start.toStdString();

  QCoro::Task<bool> shownTask = prompt();
  ASSERT_TRUE(waitFor([&] { return shown("team-discord-prompt") != nullptr; }));
  auto* body = shown<TeamDiscordPromptBody>("team-discord-prompt");
  EXPECT_TRUE(shown("team-discord-prompt-later"));
  // The linked state is set on the body directly, so the fake service's status stays unlinked
  // throughout.
  body->markConnected();
  settle();
  EXPECT_EQ(textOf("team-discord-prompt-connected"),
            "Connected: your team channels are yours on the Qorvane Dizuro Discord.");
  EXPECT_FALSE(shown("team-discord-prompt-later"));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  for (const int width : {600, 900, 1400}) {
    window->resize(width, 700);
    settle();
    grabAsShown(QStringLiteral("team_discord_prompt_%1").arg(width));
  }
  click("team-discord-prompt-done");
  clock.advance(std::chrono::seconds(1));
  settle();
  EXPECT_TRUE(run(std::move(shownTask)));
}

TEST_F(TeamDiscordPromptTest, TheCoreSeamRunsTheInstalledPrompt) {
  FeatureRegistry registry;
  installDiscordPanelsArea(registry);
  ASSERT_TRUE(teamDiscordPrompt()) << "the Discord area installs its prompt";
  EXPECT_TRUE(registry.userResetOwners().contains("discord prompts"));
  // The seam takes no service or store from the test, so Discord is switched live here and the
  // record is read straight from preferences.
  run(setDiscordLive(true));
  QCoro::Task<bool> viaSeam = maybeShowTeamDiscordPrompt(page, QStringLiteral("r7"), QStringLiteral("t7"));
  ASSERT_TRUE(waitFor([&] { return shown("team-discord-prompt") != nullptr; }));
  EXPECT_TRUE(prefs.getBool(QStringLiteral("discord.team_prompt.r7.t7")).value_or(false));
  topLayer()->close();
  clock.advance(std::chrono::seconds(1));
  EXPECT_TRUE(run(std::move(viaSeam)));
  // The availability and the two installed hooks are shared by the whole process and would
  // otherwise carry over into later tests.
  DiscordAvailability::instance().resetForTesting();
  teamDiscordPrompt() = {};
  stageDiscordCard() = {};
}

}  // namespace
}  // namespace qor::test
