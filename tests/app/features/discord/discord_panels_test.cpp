// The Discord presence views against a swapped-in Discord service: the team
// panel of the roster tab, the stage card and the direct-message strip.
#include "app/core/discord/discord_availability.h"
#include "app/core/discord/radio_line.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/discord/views/discord_conversation_strip.h"
#include "app/features/discord/views/stage_discord_card_view.h"
#include "app/features/discord/views/team_discord_panel.h"
#include "app/features/discord/views/team_discord_panel_pin_row.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/tap_target.h"
#include "tests/app/features/discord/fake_discord_service.h"
#include "tests/app/features/view_window_fixture.h"

#include <QPushButton>

namespace qor::test {
namespace {

QUrl channel(const char* tail) {
  return QUrl(QStringLiteral("https://discord.com/channels/1/") + QString::fromLatin1(tail));
}

// A panel with its fields filled, so that a test can take one thing away and see what goes with
// it. The viewer stands between the two others in onRadio on purpose: the expected line has to
// move "Me" to the end as "you". The counts 3 and 9 give "3 of 9 linked".
TeamDiscordPanelData fullPanel() {
  TeamDiscordPanelData d;
  d.linked = true;
  d.generalUrl = channel("10");
  d.staffUrl = channel("11");
  d.voiceUrl = channel("12");
  d.oneToOneUrl = channel("13");
  d.onRadio = {RadioMember{QStringLiteral("Ana <b>Ruiz</b>"), true, false}, RadioMember{QStringLiteral("Me"), false, true},
               RadioMember{QStringLiteral("Ben"), false, false}};
  d.linkedCount = 3;
  d.rosterCount = 9;
  // The two pins differ in what is optional. The first has an author and a link, so it reads
  // "Coach: ..." and can be pressed; the second has neither, so its text stands alone.
  d.pins = {TeamPin{QStringLiteral("Race plan for Sunday <i>is up</i>"), QStringLiteral("Coach"), channel("10/99")},
            TeamPin{QStringLiteral("Kit order closes Friday"), std::nullopt, std::nullopt}};
  return d;
}

// Runs the views in a test window against a fake service, with Discord live and a link opener that
// opens nothing but notes what it was asked for. The views find the service through its global
// instance, so the fixture has to install the fake before a view is built and remove it after the
// last one is gone.
class DiscordPanelsTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    SupabaseDiscordService::setInstanceForTesting(&service);
    run(setDiscordLive(true));
    // The address is noted before the answer is given, so a refused opening is also in opened.
    // With opens set to false the views take the path of a browser that could not be started.
    opener = [this](const QUrl& url) {
      opened << url;
      return opens;
    };
  }
  void TearDown() override {
    // The window closes and pending work settles while the fake is still installed, so late reads
    // of the views still meet a living service. The global state is reset after that.
    closeWindow();
    settle();
    DiscordAvailability::instance().resetForTesting();
    // The fake is a member of the fixture and dies with it; the global pointer must not outlive
    // it.
    SupabaseDiscordService::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }
  // Gives an invalid colour when no such text is shown, so a comparison with a palette colour
  // fails as an expectation and does not crash on null.
  QColor colorOf(const QString& key) const {
    auto* text = shown<QorStateText>(key);
    return text ? text->color() : QColor();
  }

  FakeDiscordService service;
  DiscordLinkOpener opener;
  // Addresses in the order they were asked for. The list grows through a whole test, so an
  // expectation on it covers the earlier clicks too.
  QList<QUrl> opened;
  bool opens = true;
};

// Tests the wording alone, without a window. An empty list gives no line at all rather than an
// empty one. The others keep their order, the viewer goes last as "you" whatever the name says,
// and "(muted)" follows a muted member: A, Me, B becomes "A (muted), B, you".
TEST_F(DiscordPanelsTest, TheRadioLineNamesTheOthersFirstThenYou) {
  struct Case {
    QList<RadioMember> members;
    std::optional<QString> line;
  };
  const QList<Case> cases = {
      {{}, std::nullopt},
      {{{QStringLiteral("A"), true, false}, {QStringLiteral("Me"), false, true}, {QStringLiteral("B"), false, false}},
       QStringLiteral("On radio now: A (muted), B, you")},
      {{{QStringLiteral("Me"), true, true}}, QStringLiteral("On radio now: you (muted)")},
      {{{QStringLiteral("C"), false, false}}, QStringLiteral("On radio now: C")},
  };
  for (const Case& c : cases) EXPECT_EQ(onRadioLine(c.members), c.line);
}

