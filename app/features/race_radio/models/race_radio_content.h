#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qor {

struct TeamContext;

// What the race radio page teaches: the Discord keybinds every member sets,
// the quick-call words, the league soundboard, the Steam Deck controls and
// the Stream Deck buttons. Constants in their display order.

// A Discord keybind the league asks every member to set; its combination
// is always "Ctrl+Shift+" and the key.
struct RadioKeybind {
  QString id;
  QString action;
  QString key;  // a function key
  QString hint;
  bool staffOnly = false;

  QString combination() const { return QStringLiteral("Ctrl+Shift+") + key; }
};

// A radio word (upper case) and what it means.
struct QuickCall {
  QString word;
  QString meaning;
  bool staff = false;
};

// A sound of the league's Discord soundboard and what it sounds like.
struct RadioSound {
  QString name;
  QString description;
};

// A Steam Deck control as printed on the device, with its action in the
// rider set and in the captain/DS set.
struct DeckControl {
  QString control;
  QString riderAction;
  QString staffAction;
};

// A Stream Deck button: the keybind its Hotkey presses and the action of
// Elgato's Discord plugin that does the same (either may be none).
struct StreamDeckButton {
  QString label;
  std::optional<QString> keybindId;
  std::optional<QString> pluginAction;
  bool staffOnly = false;
};

const QList<RadioKeybind>& radioKeybinds();
const QList<QuickCall>& quickCalls();
const QList<QuickCall>& quickAnswers();
const QList<RadioSound>& radioSounds();
const QList<DeckControl>& deckControls();
const QList<StreamDeckButton>& streamDeckButtons();

// The keybind of the table with that id (only ids of the table are asked).
const RadioKeybind& radioKeybind(const QString& id);

// The key list to paste somewhere: a title line, then "action: combination"
// per keybind (staff-only ones only for staff), each line ended by a line break.
QString radioKeybindsText(bool staff);

// The folded header's one line for a section's intro: the intro without
// "**", trimmed, up to and including its first ".", ":", "!" or "?" that
// ends the text or is followed by white space; the whole of it when there
// is none or that mark is its first character. Empty for no intro.
QString radioSectionSummary(const std::optional<QString>& intro);

// Whether the page shows staff content: league admins and executive staff,
// and holders of "comms.staff" in any of their teams.
bool raceRadioShowsStaff(const std::optional<TeamContext>& context);
// The team whose Stream Deck profile the user may download: the current
// team when it grants "comms.staff", else the first team (in the backend's
// order) that does; none otherwise.
std::optional<QString> raceRadioStaffTeam(const std::optional<TeamContext>& context);

// The parts of the page in their order, with their jump chips' labels.
enum class RaceRadioPart { basics, talk, keys, calls, callKeys, sounds, deck, streamDeck, windows, phones, staff };
const QList<RaceRadioPart>& raceRadioParts();
QString raceRadioPartLabel(RaceRadioPart part);
// The member name ("callKeys"), as the chip's key ends.
QString raceRadioPartName(RaceRadioPart part);
// Whether the part folds (all but the basics and "On the radio").
bool raceRadioPartFolds(RaceRadioPart part);

// The radio kit: the update server's address and "/radio/qor-race-radio-1.2.0.zip".
QString raceRadioKitUrl();
QString raceRadioKitFileName();

}  // namespace qor
