// What the pages put on each deck and what the keys do: page keys only
// where there is a page to go to, the race profile's changes to the radio
// pages, slot positions, volume steps and the bodies the call keys post.
#include "app/features/race_radio/models/stream_deck_layout.h"
#include "app/features/race_radio/models/stream_deck_team.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace qor::streamdeck {
namespace {

// The whole id must match, so a call key is found only by its full text, target included.
bool has(const StreamDeckPage& page, const char* key) {
  for (const QString& k : page.keys)
    if (k == QLatin1StringView(key)) return true;
  return false;
}

TEST(StreamDeckLayoutTest, PageKeysLeadOnlyToPagesThereAre) {
  for (const StreamDeckModel model : streamDeckModels()) {
    for (const bool race : {false, true}) {
      // The normal and the race layout go through the same checks, because both are free to
      // arrange pages their own way and either could leave a page key with nowhere to go.
      const QList<StreamDeckPage> pages = race ? streamDeckRaceLayout(model) : streamDeckLayout(model);
      for (qsizetype i = 0; i < pages.size(); ++i) {
        // Two ids count as a way back and two as a way on, whichever of them a page uses.
        const bool back = has(pages[i], "page_prev") || has(pages[i], "to_rider");
        const bool next = has(pages[i], "page_next") || has(pages[i], "to_ds");
        const std::string what = streamDeckModelId(model).toStdString() + " " + pages[i].name.toStdString();
        // The plus must have no page keys at all. On the other models the first page has no way
        // back and the last no way on, so with three pages, page 0 has only next, page 1 has both
        // and page 2 only back.
        EXPECT_EQ(back, model != StreamDeckModel::plus && i > 0) << what;
        EXPECT_EQ(next, model != StreamDeckModel::plus && i < pages.size() - 1) << what;
        for (auto it = pages[i].keys.begin(); it != pages[i].keys.end(); ++it) {
          // Positions are column first, then row, both counted from zero, so a five-column deck
          // ends at column 4.
          EXPECT_LT(it.key().first, streamDeckModelGrid(model).columns) << what;
          EXPECT_LT(it.key().second, streamDeckModelGrid(model).rows) << what;
        }
        EXPECT_EQ(pages[i].dials.size(), model == StreamDeckModel::plus ? 3 : 0) << what;
      }
    }
  }
  EXPECT_FALSE(has(streamDeckRaceLayout(StreamDeckModel::mk2)[1], "staff"));
  EXPECT_TRUE(has(streamDeckLayout(StreamDeckModel::mk2)[1], "staff"));
}

TEST(StreamDeckLayoutTest, SlotsSitInReadingOrder) {
  // On these two decks the slot is row times columns plus column plus one: 1 * 5 + 2 + 1 = 8 here,
  // and 1 * 4 + 1 + 1 = 6 on the plus. On the XL the second row starts again at slot 1 with
  // another call, so its column 7 is slot 8.
  EXPECT_EQ(streamDeckCallsLayout(StreamDeckModel::mk2)[2].keys.value({2, 1}), "call:follow:slot:8");
  EXPECT_EQ(streamDeckCallsLayout(StreamDeckModel::plus)[2].keys.value({1, 1}), "call:follow:slot:6");
  EXPECT_EQ(streamDeckCallsLayout(StreamDeckModel::xl)[2].keys.value({7, 1}), "call:move_up:slot:8");
  EXPECT_EQ(streamDeckCallsLayout(StreamDeckModel::mk2).last().name, QStringLiteral("Calls \u00b7 SIT IN"));
}

TEST(StreamDeckLayoutTest, KeyActions) {
  StreamDeckTeam team;
  team.guildId = QStringLiteral("123456789012345601");
  team.serverName = QStringLiteral("Qorvane Dizuro League");
  // The steps differ on purpose of the test: five down but four up, so a shared constant for both
  // would fail here.
  EXPECT_EQ(keyAction("vol_down", team)->value("Settings").toObject().value("volAdjustValue").toInt(), -5);
  EXPECT_EQ(keyAction("vol_up", team)->value("Settings").toObject().value("volAdjustValue").toInt(), 4);
  const QJsonArray hotkeys = keyAction("priority", team)->value("Settings").toObject().value("Hotkeys").toArray();
  // The list keeps a fixed length of four; an entry without a key is still there and holds -1.
  EXPECT_EQ(hotkeys.size(), 4);
  EXPECT_EQ(hotkeys[0].toObject().value("QTKeyCode").toInt(), 16777277);
  EXPECT_EQ(hotkeys[0].toObject().value("VKeyCode").toInt(), 125);
  EXPECT_EQ(hotkeys[1].toObject().value("VKeyCode").toInt(), -1);
  EXPECT_EQ(keyAction("lounge", team), std::nullopt);           // no lounge off the league server
  EXPECT_EQ(keyAction("sound_qor_chirp", team), std::nullopt);  // nor its sounds
  // A known key that this team cannot use gives no action, while an id the code does not know
  // throws, so a typing error in a layout is not taken for a missing channel.
  EXPECT_THROW(keyAction("airhorn", team), StreamDeckProfileError);
  EXPECT_THROW(dialAction("d_x"), StreamDeckProfileError);

  // A call key reads as call, then target kind, then value. The kind decides the JSON type: true
  // for all, text for a role, a number for a slot.
  const struct {
    const char* key;
    const char* body;
  } bodies[] = {{"call:cancel:all", R"({"call":"cancel","target":{"all":true}})"},
                {"call:status:all", R"({"call":"status","target":{"all":true}})"},
                {"call:pace:role:climber", R"({"call":"pace","target":{"role":"climber"}})"},
                {"call:follow:slot:3", R"({"call":"follow","target":{"slot":3}})"}};
  // The bodies are compared as text, so member order and the lack of spaces count too.
  for (const auto& b : bodies) EXPECT_EQ(streamDeckCallBody(b.key), b.body) << b.key;
  // Both slashes at the end of the address must go, or the path would begin with an empty segment.
  const StreamDeckCalls calls{QStringLiteral("k"), QUrl(QStringLiteral("https://abc.example.co//")), {}};
  const QJsonObject settings = callAction("call:attack:all", calls).value("Settings").toObject();
  EXPECT_EQ(settings.value("apiUrl").toString(), "https://abc.example.co/functions/v1/race-call/ping");
  EXPECT_EQ(settings.value("parameters").toObject().value("url").toString(),
            "https://abc.example.co/functions/v1/race-call");
  EXPECT_EQ(settings.value("actionScript").toString().count(u'\n'), 8);  // nine lines
}

}  // namespace
}  // namespace qor::streamdeck
