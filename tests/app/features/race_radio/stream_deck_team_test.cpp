// The team a Stream Deck profile is made for: the label, the short names of
// call keys, the panel's links, the checks of the team and of the call
// settings, each refusal word for word.
#include "app/features/race_radio/models/stream_deck_team.h"

#include "app/core/constants/build_settings.h"

#include <gtest/gtest.h>

#include <QJsonValue>

namespace qor::streamdeck {
namespace {

// A lower-case uuid, the only letter case the team check accepts.
const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");

// Builds a channel link with the server id first and the channel id second. It returns an optional
// because the panel's links may be missing.
std::optional<QUrl> channel(const char* guild, const char* id) {
  return QUrl(
      QStringLiteral("https://discord.com/channels/%1/%2").arg(QLatin1StringView(guild), QLatin1StringView(id)));
}

// A team that passes validation, for tests to damage one field at a time. The arguments run
// general, Radio 1:1, staff, then the team's id and name, and Team Radio last. Each channel id
// ends in its own digit, so two swapped links show up in the field checks.
StreamDeckTeam validTeam() {
  return streamDeckTeamFromPanelLinks(channel("123456789012345601", "123456789012345603"),
                                      channel("123456789012345601", "123456789012345602"),
                                      channel("123456789012345601", "123456789012345604"), kTeam,
                                      QStringLiteral("Team Nova"), channel("123456789012345601", "123456789012345605"));
}

// Runs the call and gives back the text of its refusal, or "(none)" if it went through, so
// accepted and refused cases fit in one table. Other kinds of exception pass on and fail the test.
std::string refusal(const std::function<void()>& make) {
  try {
    make();
  } catch (const StreamDeckProfileError& e) {
    return e.text().toStdString();
  }
  return "(none)";
}

// Accents go, ligatures and the sharp s are spelled out, runs of white space become one space, and
// a name with nothing left becomes "Team". The cut comes before the last trim: 39 letters, a space
// and a b make 41 characters, cut to 40 they end in the space, and 39 remain. The q with a dot has
// no single composed character, so composing the text first is not enough to lose the mark.
TEST(StreamDeckLabelTest, PlainLettersAtMostFortyByWhatTheUserSees) {
  const struct {
    QString name, label;
  } cases[] = {{QStringLiteral("\u00c9quipe D\u00fcrr & S\u00f6hne"), QStringLiteral("Equipe Durr & Sohne")},
               // The same name typed with combining marks: still one letter each.
               {QStringLiteral("E\u0301quipe Du\u0308rr & So\u0308hne"), QStringLiteral("Equipe Durr & Sohne")},
               {QStringLiteral("Stra\u00dfe \u0152uvre"), QStringLiteral("Strasse OEuvre")},
               {QStringLiteral("q\u0307 Team"), QStringLiteral("q Team")},
               {QString(45, u'a'), QString(40, u'a')},
               {QStringLiteral("a").repeated(39) + QStringLiteral(" b"), QStringLiteral("a").repeated(39)},
               {QStringLiteral("\U0001F6B4\u200D\u2640\uFE0F\U0001F3C1"), QStringLiteral("Team")},
               {QStringLiteral("  Lake\tside   Watts "), QStringLiteral("Lake side Watts")},
               {QString(), QStringLiteral("Team")}};
  for (const auto& c : cases) EXPECT_EQ(streamDeckLabel(c.name), c.label) << c.name.toStdString();
}

// The short name is the first word in plain capitals, at most eight characters, so
// "Maximilian-Joseph" gives MAXIMILI. Unlike the label it has no fallback: a name without plain
// letters gives an empty text. Leading spaces are skipped and an apostrophe stays.
TEST(StreamDeckLabelTest, ShortNamesOfCallKeys) {
  const struct {
    QString name, shortName;
  } cases[] = {{QStringLiteral("Tove Marsh"), QStringLiteral("TOVE")},
               {QStringLiteral("Maximilian-Joseph Roth"), QStringLiteral("MAXIMILI")},
               {QStringLiteral("Zo\u00eb"), QStringLiteral("ZOE")},
               {QStringLiteral("Zoe\u0308 Bright"), QStringLiteral("ZOE")},
               {QStringLiteral("\u674e\u96f7"), QString()},
               {QStringLiteral("  O'Neil"), QStringLiteral("O'NEIL")}};
  for (const auto& c : cases) EXPECT_EQ(callKeyName(c.name), c.shortName) << c.name.toStdString();
}

TEST(StreamDeckTeamTest, PanelLinksMakeTheTeam) {
  // A team on a server other than the league's: it gets its channels but neither the lounge nor
  // the sounds.
  const StreamDeckTeam off = validTeam();
  EXPECT_EQ(off.guildId, "123456789012345601");
  EXPECT_EQ(off.teamRadio, "123456789012345605");
  EXPECT_EQ(off.radio1to1, "123456789012345602");
  EXPECT_EQ(off.general, "123456789012345603");
  EXPECT_EQ(off.staff, "123456789012345604");
  // No value at all, which validation accepts; a lounge set to an empty text is a fault.
  EXPECT_EQ(off.lounge, std::nullopt);  // not the league's server
  EXPECT_TRUE(off.sounds.isEmpty());
  EXPECT_EQ(off.serverName, "Qorvane Dizuro League");
  EXPECT_NO_THROW(validateStreamDeckTeam(off));

  // The same links on the league's own server. Only the server id differs from the case above, so
  // it alone brings in the lounge and the eight sounds.
  const QByteArray g = leagueGuildId().toLatin1();
  const StreamDeckTeam league = streamDeckTeamFromPanelLinks(
      channel(g, "123456789012345603"), channel(g, "123456789012345602"), channel(g, "123456789012345604"), kTeam,
      QStringLiteral("Harbour Flyers"), channel(g, "123456789012345605"));
  EXPECT_EQ(league.lounge, leagueLoungeId());
  EXPECT_EQ(league.sounds.size(), 8);
  EXPECT_NO_THROW(validateStreamDeckTeam(league));
}

// The league server's ids are the deployment's: build settings with today's
// ids as defaults, which the environment overrides like every build setting.
TEST(StreamDeckTeamTest, TheLeagueServerIdsAreSettingsOfTheDeployment) {
  EXPECT_EQ(leagueGuildId(), "1232507740000000001");
  EXPECT_EQ(leagueLoungeId(), "1232507740000000002");
  // The order matters: the expected id is made from the position, padded to two digits, so
  // qor_chirp ends in 01 and call_sprint in 08.
  const QStringList keys = {"qor_chirp", "qor_roger", "race_start", "call_attack",
                            "call_bottle", "call_crash", "call_regroup", "call_sprint"};
  for (qsizetype i = 0; i < keys.size(); ++i)
    EXPECT_EQ(leagueSoundId(keys[i]), QStringLiteral("12325077400000001%1").arg(i + 1, 2, 10, QChar(u'0'))) << keys[i].toStdString();
  // An unknown sound gives an empty id and does not throw.
  EXPECT_EQ(leagueSoundId("qor_unknown"), QString());

  // Faulty entries are dropped one by one and the rest still count. Here "bad" has no equals sign,
  // "=1" has no name, qor_nope is not a known sound and qor_roger has no id, so two of six remain.
  // Spaces around names and ids are trimmed.
  EXPECT_EQ(leagueSoundIds(" qor_chirp = 555555555555555501 ,bad, =1,qor_nope=2,qor_roger=,call_crash=555555555555555506"),
            (QHash<QString, QString>{{"qor_chirp", "555555555555555501"}, {"call_crash", "555555555555555506"}}));

  // Setting the variables is not enough; the new values count from the reload below, which must
  // come after all three.
  qputenv("QOR_DISCORD_LEAGUE_GUILD_ID", "555555555555555500");
  qputenv("QOR_DISCORD_LEAGUE_LOUNGE_ID", "555555555555555599");
  QString sounds;
  // Counting starts at 10 so that each id gets two digits more and all have the same length: the
  // first sound ends in 10, the eighth in 17.
  for (qsizetype i = 0; i < keys.size(); ++i)
    sounds += (i ? "," : "") + keys[i] + QStringLiteral("=5555555555555555%1").arg(i + 10);
  qputenv("QOR_DISCORD_LEAGUE_SOUND_IDS", sounds.toUtf8());
  BuildSettings::reload();
  const StreamDeckTeam league = streamDeckTeamFromPanelLinks(
      channel("555555555555555500", "123456789012345603"), channel("555555555555555500", "123456789012345602"),
      channel("555555555555555500", "123456789012345604"), kTeam, QStringLiteral("Harbour Flyers"),
      channel("555555555555555500", "123456789012345605"));
  // The environment belongs to the whole process, so it is put back and read again before the
  // checks. The team was built in between and keeps the overridden ids.
  qunsetenv("QOR_DISCORD_LEAGUE_GUILD_ID");
  qunsetenv("QOR_DISCORD_LEAGUE_LOUNGE_ID");
  qunsetenv("QOR_DISCORD_LEAGUE_SOUND_IDS");
  BuildSettings::reload();
  EXPECT_EQ(league.lounge.value_or(QString()), QStringLiteral("555555555555555599"));
  EXPECT_EQ(league.sounds.size(), 8);
  EXPECT_EQ(league.sounds.value("qor_chirp").value_or(QString()), QStringLiteral("555555555555555510"));
  EXPECT_EQ(league.sounds.value("call_sprint").value_or(QString()), QStringLiteral("555555555555555517"));
  // By now the league's server is the default one again, so this also shows that validation does
  // not compare the team's server with the current setting.
  EXPECT_NO_THROW(validateStreamDeckTeam(league));
  EXPECT_EQ(leagueGuildId(), "1232507740000000001") << "back to the build's own";
}

TEST(StreamDeckTeamTest, PanelRefusals) {
  // One link can stand for several channels here, because this step looks only at missing links
  // and differing servers; an id used twice is for the later validation to find.
  const auto g = channel("123456789012345601", "123456789012345603");
  // Differs from the first link's server in one digit.
  const auto other = channel("923456789012345601", "123456789012345604");
  // Its path has the right form but the host is not Discord's, so it has to count as missing.
  const auto web = std::optional<QUrl>(QUrl(QStringLiteral("https://example.com/channels/1/2")));
  const struct {
    const char* what;
    // The fields follow the function's order except for the team's id and name, which the loop
    // fills in. The texts name the missing channels in another order, with Team Radio ahead of
    // Radio 1:1.
    std::optional<QUrl> general, oneToOne, staff, voice;
    const char* text;
  } cases[] = {
      {"two missing", g, std::nullopt, g, std::nullopt,
       "Your team's Discord channels are not all there yet (Team Radio, Radio 1:1). Ask a league admin to re-sync "
       "Discord, then try again."},
      {"not Discord", web, g, g, g,
       "Your team's Discord channels are not all there yet (#general). Ask a league admin to re-sync Discord, then "
       "try again."},
      {"missing before mismatch", g, g, other, std::nullopt,
       "Your team's Discord channels are not all there yet (Team Radio). Ask a league admin to re-sync Discord, then "
       "try again."},
      {"staff elsewhere", g, g, other, g, "Your team's Discord links point at different servers."}};
  // A missing channel wins over a server mismatch, as the third case has both and expects only the
  // first.
  for (const auto& c : cases)
    EXPECT_EQ(refusal([&] { streamDeckTeamFromPanelLinks(c.general, c.oneToOne, c.staff, kTeam, "T", c.voice); }),
              c.text)
        << c.what;
}

// All faults come in one text, one to a line, in the order name, team id, server, channels,
// sounds. The reused id of the sixth case is well formed in itself, so only a comparison between
// the fields finds it.
TEST(StreamDeckTeamTest, ValidationListsEveryFaultInOrder) {
  const struct {
    const char* what;
    std::function<void(StreamDeckTeam&)> change;
    const char* text;
  } cases[] = {
      {"emoji name", [](StreamDeckTeam& t) { t.name = QStringLiteral("Nova \U0001F680"); },
       "the team name must be a short plain name"},
      {"upper-case id", [](StreamDeckTeam& t) { t.teamId = QStringLiteral("3000000A-0000-4000-8000-000000000001"); },
       "team_id must be the QOR team uuid"},
      {"short guild", [](StreamDeckTeam& t) { t.guildId = QStringLiteral("12345"); },
       "guild_id must be a Discord id, got 12345"},
      {"channels",
       [](StreamDeckTeam& t) {
         // The lounge is present but empty, so it is checked like the others and its message ends
         // right after "got ".
         t.radio1to1 = QStringLiteral("x");
         t.staff = QStringLiteral("1");
         t.lounge = QStringLiteral("");
       },
       "radio_1to1 must be a Discord id, got x\nstaff must be a Discord id, got 1\nlounge must be a Discord id, got "},
      {"sounds",
       [](StreamDeckTeam& t) {
         // The sounds go in with the bad id first, yet the unknown name is reported first. The
         // airhorn has a well-formed id, so its name is its only fault.
         t.sounds.insert(QStringLiteral("qor_chirp"), QStringLiteral("12"));
         t.sounds.insert(QStringLiteral("airhorn"), QStringLiteral("123456789012345699"));
       },
       "unknown sound airhorn\nsounds.qor_chirp must be a Discord id, got 12"},
      {"general is the server", [](StreamDeckTeam& t) { t.general = t.guildId; }, "the same Discord id is used twice"},
      {"everything",
       [](StreamDeckTeam& t) {
         t.name.clear();
         t.teamId = QStringLiteral("t1");
         t.teamRadio = QStringLiteral("r");
       },
       "the team name must be a short plain name\nteam_id must be the QOR team uuid\nteam_radio must be a Discord id, "
       "got r"}};
  for (const auto& c : cases) {
    // A fresh valid team for each case, so no fault carries over to the next.
    StreamDeckTeam team = validTeam();
    c.change(team);
    EXPECT_EQ(refusal([&] { validateStreamDeckTeam(team); }), c.text) << c.what;
  }
}

// A key is the prefix, eight lower-case letters and 43 more characters. The refused ones each
// break one rule: a capital, 42 characters, the digit 1, or a line break at the end, which a
// pattern closed with a plain dollar sign would let through.
TEST(StreamDeckCallsCheckTest, OnlyACallKeyToASecureOrigin) {
  const QString key = QStringLiteral("qorrc_abcdwxyz_") + QString(43, u'A');
  const struct {
    QString key;
    const char* base;
    const char* text;
  } cases[] = {{key, "https://abc.example.co", "(none)"},
               {key, "https://abc.example.co/", "(none)"},
               {key, "https://abc.example.co:8443", "(none)"},
               {key, "http://127.0.0.1:54321", "(none)"},  // the local backend: the key stays on the computer
               {QStringLiteral("qorrc_abcDwxyz_") + QString(43, u'A'), "https://abc.example.co",
                "That is not a Qorvane Dizuro call key."},
               {QStringLiteral("qorrc_abcdwxyz_") + QString(42, u'A'), "https://abc.example.co",
                "That is not a Qorvane Dizuro call key."},
               {QStringLiteral("qorrc_abcd1xyz_") + QString(43, u'A'), "https://abc.example.co",
                "That is not a Qorvane Dizuro call key."},
               {key + QStringLiteral("\n"), "https://abc.example.co", "That is not a Qorvane Dizuro call key."},
               {QStringLiteral("qorrc_abcdwxyz_") + QString(43, u'A') + QStringLiteral("\n"), "https://abc.example.co",
                "That is not a Qorvane Dizuro call key."},
               {key, "http://abc.example.co", "The Qorvane Dizuro server address is not https."},
               {key, "https://abc.example.co/rest", "The Qorvane Dizuro server address is not https."},
               {key, "http://127.0.0.1.example.co", "The Qorvane Dizuro server address is not https."}};
  for (const auto& c : cases) {
    StreamDeckCalls calls{c.key, QUrl(QString::fromLatin1(c.base)), {}};
    EXPECT_EQ(refusal([&] { validateStreamDeckCalls(calls); }), c.text) << c.base << " " << c.key.toStdString();
  }
}

}  // namespace
}  // namespace qor::streamdeck
