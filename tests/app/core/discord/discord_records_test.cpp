/*
 * Feeds JSON texts to the readers of the Discord records and compares the fields that come out.
 * The readers are lenient in some places and strict in others: a malformed value may count as
 * unset, be skipped or raise RecordFormatError, depending on the field. The tables below fix which
 * of these applies. Links are checked against exact address shapes, and the last test covers the
 * list of linked riders and the refusal to unlink.
 */
#include "app/core/discord/discord_records.h"
#include "app/core/utils/record_format_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Wraps the text in brackets and takes the first element, so that a bare null or string can be
// read as well as an object. The document parser returns an object or an array, not a lone value.
QJsonValue json(const char* text) {
  return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

TEST(DiscordLinkStatusTest, ReadsTheLinkAndFailsOnAWrongType) {
  struct Case {
    const char* answer;
    bool linked, available;
    std::optional<QString> username;
    std::optional<bool> dmBlocked;
    std::optional<DiscordDmBlock> block;
    std::optional<qint64> online;
  };
  // Flags count as true for a real boolean alone, so "true" in quotes reads as not linked. A
  // username of spaces is unset, a count of 3.9 is cut to 3 and a count in quotes is unset. A
  // block without a reason means closed DMs, while a reason beside dm_blocked false is ignored.
  const Case cases[] = {
      {R"({})", false, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {R"({"linked":"true","available":true})", false, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {R"({"linked":true,"discord_username":"   "})", true, false, std::nullopt, std::nullopt, std::nullopt,
       std::nullopt},
      {R"({"discord_username":"  mara.lind  ","online_count":3.9})", false, false, QStringLiteral("mara.lind"),
       std::nullopt, std::nullopt, 3},
      {R"({"online_count":"3"})", false, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {R"({"dm_blocked":true})", false, false, std::nullopt, true, DiscordDmBlock::dmsClosed, std::nullopt},
      {R"({"dm_blocked":true,"dm_blocked_reason":"not in the server"})", false, false, std::nullopt, true,
       DiscordDmBlock::notInServer, std::nullopt},
      {R"({"dm_blocked":false,"dm_blocked_reason":"not in the server"})", false, false, std::nullopt, false,
       std::nullopt, std::nullopt},
      {R"({"dm_blocked":"yes"})", false, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const DiscordLinkStatus s = DiscordLinkStatus::fromJson(json(c.answer));
    EXPECT_EQ(s.linked, c.linked) << c.answer;
    EXPECT_EQ(s.available, c.available) << c.answer;
    EXPECT_EQ(s.username, c.username) << c.answer;
    EXPECT_EQ(s.dmBlocked, c.dmBlocked) << c.answer;
    EXPECT_EQ(s.dmBlock, c.block) << c.answer;
    EXPECT_EQ(s.onlineCount, c.online) << c.answer;
  }
  const DiscordLinkStatus full = DiscordLinkStatus::fromJson(
      json(R"({"dm_enabled":false,"presence_visible":true,"open_url":" https://discord.com/channels/1 "})"));
  EXPECT_EQ(full.dmEnabled, false);
  EXPECT_EQ(full.presenceVisible, true);
  EXPECT_EQ(full.openUrl, QStringLiteral("https://discord.com/channels/1"));
  // Here a wrong type is an error, unlike the count or the flags above: the username and the
  // address must be text, and the answer itself must be an object.
  for (const char* bad : {R"({"discord_username":7})", R"({"open_url":true})", R"([])", R"("x")"})
    EXPECT_THROW(DiscordLinkStatus::fromJson(json(bad)), RecordFormatError) << bad;
  // The default a card shows before its first answer: not linked, available.
  EXPECT_FALSE(DiscordLinkStatus{}.linked);
  // A default record is available, yet one read from an empty object is not, as the first case
  // above shows. The two must not be swapped.
  EXPECT_TRUE(DiscordLinkStatus{}.available);
}

TEST(DiscordAdminStatusTest, ReadsCountsProblemsAndBrandingStrictly) {
  // One answer with many irregularities: 2.9 is cut to 2, a null count becomes 0 and a time that
  // cannot be parsed is unset. An empty error entry gets placeholder texts while the bare 5 is
  // skipped, so three entries give two problems. In the warnings and info lists, numbers and
  // booleans are turned into text.
  const DiscordAdminStatus s = DiscordAdminStatus::fromJson(json(R"({
      "linked":7,"pending":2.9,"failed":null,"sync_active":true,"roles_used":3,"roles_limit":250,
      "channels_used":40,"channels_limit":500,"last_full_sync":"not a time","team_emojis":4,
      "errors":[{},{"job":"role","key":"r1","error":"boom","failed":true},5],
      "branding":{"premium_tier":2,"community":true,"warnings":["no banner",3]},
      "info":["a",2,true],"highlights_active":false})"));
  EXPECT_EQ(s.linked, 7);
  EXPECT_EQ(s.pending, 2);
  EXPECT_EQ(s.failed, 0);
  EXPECT_TRUE(s.syncActive);
  EXPECT_FALSE(s.lastFullSync);
  EXPECT_EQ(s.capacityLine(), QStringLiteral("Roles 3/250 · Channels 40/500"));
  EXPECT_EQ(s.linkedLine(), QStringLiteral("7"));
  ASSERT_EQ(s.errors.size(), 2);
  EXPECT_EQ(s.errors[0], (DiscordSyncProblem{QStringLiteral("?"), QString(), QStringLiteral("unknown error"), false}));
  EXPECT_EQ(s.errors[1], (DiscordSyncProblem{QStringLiteral("role"), QStringLiteral("r1"), QStringLiteral("boom"), true}));
  ASSERT_TRUE(s.branding);
  EXPECT_EQ(s.branding->premiumTier, 2);
  EXPECT_TRUE(s.branding->community);
  EXPECT_EQ(s.branding->warnings, (QStringList{QStringLiteral("no banner"), QStringLiteral("3")}));
  EXPECT_EQ(s.info, (QStringList{QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("true")}));
  EXPECT_EQ(s.highlightsActive, false);

  // linked_riders takes precedence over linked, so 7 is shown and not 1. The "of 20" appears
  // because active_riders is given; the record above lacks it and shows 7 alone.
  const DiscordAdminStatus withActive =
      DiscordAdminStatus::fromJson(json(R"({"linked_riders":7,"linked":1,"active_riders":20})"));
  EXPECT_EQ(withActive.linkedLine(), QStringLiteral("7 of 20"));
  // A null linked_riders does not count as zero; the older key beside it is used.
  EXPECT_EQ(DiscordAdminStatus::fromJson(json(R"({"linked_riders":null,"linked":5})")).linked, 5);
  // In this record a count in quotes raises an error, where the link status leaves it unset. The
  // time differs by type: unreadable text is unset, as above, but a number fails. Null for the
  // whole record fails too.
  for (const char* bad : {R"({"pending":"3"})", R"({"errors":{}})", R"({"errors":[{"job":1}]})",
                          R"({"last_full_sync":5})", R"({"active_riders":"20"})", R"({"info":"x"})",
                          R"({"branding":{"emoji_used":"1"}})", R"({"branding":{"synced_at":1}})", R"(null)"})
    EXPECT_THROW(DiscordAdminStatus::fromJson(json(bad)), RecordFormatError) << bad;
}

TEST(DiscordLinksTest, AcceptOnlyHttpsDiscordShapes) {
  struct Case {
    QJsonValue value;
    bool channel, event, dmPeer;
  };
  // Longer than an id may be; used below for a channel and for a user address.
  const QString digits26(26, u'1');
  // Outer whitespace is trimmed, then the whole address must fit. A channel takes two or three
  // ids, an event exactly two. Scheme and host must match letter for letter, so http, capitals, a
  // subdomain or a longer host name fail, as do a query, a fragment or a slash at the end. A user
  // id of 5 digits passes, 4 digits or 26 do not. Values that are not text give no link.
  const Case cases[] = {
      {QStringLiteral(" https://discord.com/channels/12/34 "), true, false, false},
      {QStringLiteral("https://discord.com/channels/12/34/56"), true, false, false},
      {QStringLiteral("https://discord.com/channels/12"), false, false, false},
      {QStringLiteral("https://discord.com/channels/12/34/"), false, false, false},
      {QStringLiteral("https://discord.com/channels/12/34?x=1"), false, false, false},
      {QStringLiteral("https://discord.com/channels/12/34#m"), false, false, false},
      {QStringLiteral("https://DISCORD.com/channels/12/34"), false, false, false},
      {QStringLiteral("http://discord.com/channels/12/34"), false, false, false},
      {QStringLiteral("https://ptb.discord.com/channels/12/34"), false, false, false},
      {QStringLiteral("https://discord.com.evil.example/channels/12/34"), false, false, false},
      {QString(QStringLiteral("https://discord.com/channels/") + digits26 + QStringLiteral("/3")), false, false, false},
      {QStringLiteral("https://discord.com/channels/12/34\n"), true, false, false},  // trimmed first
      {QStringLiteral("https://discord.com/events/12/34"), false, true, false},
      {QStringLiteral("https://discord.com/events/12/34/56"), false, false, false},
      {QStringLiteral(" https://discord.com/users/12345 "), false, false, true},
      {QStringLiteral("https://discord.com/users/1234"), false, false, false},
      {QString(QStringLiteral("https://discord.com/users/") + digits26), false, false, false},
      {QStringLiteral("http://discord.com/users/12345"), false, false, false},
      {QStringLiteral("https://discord.com/users/12345/"), false, false, false},
      {QJsonValue(12), false, false, false},
      {QJsonValue(), false, false, false},
  };
  for (const Case& c : cases) {
    const std::string what = c.value.toString().toStdString();
    EXPECT_EQ(discordChannelUri(c.value).has_value(), c.channel) << what;
    EXPECT_EQ(discordEventUri(c.value).has_value(), c.event) << what;
    EXPECT_EQ(parseDmPeer(c.value).has_value(), c.dmPeer) << what;
  }
  // The parsed link no longer holds the outer spaces.
  EXPECT_EQ(parseDmPeer(QStringLiteral(" https://discord.com/users/12345 ")), QUrl("https://discord.com/users/12345"));

}

TEST(TeamDiscordPanelDataTest, ReadsMembersAndPinsKeepingTheirText) {
  // Covers what is dropped and what is kept. The staff address ends in a slash, so it is unset
  // without an error. Radio entries without a text name are skipped, and " Cleo " keeps its
  // spaces. A pin of spaces alone is dropped, while other content stays untouched. Authors are
  // trimmed, and a blank one is unset.
  const auto panel = TeamDiscordPanelData::fromJson(json(R"({
      "linked":true,"voice_url":"https://discord.com/channels/1/2","staff_url":"https://discord.com/channels/1/2/",
      "linked_count":4.5,"roster_count":"9",
      "on_radio":[{"name":" Cleo ","muted":true},{"name":3},"x",{"name":"Ben","me":true}],
      "pins":[{"content":"   "},{"content":"  keep spaces  ","author":"  ","url":"https://discord.com/channels/1/2/3"},
              {"content":"Plan","author":" Mara "}]})"));
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->linked);
  EXPECT_EQ(panel->voiceUrl, QUrl("https://discord.com/channels/1/2"));
  EXPECT_FALSE(panel->staffUrl);
  EXPECT_EQ(panel->linkedCount, 4);
  EXPECT_FALSE(panel->rosterCount);
  EXPECT_EQ(panel->onRadio, (QList<RadioMember>{{QStringLiteral(" Cleo "), true, false}, {QStringLiteral("Ben"), false, true}}));
  ASSERT_EQ(panel->pins.size(), 2);
  EXPECT_EQ(panel->pins[0].content, QStringLiteral("  keep spaces  "));
  EXPECT_FALSE(panel->pins[0].author);
  EXPECT_EQ(panel->pins[0].url, QUrl("https://discord.com/channels/1/2/3"));
  EXPECT_EQ(panel->pins[1].author, QStringLiteral("Mara"));
  // Null gives no panel at all, whereas an object with an unusable flag still gives one that is
  // not linked.
  EXPECT_FALSE(TeamDiscordPanelData::fromJson(json("null")));
  EXPECT_FALSE(TeamDiscordPanelData::fromJson(json(R"({"linked":"true"})"))->linked);
  // A list of the wrong type or an author that is a number fails the whole panel, in contrast to a
  // single odd radio entry, which is skipped.
  for (const char* bad : {R"({"on_radio":{}})", R"({"pins":"x"})", R"({"pins":[{"content":"a","author":5}]})"})
    EXPECT_THROW(TeamDiscordPanelData::fromJson(json(bad)), RecordFormatError) << bad;

  // The same event address is given twice: it is accepted as the event link but not as the thread
  // link, so the shape is checked for the field it stands in.
  const auto stage = StageDiscordLinks::fromJson(json(R"({"linked":true,"event_url":"https://discord.com/events/1/2",
      "thread_url":"https://discord.com/events/1/2","team_name":"  Harbour  ","interested":"3","team_radio":2})"));
  ASSERT_TRUE(stage);
  EXPECT_EQ(stage->eventUrl, QUrl("https://discord.com/events/1/2"));
  EXPECT_FALSE(stage->threadUrl);
  EXPECT_EQ(stage->teamName, QStringLiteral("Harbour"));
  EXPECT_FALSE(stage->interested);
  EXPECT_EQ(stage->teamRadio, 2);
  EXPECT_FALSE(StageDiscordLinks::fromJson(json("[]")));
  EXPECT_THROW(StageDiscordLinks::fromJson(json(R"({"team_name":1})")), RecordFormatError);
}

TEST(RidersLinkedTest, MapsRiderIdsAndSkipsOthers) {
  // Rows without a text id are skipped, and a missing linked flag reads as false. Rider a appears
  // twice and the later row wins: its "true" in quotes is no boolean, so the result is false.
  const QHash<QString, bool> map =
      parseRidersLinked(json(R"([{"rider_id":"a","linked":true},{"rider_id":3,"linked":true},{"rider_id":"b"},
                                 "x",{"rider_id":"a","linked":"true"}])"));
  EXPECT_EQ(map, (QHash<QString, bool>{{QStringLiteral("a"), false}, {QStringLiteral("b"), false}}));
  EXPECT_TRUE(parseRidersLinked(json("null")).isEmpty());
  EXPECT_THROW(parseRidersLinked(json("{}")), RecordFormatError);
  // An empty list of changed rows is how a refused unlink shows itself, so it is turned into an
  // error. A single row is enough to pass.
  EXPECT_THROW(ensureUnlinked(QJsonArray{}), DiscordUnlinkRefused);
  EXPECT_NO_THROW(ensureUnlinked(QJsonArray{QJsonObject{{"rider_id", "a"}}}));
  EXPECT_STREQ(DiscordUnlinkRefused().what(),
               "Discord can't be unlinked while your Qorvane Dizuro account is suspended.");
}

}  // namespace
}  // namespace qor
