/*
 * Supplies the fixed tables and small text rules behind the race radio page. Each table is a local
 * static built on the first call and returned by const reference, so references into it stay valid
 * until the program's static data is destroyed. Keybind ids link two of the tables: Stream Deck
 * rows name them, and a lookup turns an id back into its row. Two functions read a team context to
 * decide on staff content and the staff team, and the rest describe the page's parts and the kit's
 * download address.
 */
#include "app/features/race_radio/models/race_radio_content.h"

#include "app/core/team/team_capabilities.h"
#include "app/core/team/team_context.h"
#include "app/features/race_radio/services/plugin_installer.h"

#include <QRegularExpression>

namespace qor {

// Ids must stay in step with those named in streamDeckButtons(). The first row is also what
// radioKeybind() falls back to, so reordering changes that result.
const QList<RadioKeybind>& radioKeybinds() {
  static const QList<RadioKeybind> rows = {
      {"ptt", "Push to Talk (Normal)", "F9", "Hold it while you talk", false},
      {"mute", "Toggle Mute", "F7", "Mute or unmute your mic", false},
      {"deafen", "Toggle Deafen", "F8", "Stop or start hearing everyone", false},
      {"race_radio", "Switch to Voice Channel \u2192 Team Radio", "F12", "Join your team's Team Radio", false},
      {"one_to_one", "Switch to Voice Channel \u2192 Radio 1:1", "F6", "Join your team's Radio 1:1", false},
      {"lounge", "Switch to Voice Channel \u2192 League Lounge", "F5",
       "Join the League Lounge (open mic, for after the race)", false},
      {"priority", "Push to Talk (Priority)", "F11", "Hold it to talk on priority: everyone else gets quieter", true},
  };
  return rows;
}

const QList<QuickCall>& quickCalls() {
  static const QList<QuickCall> rows = {
      {"ATTACK", "go now, or someone just went"},
      {"COVER", "follow that move"},
      {"BOTTLE", "drink / fuel now"},
      {"CRASH", "danger: everyone listen"},
      {"REGROUP", "ease up and come back together"},
      {"SPRINT", "sprint or lead-out coming"},
      {"HOLD", "hold your position, do not chase"},
      {"EASY", "ease off, save your legs"},
  };
  return rows;
}

const QList<QuickCall>& quickAnswers() {
  static const QList<QuickCall> rows = {
      {"ROGER", "understood"},
      {"NEGATIVE", "no, or I cannot"},
      {"SAY AGAIN", "repeat that, I missed it"},
      {"EMPTY", "I am cooked, nothing left"},
      {"STATUS", "staff: everyone check in", true},
  };
  return rows;
}

const QList<RadioSound>& radioSounds() {
  static const QList<RadioSound> rows = {
      {"qor_chirp", "talk-permit chirp: \"go ahead\""},
      {"qor_roger", "roger beep: message over"},
      {"race_start", "start: three pips and a long tone"},
      {"call_attack", "ATTACK (a rising triplet, twice)"},
      {"call_bottle", "BOTTLE (two water drops)"},
      {"call_crash", "CRASH: danger, everyone listen (hi-lo alarm)"},
      {"call_regroup", "REGROUP (three falling notes)"},
      {"call_sprint", "SPRINT (a rising run of notes)"},
  };
  return rows;
}

// Only R4, R1 and Menu differ between the two sets; the other rows repeat their text so that both
// columns are filled.
const QList<DeckControl>& deckControls() {
  static const QList<DeckControl> rows = {
      {"R4", "Hold to talk", "Hold to talk on priority"},
      {"R5", "Join Team Radio", "Join Team Radio"},
      {"L4", "Mute on / off", "Mute on / off"},
      {"L5", "Hold for quick calls", "Hold for quick calls"},
      {"L1", "Join Radio 1:1", "Join Radio 1:1"},
      {"R1", "Join the League Lounge", "Hold to talk (normal)"},
      {"View", "Deafen on / off", "Deafen on / off"},
      {"Menu", "Switch to the Captain / DS set", "Switch back to the Rider set"},
  };
  return rows;
}

// The two hold-to-talk rows have no plugin action and the soundboard row has no keybind, so a
// reader must check both optionals before using them.
const QList<StreamDeckButton>& streamDeckButtons() {
  static const QList<StreamDeckButton> rows = {
      {"Talk (hold)", QStringLiteral("ptt"), std::nullopt, false},
      {"Mute", QStringLiteral("mute"), QStringLiteral("Mute"), false},
      {"Deafen", QStringLiteral("deafen"), QStringLiteral("Deafen"), false},
      {"Team Radio", QStringLiteral("race_radio"), QStringLiteral("Voice Channel \u2192 your team's Team Radio"),
       false},
      {"Radio 1:1", QStringLiteral("one_to_one"), QStringLiteral("Voice Channel \u2192 your team's Radio 1:1"), false},
      {"Lounge", QStringLiteral("lounge"), QStringLiteral("Voice Channel \u2192 Lounge"), false},
      {"Priority talk (hold)", QStringLiteral("priority"), std::nullopt, true},
      {"Soundboard sound", std::nullopt, QStringLiteral("Soundboard \u2192 a QOR sound (call_attack, \u2026)"), true},
  };
  return rows;
}

// An id that is not in the table gives the first row, "ptt", because a reference has to be
// returned.
const RadioKeybind& radioKeybind(const QString& id) {
  for (const RadioKeybind& k : radioKeybinds())
    if (k.id == id) return k;
  return radioKeybinds().front();
}

QString radioKeybindsText(bool staff) {
  QStringList lines;
  // Without staff the "priority" row is skipped, leaving six lines such as "Toggle Mute:
  // Ctrl+Shift+F7".
  for (const RadioKeybind& k : radioKeybinds())
    if (staff || !k.staffOnly) lines << k.action + QStringLiteral(": ") + k.combination();
  return QStringLiteral("Qorvane Dizuro Team Radio keys (Discord > User Settings > Keybinds > Add a Keybind)\n") +
         lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString radioSectionSummary(const std::optional<QString>& intro) {
  if (!intro) return {};
  QString clean = intro->trimmed();
  clean.remove(QStringLiteral("**"));
  // Trimmed a second time because removing the asterisks can expose spaces: "** Hold it **"
  // becomes " Hold it " first.
  clean = clean.trimmed();
  // The mark must be followed by white space or the end, so in "Use 1.2 now. Then talk" the dot
  // inside 1.2 is passed over and the result is "Use 1.2 now."
  static const QRegularExpression mark(QStringLiteral("[.:!?](\\s|$)"));
  const QRegularExpressionMatch m = mark.match(clean);
  // A mark at position 0 would leave a summary of that mark alone, so the whole text is returned
  // instead.
  if (!m.hasMatch() || m.capturedStart() == 0) return clean;
  return clean.left(m.capturedStart() + 1);
}

bool raceRadioShowsStaff(const std::optional<TeamContext>& context) {
  if (!context) return false;
  if (context->isLeagueAdmin) return true;
  // Looks through every team in the context, not just the current one, so a grant in any team is
  // enough.
  for (const QString& team : context->capabilitiesByTeam.teamIds())
    if (context->capabilitiesByTeam.value(team).contains(Capability::commsStaff)) return true;
  return false;
}

// League admin rights are not consulted here: an admin without the capability in some team sees
// the staff content but gets no team. With grants in teams A and B and B current, the answer is B;
// with neither current, it is whichever teamIds() lists first.
std::optional<QString> raceRadioStaffTeam(const std::optional<TeamContext>& context) {
  if (!context) return std::nullopt;
  if (context->teamId && context->capabilitiesFor(context->teamId).contains(Capability::commsStaff))
    return context->teamId;
  for (const QString& team : context->capabilitiesByTeam.teamIds())
    if (context->capabilitiesByTeam.value(team).contains(Capability::commsStaff)) return team;
  return std::nullopt;
}

// The order here is the page's order, independent of the enum's. A new enumerator has to be added
// to this list as well as to the label and name switches below.
const QList<RaceRadioPart>& raceRadioParts() {
  static const QList<RaceRadioPart> parts = {
      RaceRadioPart::basics,   RaceRadioPart::talk,   RaceRadioPart::keys,  RaceRadioPart::calls,
      RaceRadioPart::callKeys, RaceRadioPart::sounds, RaceRadioPart::deck,  RaceRadioPart::streamDeck,
      RaceRadioPart::windows,  RaceRadioPart::phones, RaceRadioPart::staff,
  };
  return parts;
}

QString raceRadioPartLabel(RaceRadioPart part) {
  switch (part) {
    case RaceRadioPart::basics:
      return QStringLiteral("How it works");
    case RaceRadioPart::talk:
      return QStringLiteral("On the radio");
    case RaceRadioPart::keys:
      return QStringLiteral("Discord keys");
    case RaceRadioPart::calls:
      return QStringLiteral("Quick calls");
    case RaceRadioPart::callKeys:
      return QStringLiteral("Call keys");
    case RaceRadioPart::sounds:
      return QStringLiteral("Soundboard");
    case RaceRadioPart::deck:
      return QStringLiteral("Steam Deck");
    case RaceRadioPart::streamDeck:
      return QStringLiteral("Stream Deck");
    case RaceRadioPart::windows:
      return QStringLiteral("Windows voice");
    case RaceRadioPart::phones:
      return QStringLiteral("Phones");
    case RaceRadioPart::staff:
      return QStringLiteral("Captain & DS");
  }
  // Reached only for a value outside the enumerators; with no default case, compilers that check
  // switches can point out a part that has no label.
  return {};
}

// These spell the enumerators exactly and end up in widget keys, so they are identifiers rather
// than display text.
QString raceRadioPartName(RaceRadioPart part) {
  switch (part) {
    case RaceRadioPart::basics:
      return QStringLiteral("basics");
    case RaceRadioPart::talk:
      return QStringLiteral("talk");
    case RaceRadioPart::keys:
      return QStringLiteral("keys");
    case RaceRadioPart::calls:
      return QStringLiteral("calls");
    case RaceRadioPart::callKeys:
      return QStringLiteral("callKeys");
    case RaceRadioPart::sounds:
      return QStringLiteral("sounds");
    case RaceRadioPart::deck:
      return QStringLiteral("deck");
    case RaceRadioPart::streamDeck:
      return QStringLiteral("streamDeck");
    case RaceRadioPart::windows:
      return QStringLiteral("windows");
    case RaceRadioPart::phones:
      return QStringLiteral("phones");
    case RaceRadioPart::staff:
      return QStringLiteral("staff");
  }
  return {};
}

bool raceRadioPartFolds(RaceRadioPart part) {
  // Written as exclusions, so a newly added part folds unless it is named here.
  return part != RaceRadioPart::basics && part != RaceRadioPart::talk;
}

// The download address is built from this name, so changing the version here changes both
// together.
QString raceRadioKitFileName() {
  return QStringLiteral("qor-race-radio-1.2.0.zip");
}

QString raceRadioKitUrl() {
  return QStringLiteral("https://") + QString::fromLatin1(kDeckUpdateHost) + QStringLiteral("/radio/") +
         raceRadioKitFileName();
}

}  // namespace qor
