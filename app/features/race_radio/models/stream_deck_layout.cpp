/*
 * Lays out Stream Deck pages as grids of key names and, in a separate step, turns a name into the
 * JSON object of its action. The layouts depend on the model alone; the team's ids and the call
 * key come in when keyAction or callAction is given a name. Names are thus the link between the
 * two steps: a name placed on a page needs a matching branch in keyAction or dialAction, or the
 * "call:" form that callKeyId builds and parseCallKey takes apart. Names the team has no id for
 * give no action, while unknown names throw.
 */
#include "app/features/race_radio/models/stream_deck_layout.h"

#include "app/features/race_radio/models/stream_deck_json.h"
#include "app/features/race_radio/models/stream_deck_team.h"

#include <QJsonArray>

namespace qor::streamdeck {

namespace {

using Grid = std::initializer_list<std::initializer_list<const char*>>;

// A page from its rows of key names; "-" leaves a position empty.
StreamDeckPage page(const QString& name, Grid rows, bool dials = false) {
  // Rows may be shorter than the device is wide; positions with no name just have no entry in the
  // map.
  StreamDeckPage out;
  out.name = name;
  int row = 0;
  for (const auto& keys : rows) {
    int column = 0;
    for (const char* key : keys) {
      // The column moves on for a "-" too. In the first XL row the "-" after radio_check leaves
      // column 4 empty, so vol_down lands in column 5 and to_ds in column 7.
      if (QLatin1StringView(key) != QLatin1StringView("-")) out.keys.insert({column, row}, QString::fromLatin1(key));
      ++column;
    }
    ++row;
  }
  // Pages with dials get the same three, so a dial keeps its function when the page changes. The
  // names must be ones dialAction knows.
  if (dials) out.dials = {{0, QStringLiteral("d_out")}, {1, QStringLiteral("d_in")}, {2, QStringLiteral("d_user")}};
  return out;
}

QString calls(const QString& rest) {
  return QStringLiteral("Calls \u00b7 ") + rest;
}

// The eight slot keys of a word, `width` to a row from `firstRow`.
void addSlots(StreamDeckPage& page, const QString& word, int width, int firstRow) {
  // Slots count from 1 and positions from 0, hence the s - 1. With width 5 and firstRow 0, slot 5
  // lands at (4, 0) and slot 6 at (0, 1); with width 8 the slots fill exactly one row.
  for (int s = 1; s <= 8; ++s)
    page.keys.insert({(s - 1) % width, firstRow + (s - 1) / width},
                     callKeyId(word, QStringLiteral("slot:") + QString::number(s)));
}

// The navigation row: back, talk, priority and (unless last) next.
void addNavigation(StreamDeckPage& page, int row, int nextColumn, bool last) {
  // Inserting replaces whatever the position held, so the page's own grid must leave columns 0 to
  // 2 and nextColumn of this row free. The callers pass the model's last column as nextColumn: 4
  // on the mk2 and 7 on the XL.
  page.keys.insert({0, row}, QStringLiteral("page_prev"));
  page.keys.insert({1, row}, QStringLiteral("talk"));
  page.keys.insert({2, row}, QStringLiteral("priority"));
  if (!last) page.keys.insert({nextColumn, row}, QStringLiteral("page_next"));
}

// Makes a page title from a call word: "sit_in" becomes "SIT IN". The word itself is passed by
// const reference and keeps its underscore, which the key names need.
QString wordTitle(const QString& word) {
  return word.toUpper().replace(u'_', u' ');
}

QJsonObject plugin(const char* name, const QString& uuid, const char* version) {
  return QJsonObject{{QStringLiteral("Name"), QString::fromLatin1(name)},
                     {QStringLiteral("UUID"), uuid},
                     {QStringLiteral("Version"), QString::fromLatin1(version)}};
}

QJsonObject discordPlugin() {
  return plugin("Discord", QStringLiteral("com.elgato.discord"), "2.4.0.123");
}

// The members that the actions here have in common. Callers insert what is special to one kind
// afterwards, such as "Actions" for the multi action or "States" for a dial.
QJsonObject action(const QString& uuid, const char* name, const QJsonObject& plugin, const QJsonObject& settings) {
  return QJsonObject{{QStringLiteral("LinkedTitle"), true},  {QStringLiteral("Name"), QString::fromLatin1(name)},
                     {QStringLiteral("Plugin"), plugin},     {QStringLiteral("Resources"), QJsonValue::Null},
                     {QStringLiteral("Settings"), settings}, {QStringLiteral("State"), 0},
                     {QStringLiteral("UUID"), uuid}};
}

// The settings are taken by value, so the flag is added to a copy. The flag must be true for steps
// nested in a multi action, as in the radio check, and stays false for a key's own action.
QJsonObject discordAction(const char* kind, const char* name, QJsonObject settings, bool inMultiAction = false) {
  settings.insert(QStringLiteral("isInMultiAction"), inMultiAction);
  return action(QStringLiteral("com.elgato.discord.") + QString::fromLatin1(kind), name, discordPlugin(), settings);
}

// A key without modifiers: the four modifier flags are false, in step with KeyModifiers 0. Setting
// one without the other would make the entry contradict itself.
QJsonObject hotkeyEntry(int native, int qtKey, int vKey) {
  return QJsonObject{{QStringLiteral("KeyCmd"), false},    {QStringLiteral("KeyCtrl"), false},
                     {QStringLiteral("KeyModifiers"), 0},  {QStringLiteral("KeyOption"), false},
                     {QStringLiteral("KeyShift"), false},  {QStringLiteral("NativeCode"), native},
                     {QStringLiteral("QTKeyCode"), qtKey}, {QStringLiteral("VKeyCode"), vKey}};
}

// F13 or F14, then the three empty entries the key command keeps.
QJsonObject fkeyHotkey(int n) {
  const QJsonObject empty = hotkeyEntry(146, 33554431, -1);
  // Function keys are numbered in sequence in both code sets, so one offset each serves F13 and
  // F14. For n = 13 the native and virtual codes are 124 and the Qt code is 0x100003C; for n = 14
  // each is one higher.
  const QJsonArray keys{hotkeyEntry(n + 111, n + 0x100002F, n + 111), empty, empty, empty};
  return action(QStringLiteral("com.elgato.streamdeck.system.hotkey"), "Hotkey",
                plugin("Activate a Key Command", QStringLiteral("com.elgato.streamdeck.system.hotkey"), "1.0"),
                QJsonObject{{QStringLiteral("Coalesce"), true}, {QStringLiteral("Hotkeys"), keys}});
}

// Both values are written whichever mode is chosen. The mode "set" goes with the fixed volSetValue
// of 100, while `adjust` fills volAdjustValue, the step for the mode "adjust", where a negative
// number lowers the volume.
QJsonObject volumeButton(const char* device, const char* mode, int adjust, bool inMultiAction) {
  return discordAction("volumecontrolbutton", "Volume Control",
                       QJsonObject{{QStringLiteral("device"), QString::fromLatin1(device)},
                                   {QStringLiteral("icon"), QStringLiteral("static")},
                                   {QStringLiteral("mode"), QString::fromLatin1(mode)},
                                   {QStringLiteral("volAdjustValue"), adjust},
                                   {QStringLiteral("volSetValue"), 100}},
                       inMultiAction);
}

std::optional<QJsonObject> channel(const char* kind, const char* name, const std::optional<QString>& id,
                                   const StreamDeckTeam& team, bool voice) {
  // Without an id there is nothing to point the key at, so the result is empty and keyAction hands
  // that on to its caller.
  if (!id) return std::nullopt;
  QJsonObject settings{{QStringLiteral("channel"), *id},
                       {QStringLiteral("server"), team.guildId},
                       {QStringLiteral("serverName"), team.serverName}};
  // Text channel actions go without the icon setting.
  if (voice) settings.insert(QStringLiteral("icon"), QStringLiteral("static"));
  return discordAction(kind, name, settings);
}

// The settings name no target page. Where the key leads therefore depends on the order in which
// the layout functions return their pages, and reordering those changes what to_ds, to_rider and
// the navigation keys do.
QJsonObject pageAction(bool next) {
  return action(
      next ? QStringLiteral("com.elgato.streamdeck.page.next") : QStringLiteral("com.elgato.streamdeck.page.previous"),
      next ? "Next Page" : "Previous Page", plugin("Pages", QStringLiteral("com.elgato.streamdeck.page"), "1.0"),
      QJsonObject());
}

// Runs when a call key is pressed and sends the request itself. It reads url, body and key from
// the parameters object that callAction fills, so those three names must stay the same on both
// sides. A call counts as done only with status 200 and a JSON answer whose ok is true. Otherwise
// it raises an error with the answer's reason, or with the status when there is none, such as
// "HTTP 500".
const char* const kCallScript =
    "local json = require(\"json\")\n"
    "local p = ButtonConfig.parameters\n"
    "local r = http.request({method = \"POST\", url = p.url, body = p.body, timeout_seconds = 5,\n"
    "  headers = {Authorization = \"Bearer \" .. p.key, [\"Content-Type\"] = \"application/json\"}})\n"
    "local d = json.decode(r.body)\n"
    "if r.status_code ~= 200 or d == nil or d.ok ~= true then\n"
    "  error((d ~= nil and d.reason) or (\"HTTP \" .. tostring(r.status_code)))\n"
    "end\n"
    "return nil";

}  // namespace

// Page order matters here: the page actions step through it, and streamDeckRaceLayout adds a key
// to the last page of the list.
QList<StreamDeckPage> streamDeckLayout(StreamDeckModel model) {
  switch (model) {
    case StreamDeckModel::plus:
      // The plus has two rows of four, and the names below fill all eight positions of each page.
      // No page key fits, which is why the later layouts for this model have none either.
      return {
          page(QStringLiteral("Rider"),
               {{"talk", "mute", "deafen", "radio_check"}, {"team_radio", "radio_1to1", "lounge", "general"}}, true),
          page(QStringLiteral("DS Radio"),
               {{"priority", "talk", "mute", "sound_qor_chirp"},
                {"team_radio", "radio_1to1", "staff", "sound_qor_roger"}},
               true),
          page(QStringLiteral("DS Calls"),
               {{"priority", "sound_call_attack", "sound_call_bottle", "sound_call_crash"},
                {"sound_race_start", "sound_call_regroup", "sound_call_sprint", "sound_qor_roger"}},
               true)};
    case StreamDeckModel::mk2:
      // to_ds on the first page and to_rider on the second are plain next and previous steps, so
      // these two pages must stay neighbours in this order.
      return {page(QStringLiteral("Rider"), {{"talk", "mute", "deafen", "radio_check", "to_ds"},
                                             {"team_radio", "radio_1to1", "lounge", "general", "-"},
                                             {"vol_down", "vol_up", "-", "-", "-"}}),
              page(QStringLiteral("Captain / DS"),
                   {{"priority", "talk", "mute", "team_radio", "radio_1to1"},
                    {"sound_call_attack", "sound_call_bottle", "sound_call_crash", "sound_call_regroup",
                     "sound_call_sprint"},
                    {"sound_race_start", "sound_qor_chirp", "sound_qor_roger", "staff", "to_rider"}})};
    case StreamDeckModel::xl:
      // The XL pages follow the switch, so the function returns a value on each path through it.
      break;
  }
  return {page(QStringLiteral("Rider"), {{"talk", "mute", "deafen", "radio_check", "-", "vol_down", "vol_up", "to_ds"},
                                         {"team_radio", "radio_1to1", "lounge", "general"}}),
          page(QStringLiteral("Captain / DS"),
               {{"priority", "talk", "mute", "deafen", "-", "vol_down", "vol_up", "to_rider"},
                {"team_radio", "radio_1to1", "lounge", "staff", "general"},
                {"sound_call_attack", "sound_call_bottle", "sound_call_crash", "sound_call_regroup",
                 "sound_call_sprint", "sound_race_start"},
                {"sound_qor_chirp", "sound_qor_roger"}})};
}

QList<StreamDeckPage> streamDeckRaceLayout(StreamDeckModel model) {
  QList<StreamDeckPage> pages = streamDeckLayout(model);
  // The last radio page needs a way on to the Calls pages. On the XL, (7, 3) is free because the
  // fourth row holds just two sounds.
  if (model == StreamDeckModel::xl) pages.last().keys.insert({7, 3}, QStringLiteral("page_next"));
  // The mk2 page is full, so the insert replaces a key: (3, 2) held staff, which the race profile
  // therefore lacks on this page. to_rider at (4, 2) stays.
  if (model == StreamDeckModel::mk2) pages.last().keys.insert({3, 2}, QStringLiteral("page_next"));
  // Appended after the radio pages, so page_next on the last of those leads to the Team calls and
  // page_prev there leads back.
  pages.append(streamDeckCallsLayout(model));
  return pages;
}

// Builds the general Team calls first, then role calls, then pages with one row or block of eight
// rider slots per word. The models differ in how many words fit: three on the plus, four on the
// mk2 and nine on the XL.
QList<StreamDeckPage> streamDeckCallsLayout(StreamDeckModel model) {
  QList<StreamDeckPage> pages;
  switch (model) {
    case StreamDeckModel::plus: {
      pages.append(page(calls(QStringLiteral("Team")),
                        {{"call:attack:all", "call:regroup:all", "call:crash:all", "call:hold:all"},
                         {"call:sprint:all", "call:chase:all", "call:easy:all", "call:cancel:all"}},
                        true));
      pages.append(page(calls(QStringLiteral("Roles")),
                        {{"call:get_ready:role:sprinter", "call:get_ready:role:leader", "call:pace:role:climber",
                          "call:pace:role:rouleur"},
                         {"call:protect:all", "call:tempo:all", "call:status:all", "call:follow:role:breakaway"}},
                        true));
      for (const char* word : {"follow", "cover", "go"}) {
        // The grid starts empty and addSlots fills it: four columns by two rows are exactly the
        // eight slots, which leaves no row for navigation.
        StreamDeckPage p = page(calls(wordTitle(QString::fromLatin1(word))), {}, true);
        addSlots(p, QString::fromLatin1(word), 4, 0);
        pages.append(p);
      }
      return pages;
    }
    case StreamDeckModel::mk2: {
      // The three "-" in the last row keep columns 0 to 2 free for back, talk and priority.
      // call:status:all then sits in column 3, just before page_next in column 4.
      StreamDeckPage team =
          page(calls(QStringLiteral("Team")),
               {{"call:attack:all", "call:regroup:all", "call:crash:all", "call:hold:all", "call:sprint:all"},
                {"call:chase:all", "call:tempo:all", "call:protect:all", "call:easy:all", "call:cancel:all"},
                {"-", "-", "-", "call:status:all"}});
      addNavigation(team, 2, 4, false);
      StreamDeckPage roles = page(calls(QStringLiteral("Roles")),
                                  {{"call:get_ready:role:sprinter", "call:get_ready:role:leader",
                                    "call:pace:role:climber", "call:pace:role:rouleur", "call:follow:role:breakaway"},
                                   {"call:cover:role:domestique", "call:sit_in:role:sprinter"}});
      addNavigation(roles, 2, 4, false);
      pages << team << roles;
      const QStringList words{QStringLiteral("follow"), QStringLiteral("cover"), QStringLiteral("go"),
                              QStringLiteral("sit_in")};
      // Slots 1 to 5 take the first row and 6 to 8 the second, so the third is free for
      // navigation. The words differ from one another, so comparing with the last word is true
      // once, and that page gets no page_next.
      for (const QString& word : words) {
        StreamDeckPage p = page(calls(wordTitle(word)), {});
        addSlots(p, word, 5, 0);
        addNavigation(p, 2, 4, word == words.last());
        pages.append(p);
      }
      return pages;
    }
    case StreamDeckModel::xl:
      break;
  }
  // Calls take the first three rows and navigation the fourth. Role calls share this page here,
  // where the smaller models give them a page of their own.
  StreamDeckPage team = page(calls(QStringLiteral("Team")),
                             {{"call:attack:all", "call:regroup:all", "call:crash:all", "call:hold:all",
                               "call:sprint:all", "call:chase:all", "call:tempo:all", "call:easy:all"},
                              {"call:protect:all", "call:status:all", "call:cancel:all"},
                              {"call:get_ready:role:sprinter", "call:get_ready:role:leader", "call:pace:role:climber",
                               "call:pace:role:rouleur", "call:cover:role:domestique", "call:follow:role:breakaway"}});
  addNavigation(team, 3, 7, false);
  pages.append(team);
  // One inner list is one page and one word is one row. A list may hold three words at most, as
  // the fourth row belongs to navigation.
  const QList<QStringList> riders{{QStringLiteral("follow"), QStringLiteral("cover"), QStringLiteral("go")},
                                  {QStringLiteral("sit_in"), QStringLiteral("move_up"), QStringLiteral("easy")},
                                  {QStringLiteral("lead_out"), QStringLiteral("pull"), QStringLiteral("bottle")}};
  for (qsizetype i = 0; i < riders.size(); ++i) {
    // The title counts from 1, so index 0 gives "Riders 1".
    StreamDeckPage p = page(calls(QStringLiteral("Riders ") + QString::number(i + 1)), {});
    for (qsizetype row = 0; row < riders[i].size(); ++row) addSlots(p, riders[i][row], 8, int(row));
    addNavigation(p, 3, 7, i == riders.size() - 1);
    pages.append(p);
  }
  return pages;
}

// The target may contain a colon itself: "follow" with "slot:3" gives "call:follow:slot:3".
// parseCallKey relies on this order of parts, and a word must not contain a colon.
QString callKeyId(const QString& word, const QString& target) {
  return QStringLiteral("call:") + word + u':' + target;
}

std::pair<QString, QJsonObject> parseCallKey(const QString& keyName) {
  // value() gives an empty string for a part that is not there, so a short name does not read past
  // the end of the list.
  const QStringList parts = keyName.split(u':');
  const QString word = parts.value(1);
  const QString kind = parts.value(2);
  // The slot is turned into a number so that the JSON holds 3 and not "3".
  if (kind == u"slot") return {word, QJsonObject{{QStringLiteral("slot"), parts.value(3).toInt()}}};
  if (kind == u"role") return {word, QJsonObject{{QStringLiteral("role"), parts.value(3)}}};
  // Any third part other than slot or role is read as a call to all.
  return {word, QJsonObject{{QStringLiteral("all"), true}}};
}

// For "call:follow:slot:3" the text is {"call":"follow","target":{"slot":3}}. It goes into the
// action's parameters as a string, and the script posts it as it stands.
QString streamDeckCallBody(const QString& keyName) {
  const auto [word, target] = parseCallKey(keyName);
  return QString::fromUtf8(
      streamDeckJson(QJsonObject{{QStringLiteral("call"), word}, {QStringLiteral("target"), target}}));
}

// An empty result and an exception mean different things. Empty is a known key that this team
// cannot use, so it can be left out; the exception is a name that no branch handles, which points
// to a mistake in a layout.
std::optional<QJsonObject> keyAction(const QString& keyName, const StreamDeckTeam& team) {
  if (keyName == u"talk") return fkeyHotkey(13);
  if (keyName == u"priority") return fkeyHotkey(14);
  if (keyName == u"mute") return discordAction("mute", "Mute", QJsonObject());
  if (keyName == u"deafen") return discordAction("deafen", "Deafen", QJsonObject());
  if (keyName == u"team_radio") return channel("channel.voice", "Voice Channel", team.teamRadio, team, true);
  if (keyName == u"radio_1to1") return channel("channel.voice", "Voice Channel", team.radio1to1, team, true);
  if (keyName == u"lounge") return channel("channel.voice", "Voice Channel", team.lounge, team, true);
  if (keyName == u"general") return channel("channel.text", "Text Channel", team.general, team, false);
  if (keyName == u"staff") return channel("channel.text", "Text Channel", team.staff, team, false);
  if (keyName == u"radio_check") {
    QJsonObject check =
        action(QStringLiteral("com.elgato.streamdeck.multiactions.routine"), "Multi Action",
               plugin("Multi Action", QStringLiteral("com.elgato.streamdeck.multiactions"), "1.0"), QJsonObject());
    // Sets output and input in one press. The steps are marked as nested, and both carry the mode
    // "set".
    const QJsonArray steps{volumeButton("output", "set", 4, true), volumeButton("input", "set", 4, true)};
    // The first group holds the two steps; the second is present but empty.
    check.insert(QStringLiteral("Actions"), QJsonArray{QJsonObject{{QStringLiteral("Actions"), steps}},
                                                       QJsonObject{{QStringLiteral("Actions"), QJsonArray()}}});
    return check;
  }
  if (keyName == u"vol_down") return volumeButton("output", "adjust", -5, false);
  if (keyName == u"vol_up") return volumeButton("output", "adjust", 4, false);
  // Both names give the same action. The separate names let a layout say whether the key leads to
  // a certain page or just onwards.
  if (keyName == u"to_ds" || keyName == u"page_next") return pageAction(true);
  if (keyName == u"to_rider" || keyName == u"page_prev") return pageAction(false);
  if (keyName.startsWith(u"sound_")) {
    // Drops the six characters of "sound_": "sound_call_crash" gives "call_crash", the key used in
    // both the sound list and the team's ids. A sound missing from the list falls through to the
    // exception below.
    const QString key = keyName.mid(6);
    if (const StreamDeckSound* sound = streamDeckSound(key)) {
      // A sound the team has no entry for and one whose entry is empty come out alike, as no id.
      const std::optional<QString> id = team.sounds.value(key);
      if (!id) return std::nullopt;
      return discordAction("soundboard", "Soundboard",
                           QJsonObject{{QStringLiteral("emoji_path"), sound->emoji},
                                       {QStringLiteral("guild_id"), team.guildId},
                                       {QStringLiteral("sound_id"), *id},
                                       {QStringLiteral("sound_name"), key}});
    }
  }
  // "call:" names end here as well, so a caller must send those to callAction instead.
  throw StreamDeckProfileError(QStringLiteral("unknown key ") + keyName);
}

// Unlike keyAction this has an action for any name it is given, since the call's meaning lies in
// the body and not in a channel or sound id.
QJsonObject callAction(const QString& keyName, const StreamDeckCalls& calls) {
  const QString url = calls.callUrl();
  // The script sends the real POST with what "parameters" holds, the call key included. The
  // plugin's own request fields describe just a GET of the /ping address, so changing apiUrl or
  // methodType does not change where a call goes.
  const QJsonObject settings{
      {QStringLiteral("action"), QStringLiteral("executeLua")},
      {QStringLiteral("actionScript"), QString::fromUtf8(kCallScript)},
      {QStringLiteral("apiUrl"), QString(url + QStringLiteral("/ping"))},
      {QStringLiteral("body"), QString()},
      {QStringLiteral("bodyScript"), QString()},
      {QStringLiteral("browserUrl"), QString()},
      {QStringLiteral("headers"), QJsonObject()},
      {QStringLiteral("insecureSkipVerify"), false},
      {QStringLiteral("intervalSeconds"), 0},
      {QStringLiteral("methodType"), QStringLiteral("GET")},
      {QStringLiteral("parameters"), QJsonObject{{QStringLiteral("body"), streamDeckCallBody(keyName)},
                                                 {QStringLiteral("key"), calls.key},
                                                 {QStringLiteral("url"), url}}},
      {QStringLiteral("responseJSONSelector"), QString()},
      {QStringLiteral("responseMapper"), QJsonObject()},
      {QStringLiteral("showSuccessNotification"), true},
      {QStringLiteral("titlePrefix"), QString()}};
  QJsonObject out = action(httpPluginId(), "",
                           QJsonObject{{QStringLiteral("Name"), httpPluginName()},
                                       {QStringLiteral("UUID"), httpPluginId()},
                                       {QStringLiteral("Version"), QStringLiteral("1.0.15")}},
                           settings);
  // action() takes its name as a char pointer, so it was given an empty one above; this insert
  // replaces it with the QString.
  out.insert(QStringLiteral("Name"), httpPluginName());
  return out;
}

QJsonObject dialAction(const QString& dialName) {
  QJsonObject out;
  // The two device dials differ in the device setting alone, and both use the same volValue.
  if (dialName == u"d_out" || dialName == u"d_in")
    out = discordAction("volumecontrol", "Volume Control",
                        QJsonObject{{QStringLiteral("device"),
                                     dialName == u"d_out" ? QStringLiteral("output") : QStringLiteral("input")},
                                    {QStringLiteral("volValue"), 5}});
  else if (dialName == u"d_user")
    out =
        discordAction("uservolumecontroldial", "User Volume Control",
                      QJsonObject{{QStringLiteral("user_mode"), QStringLiteral("any")}, {QStringLiteral("volume"), 5}});
  else
    throw StreamDeckProfileError(QStringLiteral("unknown dial ") + dialName);
  // Dial actions carry a list with one empty state, which the key actions do not have.
  out.insert(QStringLiteral("States"), QJsonArray{QJsonObject()});
  return out;
}

QString httpPluginName() {
  return QStringLiteral("API Monkey");
}

// Used in callAction both as the UUID of the action and as that of its plugin, so a change here
// alters both together.
QString httpPluginId() {
  return QStringLiteral("com.apimonkey.streamdeck");
}

}  // namespace qor::streamdeck