// Follows one full panel from its read to its links: first the texts and channel buttons, then the
// clicks, and last a click with a browser that does not open.
TEST_F(DiscordPanelsTest, TheTeamPanelShowsChannelsRadioAndPinsAndOpensThem) {
  service.panels.insert(QStringLiteral("t1"), fullPanel());
  openWindow(QSize(900, 800));
  place(new TeamDiscordPanel(QStringLiteral("t1"), 0, opener));
  // The panel reads its data asynchronously, so it is not there right after place. The ASSERT
  // stops the test here, as the checks below depend on the panel.
  ASSERT_TRUE(waitFor([&] { return shown("team-discord-panel") != nullptr; }));
  EXPECT_EQ(textOf("team-discord-linked"), "3 of 9 linked");
  for (const char* key : {"team-discord-general", "team-discord-staff", "team-discord-voice", "team-discord-one-to-one"})
    EXPECT_TRUE(shown(QString::fromLatin1(key))) << key;
  // A member's name is plain text: the markup shows as typed.
  EXPECT_EQ(textOf("team-discord-radio"), "On radio now: Ana <b>Ruiz</b> (muted), Ben, you");
  // Success is the colour for somebody being on radio; with nobody there the line takes the
  // secondary text colour, which the next test checks.
  EXPECT_EQ(colorOf("team-discord-radio"), QorColors::success());
  const QList<TeamDiscordPinRow*> pins = window->findChildren<TeamDiscordPinRow*>();
  ASSERT_EQ(pins.size(), 2);
  EXPECT_EQ(pins[0]->text(), "Coach: Race plan for Sunday <i>is up</i>");
  EXPECT_EQ(pins[1]->text(), "Kit order closes Friday");
  EXPECT_FALSE(pins[1]->isTappable()) << "a pin without a link does nothing";

  click("team-discord-staff");
  // The row itself is not what is pressed: the press goes to the tap target inside it, found by
  // its object name.
  pins[0]->findChild<TapTarget*>(QStringLiteral("team-discord-pin"))->press();
  // Comparing the whole list proves both the order, staff channel and then pin, and that nothing
  // else was opened.
  EXPECT_EQ(opened, (QList<QUrl>{channel("11"), channel("10/99")}));
  // From here the opener refuses. The view must then offer the address for copying, so the user
  // still has a way to the channel.
  opens = false;
  click("team-discord-voice");
  EXPECT_TRUE(textOf("snack-bar-text").startsWith("Could not open a browser. Copy the address of the Discord channel: https://"))
      << textOf("snack-bar-text").toStdString();
  EXPECT_TRUE(shown("team-discord-radio-guide")) << "the guide shows where its page is built";
}

// Every case starts from the full panel and changes one thing. Without the link the card stays
// away even though channels and pins are filled in. Without a usable roster count only the linked
// line goes: a count of 0 is treated like a missing one, so "3 of 0 linked" never appears.
TEST_F(DiscordPanelsTest, TheTeamPanelHidesWhatItDoesNotKnow) {
  struct Case {
    const char* name;
    std::function<void(TeamDiscordPanelData&)> change;
    bool card;
    QString linkedLine;
    QString radio;
  };
  const QList<Case> cases = {
      {"not linked, with channels and pins", [](TeamDiscordPanelData& d) { d.linked = false; }, false, {}, {}},
      {"no roster count", [](TeamDiscordPanelData& d) { d.rosterCount.reset(); }, true, {}, {}},
      {"a roster count of 0", [](TeamDiscordPanelData& d) { d.rosterCount = 0; }, true, {}, {}},
      {"nobody on radio", [](TeamDiscordPanelData& d) { d.onRadio.clear(); }, true, "3 of 9 linked",
       "Nobody on team radio right now"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case keeps the changes from adding up, and the insert replaces the
    // answer stored for t1 by the case before.
    TeamDiscordPanelData d = fullPanel();
    c.change(d);
    service.panels.insert(QStringLiteral("t1"), d);
    openWindow(QSize(900, 800));
    place(new TeamDiscordPanel(QStringLiteral("t1"), 0, opener));
    // Waiting for the card would time out in the case that expects none, so the test lets pending
    // work finish and then looks.
    settle();
    EXPECT_EQ(shown("team-discord-panel") != nullptr, c.card);
    if (c.card) {
      EXPECT_EQ(textOf("team-discord-linked"), c.linkedLine);
      // An empty radio text here means "not checked", not "no line": in the two roster count cases
      // three members are still on radio.
      if (!c.radio.isEmpty()) {
        EXPECT_EQ(textOf("team-discord-radio"), c.radio);
        EXPECT_EQ(colorOf("team-discord-radio"), QorColors::textSecondary());
      }
    }
    closeWindow();
  }
}

// The panel reads again when its team or its token changes. A new token for the same team keeps
// the old content up during the read, while a new team takes it down at once, because the content
// belongs to somebody else.
TEST_F(DiscordPanelsTest, TheTeamPanelReloadsWithItsTokenAndDropsAnotherTeamsAnswer) {
  service.panels.insert(QStringLiteral("t1"), fullPanel());
  TeamDiscordPanelData second = fullPanel();
  // The one difference between the teams' answers: t1 reads "3 of 9 linked" and t2 "1 of 9
  // linked", so the text tells whose answer is on screen.
  second.linkedCount = 1;
  service.panels.insert(QStringLiteral("t2"), second);
  openWindow(QSize(900, 800));
  auto* panel = place(new TeamDiscordPanel(QStringLiteral("t1"), 0, opener));
  ASSERT_TRUE(waitFor([&] { return shown("team-discord-panel") != nullptr; }));
  panel->setConfig(QStringLiteral("t1"), 0);
  settle();
  EXPECT_EQ(service.calls, QStringList{"panel:t1"}) << "the same configuration reads nothing";

  // A reload keeps what is shown until its answer.
  service.holding = true;
  // The token goes from 0 to 1 for the same team, which starts a second read. It is held, so the
  // panel can be looked at before the answer.
  panel->setConfig(QStringLiteral("t1"), 1);
  settle();
  EXPECT_TRUE(shown("team-discord-panel"));
  // Another team: t1's answer, arriving late, never shows for t2.
  panel->setConfig(QStringLiteral("t2"), 1);
  settle();
  EXPECT_FALSE(shown("team-discord-panel")) << "t1's panel is not t2's";
  // Two reads are waiting, the reload of t1 and the first read of t2. An ASSERT, since the release
  // below means nothing without both.
  ASSERT_EQ(service.held(), 2);
  service.holding = false;
  // Holding is already off, so follow-up calls pass freely. The waiting calls go on oldest first,
  // t1 before t2, and the line must end at t2's count.
  service.release();
  settle();
  EXPECT_EQ(textOf("team-discord-linked"), "1 of 9 linked");

  // Unlike a reload still under way, a reload that failed does not keep the old content, even for
  // the same team.
  service.panelFailure = FakeDiscordService::offline();
  panel->setConfig(QStringLiteral("t2"), 2);
  settle();
  EXPECT_FALSE(shown("team-discord-panel")) << "a failed read hides the panel";
}

TEST_F(DiscordPanelsTest, TheTeamPanelStaysAwayWhileDiscordIsNotLive) {
  service.panels.insert(QStringLiteral("t1"), fullPanel());
  // Undoes the live state that SetUp put in place, so the panel is built while Discord is not
  // live, although the service has an answer for t1.
  DiscordAvailability::instance().resetForTesting();
  openWindow(QSize(900, 800));
  place(new TeamDiscordPanel(QStringLiteral("t1"), 0, opener));
  settle();
  EXPECT_FALSE(shown("team-discord-panel"));
  // The panel is already placed and is not touched again, so it has to notice the change of
  // availability by itself.
  run(setDiscordLive(true));
  settle();
  EXPECT_TRUE(shown("team-discord-panel"));
}

// Walks from nothing known to everything known. A linked stage with nothing to tell has no card,
// but an unlinked one has a card with the pitch and the connect button. A teamRadio of 0 is an
// answer and gets a line; an unset one gets none.
TEST_F(DiscordPanelsTest, TheStageCardShowsWhatTheStageAnswers) {
  struct Case {
    const char* name;
    StageDiscordLinks links;
    bool card;
    QStringList buttons;
    QString radio;
    // The expected colour of the radio line: true for the success colour. The cases that leave it
    // out expect the secondary text colour or have no line.
    bool success = false;
  };
  StageDiscordLinks full{.linked = true,
                         .threadUrl = channel("20"),
                         .eventUrl = QUrl(QStringLiteral("https://discord.com/events/1/30")),
                         .interested = 14,
                         .teamName = QStringLiteral("Team"),
                         .teamRadio = 2,
                         .voiceUrl = channel("12")};
  const QList<Case> cases = {
      {"linked, nothing known", StageDiscordLinks{.linked = true}, false, {}, {}},
      {"not linked, nothing known", StageDiscordLinks{.linked = false}, true, {"stage-discord-connect"}, {}},
      {"nobody on radio", StageDiscordLinks{.linked = true, .teamRadio = 0}, true, {},
       "Nobody from your team on radio yet"},
      {"everything", full, true, {"stage-discord-voice", "stage-discord-thread", "stage-discord-event"},
       "Your team on radio: 2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.stages.insert(QStringLiteral("s1"), c.links);
    openWindow(QSize(900, 600));
    place(new StageDiscordCard(QStringLiteral("s1"), opener));
    settle();
    EXPECT_EQ(shown("stage-discord-card") != nullptr, c.card);
    EXPECT_EQ(shown("stage-discord-pitch") != nullptr, c.card && !c.links.linked);
    QStringList buttons;
    // Hidden buttons and those of other widgets are left out by visibility and name prefix. The
    // rest is compared as a list, so the order voice, thread, event counts as well.
    for (QPushButton* b : window->findChildren<QPushButton*>())
      if (b->isVisible() && b->objectName().startsWith(u"stage-discord-")) buttons << b->objectName();
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(textOf("stage-discord-radio"), c.radio);
    // Without a radio line colorOf gives an invalid colour, which would match neither expectation.
    if (!c.radio.isEmpty()) {
      EXPECT_EQ(colorOf("stage-discord-radio"), c.success ? QorColors::success() : QorColors::textSecondary());
    }
    closeWindow();
  }
}

// One card is used for two stages. The stages share no field besides linked, so whatever is left
// over from s3 would show up as a thread button beside s4's line.
TEST_F(DiscordPanelsTest, TheStageCardOpensItsLinksAndDropsAnOldStagesAnswer) {
  service.stages.insert(QStringLiteral("s3"), StageDiscordLinks{.linked = true, .threadUrl = channel("3")});
  service.stages.insert(QStringLiteral("s4"), StageDiscordLinks{.linked = true, .interested = 5});
  openWindow(QSize(900, 600));
  auto* card = place(new StageDiscordCard(QStringLiteral("s3"), opener));
  ASSERT_TRUE(waitFor([&] { return shown("stage-discord-thread") != nullptr; }));
  click("stage-discord-thread");
  EXPECT_EQ(opened, QList<QUrl>{channel("3")});
  opens = false;
  click("stage-discord-thread");
  EXPECT_TRUE(textOf("snack-bar-text").startsWith("Could not open a browser. Copy the address of the Discord channel: https://"))
      << textOf("snack-bar-text").toStdString();

  // Holding s4's read opens the gap between the change of stage and its answer. In that gap the
  // card has to be gone, not show s3's links under s4.
  service.holding = true;
  card->setStageId(QStringLiteral("s4"));
  settle();
  EXPECT_FALSE(shown("stage-discord-card")) << "stage 3's card is not stage 4's";
  service.holding = false;
  service.release();
  settle();
  EXPECT_EQ(textOf("stage-discord-interested"), "5 interested in the Discord event");
  EXPECT_FALSE(shown("stage-discord-thread"));
}

// Each case starts from a state where everything is known and then breaks one part. The strip
// depends on the viewer's own status, while an unknown link of the other rider costs only the line
// about delivery.
TEST_F(DiscordPanelsTest, TheStripTellsWhoGetsTheMessageAndOffersTheDm) {
  struct Case {
    const char* name;
    std::function<void(FakeDiscordService&)> setUp;
    bool strip;
    QString reach;
    bool hint;
    QStringList buttons;
  };
  // The other rider r2 is linked, and conversation c1 has a direct-message link and is not muted.
  // The cases call this first and then override, since the other order would undo their change.
  const auto base = [](FakeDiscordService& s) {
    s.status = DiscordLinkStatus{.linked = true, .available = true};
    s.linked = {{QStringLiteral("r2"), true}};
    s.dmLinks = {{QStringLiteral("c1"), QUrl(QStringLiteral("https://discord.com/users/77"))}};
    s.muted = {{QStringLiteral("c1"), false}};
  };
  // When the viewer has not linked, the connect button takes the place of the mute button,
  // although the mute state of c1 is known. An unreadable status counts like an unavailable
  // Discord: no strip at all. The unlinked case builds its expected name with formatRiderName, so
  // it follows that function's spelling.
  const QList<Case> cases = {
      {"all known", base, true, "Also delivered on Discord", false, {"discord-conv-open-dm", "discord-conv-mute"}},
      {"the other has not linked",
       [&](FakeDiscordService& s) {
         base(s);
         s.linked = {{QStringLiteral("r2"), false}};
       },
       true, formatRiderName(QStringLiteral("mara lind")) + " reads this in Qorvane Dizuro", false, {"discord-conv-open-dm", "discord-conv-mute"}},
      {"the other's link could not be read",
       [&](FakeDiscordService& s) {
         base(s);
         s.linkedFailure = FakeDiscordService::offline();
       },
       true, {}, false, {"discord-conv-open-dm", "discord-conv-mute"}},
      {"the viewer has not linked",
       [&](FakeDiscordService& s) {
         base(s);
         s.status = DiscordLinkStatus{.linked = false, .available = true};
       },
       true, "Also delivered on Discord", true, {"discord-conv-open-dm", "discord-conv-connect"}},
      {"Discord is not available",
       [&](FakeDiscordService& s) {
         base(s);
         s.status = DiscordLinkStatus{.linked = true, .available = false};
       },
       false, {}, false, {}},
      {"the status could not be read",
       [&](FakeDiscordService& s) {
         base(s);
         s.statusFailure = FakeDiscordService::offline();
       },
       false, {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fake per case, so neither failures nor answers carry over. It lives for one pass of
    // the loop, which is why the window has to close at the end of that pass, while the fake still
    // exists.
    FakeDiscordService fresh;
    c.setUp(fresh);
    SupabaseDiscordService::setInstanceForTesting(&fresh);
    openWindow(QSize(900, 400));
    place(new DiscordConversationStrip(QStringLiteral("c1"), QStringLiteral("r2"), QStringLiteral("mara lind"), opener));
    settle();
    EXPECT_EQ(shown("discord-conv-strip") != nullptr, c.strip);
    // A missing line is turned into an empty string, so a case with an empty reach expects no
    // line.
    EXPECT_EQ(shown("discord-conv-reach") ? shown("discord-conv-reach")->accessibleName() : QString(), c.reach);
    EXPECT_EQ(shown("discord-conv-link-hint") != nullptr, c.hint);
    QStringList buttons;
    for (QPushButton* b : window->findChildren<QPushButton*>())
      if (b->isVisible()) buttons << b->objectName();
    EXPECT_EQ(buttons, c.buttons);
    closeWindow();
  }
  // The last case's fake is gone by now. The instance must point to the fixture's own fake again
  // before TearDown lets pending work run.
  SupabaseDiscordService::setInstanceForTesting(&service);
}

// Takes one mute button through a change that works, one that fails and a second try. The label
// names what a click will do, not the present state: a conversation that is not muted reads "Mute
// on Discord".
TEST_F(DiscordPanelsTest, TheStripMutesAndUnmutesAndKeepsTheStateOnFailure) {
  service.muted.insert(QStringLiteral("c1"), false);
  service.dmLinks.insert(QStringLiteral("c1"), QUrl(QStringLiteral("https://discord.com/users/77")));
  openWindow(QSize(900, 400));
  auto* strip =
      place(new DiscordConversationStrip(QStringLiteral("c1"), QStringLiteral("r2"), QStringLiteral("Mara"), opener));
  ASSERT_TRUE(waitFor([&] { return shown("discord-conv-mute") != nullptr; }));
  EXPECT_EQ(shown<QPushButton>("discord-conv-mute")->text(), "Mute on Discord");

  // Holds the change itself; the strip's first reads are done. That leaves time to see the button
  // disabled between click and answer.
  service.holding = true;
  click("discord-conv-mute");
  settle();
  EXPECT_FALSE(enabled("discord-conv-mute")) << "no second change while one runs";
  service.holding = false;
  service.release();
  settle();
  EXPECT_EQ(snackText(), "Muted on Discord — this chat stays in Qorvane Dizuro.");
  EXPECT_EQ(shown<QPushButton>("discord-conv-mute")->text(), "Unmute on Discord");
  EXPECT_EQ(strip->muted(), std::optional(true));

  // The fake throws before it stores the new value, so the conversation stays muted on both sides.
  // The strip must go back to "Unmute on Discord" and allow another try.
  service.muteChangeFailure = FakeDiscordService::offline();
  click("discord-conv-mute");
  settle();
  EXPECT_EQ(snackText(), "Couldn't change the Discord mute. Check your connection and try again.");
  EXPECT_EQ(shown<QPushButton>("discord-conv-mute")->text(), "Unmute on Discord");
  EXPECT_TRUE(enabled("discord-conv-mute"));

  service.muteChangeFailure = nullptr;
  click("discord-conv-mute");
  settle();
  EXPECT_EQ(snackText(), "Unmuted — new messages here reach you on Discord again.");
  // The filter matches "mute:" anywhere in a call, yet leaves out the reads: "muted:c1" has a "d"
  // before its colon. Calls are noted before they fail, so the failed attempt is the second entry
  // and the retry the third.
  EXPECT_EQ(service.calls.filter(QStringLiteral("mute:")),
            (QStringList{"mute:c1=true", "mute:c1=false", "mute:c1=false"}))
      << "the failed change left it muted";

  click("discord-conv-open-dm");
  EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://discord.com/users/77"))});
  opens = false;
  click("discord-conv-open-dm");
  EXPECT_EQ(textOf("snack-bar-text"), "Could not open a browser. Copy the address of the Discord conversation: "
                        "https://discord.com/users/77");
}

// The peer changes twice in a row while answers are held, as when somebody clicks quickly through
// conversations. What counts is the last peer; the reads for c9 are out of date before they come
// back.
TEST_F(DiscordPanelsTest, AnotherConversationHidesTheStripAndAnOldAnswerIsDropped) {
  service.muted.insert(QStringLiteral("c1"), false);
  service.muted.insert(QStringLiteral("c2"), true);
  openWindow(QSize(900, 400));
  auto* strip =
      place(new DiscordConversationStrip(QStringLiteral("c1"), QStringLiteral("r2"), QStringLiteral("Mara"), opener));
  ASSERT_TRUE(waitFor([&] { return shown("discord-conv-strip") != nullptr; }));
  service.holding = true;
  strip->setPeer(QStringLiteral("c9"), QStringLiteral("r9"), QStringLiteral("Old"));
  strip->setPeer(QStringLiteral("c2"), QStringLiteral("r3"), QStringLiteral("Ivo"));
  settle();
  EXPECT_FALSE(shown("discord-conv-strip")) << "nothing shows until the new answers arrive";
  service.holding = false;
  service.release();
  settle();
  // The three conversations can be told apart: c1 is not muted and would read "Mute on Discord",
  // c9 has no stored state, and only c2 gives "Unmute on Discord".
  EXPECT_EQ(shown<QPushButton>("discord-conv-mute")->text(), "Unmute on Discord") << "c2's answer, not c9's";
  EXPECT_EQ(strip->muted(), std::optional(true));
}

// The three views at three widths in both palettes (pictures under QOR_TEST_OUTPUT).
TEST_F(DiscordPanelsTest, ThePanelsRenderAtEveryWidthInBothPalettes) {
  service.panels.insert(QStringLiteral("t1"), fullPanel());
  service.stages.insert(QStringLiteral("s1"),
                        StageDiscordLinks{.linked = false, .threadUrl = channel("20"), .interested = 14, .teamRadio = 2});
  service.muted.insert(QStringLiteral("c1"), true);
  service.linked.insert(QStringLiteral("r2"), false);
  service.dmLinks.insert(QStringLiteral("c1"), QUrl(QStringLiteral("https://discord.com/users/77")));
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    // The palette is set before the window opens, so the views are built with it from the start.
    // Two palettes at three widths make six pictures.
    QorColors::activate(*palette);
    for (const int width : {600, 900, 1400}) {
      openWindow(QSize(width, 900));
      place(new DiscordConversationStrip(QStringLiteral("c1"), QStringLiteral("r2"), QStringLiteral("Mara Lind"),
                                         opener));
      place(new TeamDiscordPanel(QStringLiteral("t1"), 0, opener, QMargins(16, 16, 16, 0)));
      place(new StageDiscordCard(QStringLiteral("s1"), opener, QMargins(16, 16, 16, 16)));
      // The stretch takes up the spare height, so the views keep their own heights at the top.
      layout->addStretch(1);
      ASSERT_TRUE(waitFor([&] { return shown("stage-discord-card") && shown("team-discord-panel"); }));
      settle();
      // The palette is told by its address, which works because dark() returns a reference to the
      // same object each time. A name reads like discord_panels_600_dark.
      grabAsShown(QStringLiteral("discord_panels_%1_%2").arg(width).arg(palette == &QorPalette::dark() ? "dark" : "light"));
      closeWindow();
    }
  }
  // The active palette is global and outlives this test, so dark is put back for the tests that
  // follow.
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
