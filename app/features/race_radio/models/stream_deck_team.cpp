/*
 * Gathers and checks what the key actions need to know about a team. streamDeckTeamFromPanelLinks
 * reads server and channel ids out of Discord links and, for the league's own server, adds the ids
 * from the build settings. It makes sure that the links are complete and agree on the server; the
 * form of the ids and their uniqueness are tested separately by validateStreamDeckTeam, so a built
 * team still has to go through that. Names are reduced to plain characters on the way. Call keys
 * and the server address have their own check, and faults are reported as StreamDeckProfileError.
 */
#include "app/features/race_radio/models/stream_deck_team.h"

#include "app/core/constants/build_settings.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>

namespace qor::streamdeck {

namespace {

// The pattern for the team name in validateStreamDeckTeam has the same 40 written into it, so the
// two must change together.
constexpr int kLabelMax = 40;
constexpr int kShortNameMax = 8;

// Accented letter to its plain letters.
const QHash<QString, QString>& latinTable() {
  // Built on first use and then shared. The keys are single composed characters, so a lookup must
  // use composed text: an e followed by a separate accent would not be found.
  static const QHash<QString, QString> table = [] {
    const std::pair<const char16_t*, const char*> rows[] = {
        {u"ÀÁÂÃÄÅĀĂĄ", "A"}, {u"àáâãäåāăą", "a"}, {u"Æ", "AE"},       {u"æ", "ae"},       {u"ÇĆČ", "C"},
        {u"çćč", "c"},       {u"ĎĐ", "D"},        {u"ďđ", "d"},       {u"ÈÉÊËĒĖĘĚ", "E"}, {u"èéêëēėęě", "e"},
        {u"ÌÍÎÏĪĮ", "I"},    {u"ìíîïīį", "i"},    {u"ŁĽ", "L"},       {u"łľ", "l"},       {u"ÑŃŇ", "N"},
        {u"ñńň", "n"},       {u"ÒÓÔÕÖØŌŐ", "O"},  {u"òóôõöøōő", "o"}, {u"Œ", "OE"},       {u"œ", "oe"},
        {u"Ř", "R"},         {u"ř", "r"},         {u"ŚŠŞ", "S"},      {u"śšş", "s"},      {u"ß", "ss"},
        {u"ŤŢ", "T"},        {u"ťţ", "t"},        {u"ÙÚÛÜŪŮŰŲ", "U"}, {u"ùúûüūůűų", "u"}, {u"ÝŸ", "Y"},
        {u"ýÿ", "y"},        {u"ŹŻŽ", "Z"},       {u"źżž", "z"}};
    QHash<QString, QString> out;
    for (const auto& [chars, plain] : rows)
      for (const QChar c : QString::fromUtf16(chars)) out.insert(QString(c), QString::fromLatin1(plain));
    return out;
  }();
  return table;
}

bool isPlainAscii(QChar c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// The graphemes of a text, as the user sees its characters.
QStringList graphemes(const QString& text) {
  // A letter and the marks that follow it come out as one entry, so streamDeckLatin can judge them
  // together. Empty text gives an empty list.
  QStringList out;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype from = 0;
  while (finder.toNextBoundary() != -1) {
    const qsizetype to = finder.position();
    if (to > from) out.append(text.mid(from, to - from));
    from = to;
  }
  return out;
}

// \A and \z tie the pattern to the whole text; with $ an id followed by a line break would pass as
// well.
bool isSnowflake(const QString& id) {
  static const QRegularExpression pattern(QStringLiteral("\\A[0-9]{17,20}\\z"));
  return pattern.match(id).hasMatch();
}

// Lower-case hex digits only, so the same uuid in capitals is refused.
bool isTeamUuid(const QString& id) {
  static const QRegularExpression pattern(
      QStringLiteral("\\A[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\z"));
  return pattern.match(id).hasMatch();
}

QString notAnId(const QString& label, const QString& value) {
  return label + QStringLiteral(" must be a Discord id, got ") + value;
}

// (server id, channel id) of a Discord channel address.
std::optional<std::pair<QString, QString>> channelOf(const std::optional<QUrl>& link) {
  // The path /channels/111/222 gives the pair (111, 222). Segments after the third, such as a
  // message id, are ignored. The two ids are not tested for their form here.
  if (!link || link->host().toLower() != u"discord.com") return std::nullopt;
  const QStringList segments = link->path().split(u'/', Qt::SkipEmptyParts);
  if (segments.size() < 3 || segments[0] != u"channels") return std::nullopt;
  return std::pair{segments[1], segments[2]};
}

}  // namespace

const QList<StreamDeckSound>& streamDeckSounds() {
  // The keys serve three purposes: key names in the layouts as "sound_" plus the key, names in the
  // league's sound setting, and keys of a team's sound ids. Renaming one means changing it in the
  // layouts and the setting too.
  static const QList<StreamDeckSound> sounds{
      {QStringLiteral("qor_chirp"), QStringLiteral("CHIRP"), QStringLiteral("1f4fb")},
      {QStringLiteral("qor_roger"), QStringLiteral("ROGER"), QStringLiteral("2705")},
      {QStringLiteral("race_start"), QStringLiteral("RACE\nSTART"), QStringLiteral("1f3c1")},
      {QStringLiteral("call_attack"), QStringLiteral("ATTACK"), QStringLiteral("26a1")},
      {QStringLiteral("call_bottle"), QStringLiteral("BOTTLE"), QStringLiteral("1f4a7")},
      {QStringLiteral("call_crash"), QStringLiteral("CRASH"), QStringLiteral("26a0")},
      {QStringLiteral("call_regroup"), QStringLiteral("REGROUP"), QStringLiteral("1f504")},
      {QStringLiteral("call_sprint"), QStringLiteral("SPRINT"), QStringLiteral("1f3c6")}};
  return sounds;
}

// The pointer leads into the static list, so it stays valid and must not be deleted. An unknown
// key gives nullptr.
const StreamDeckSound* streamDeckSound(const QString& key) {
  for (const StreamDeckSound& sound : streamDeckSounds())
    if (sound.key == key) return &sound;
  return nullptr;
}

// The league's Discord ids are settings of the deployment (BuildSettings):
// each build names its own league server, Lounge and soundboard.
QString leagueGuildId() {
  return BuildSettings::current().discordLeagueGuildId.trimmed();
}

QString leagueLoungeId() {
  return BuildSettings::current().discordLeagueLoungeId.trimmed();
}

// Reads pairs such as "qor_chirp=111, qor_roger = 222,other=3". Spaces around keys and ids are
// dropped, and "other" is left out because it is not in the sound list. If a key comes twice, the
// later id wins.
QHash<QString, QString> leagueSoundIds(const QString& setting) {
  QHash<QString, QString> ids;
  for (const QString& pair : setting.split(u',', Qt::SkipEmptyParts)) {
    const qsizetype at = pair.indexOf(u'=');
    // Skips an entry without an equals sign and one that begins with it.
    if (at <= 0) continue;
    const QString key = pair.left(at).trimmed();
    const QString id = pair.mid(at + 1).trimmed();
    if (!key.isEmpty() && !id.isEmpty() && streamDeckSound(key)) ids.insert(key, id);
  }
  return ids;
}

QString leagueSoundId(const QString& soundKey) {
  return leagueSoundIds(BuildSettings::current().discordLeagueSoundIds).value(soundKey);
}

QString leagueServerName() {
  return QStringLiteral("Qorvane Dizuro League");
}

QString callKeyPrefix() {
  return QStringLiteral("qorrc_");
}

// Works on one visible character at a time. The table comes first because letters such as ø, ł and
// ß do not decompose into a letter and a mark. What neither step can simplify, such as Cyrillic,
// is kept in composed form, and the callers replace it with spaces.
QString streamDeckLatin(const QString& text) {
  const QHash<QString, QString>& table = latinTable();
  QString out;
  for (const QString& grapheme : graphemes(text)) {
    const QString composed = grapheme.normalized(QString::NormalizationForm_C);
    if (const auto it = table.constFind(composed); it != table.constEnd()) {
      out += *it;
      continue;
    }
    // A plain letter under marks the table has no entry for keeps the letter.
    const QString parts = grapheme.normalized(QString::NormalizationForm_D);
    // The table has no ș, for example, but it decomposes into s and a comma below, so the s is
    // kept. A plain letter by itself has one part and is added unchanged at the end of the loop.
    bool marksOnly = parts.size() > 1 && isPlainAscii(parts[0]);
    for (qsizetype i = 1; marksOnly && i < parts.size(); ++i) marksOnly = parts[i].category() == QChar::Mark_NonSpacing;
    if (marksOnly) {
      const auto base = table.constFind(QString(parts[0]));
      out += base != table.constEnd() ? *base : QString(parts[0]);
      continue;
    }
    out += composed;
  }
  return out;
}

QString streamDeckLabel(const QString& name) {
  QString plain;
  for (const QChar c : streamDeckLatin(name)) {
    // The same characters as in the pattern for the team name in validateStreamDeckTeam, so a
    // label made here passes that test.
    const bool kept = isPlainAscii(c) || c == u' ' || c == u'.' || c == u'\'' || c == u'&' || c == u'-';
    plain += kept ? c : QChar(u' ');
  }
  // Only plain characters are left, so a cut by characters is a cut by graphemes.
  QString label = plain.simplified();
  // The cut can fall just after a space, hence the second trim.
  if (label.size() > kLabelMax) label = label.left(kLabelMax).trimmed();
  return label.isEmpty() ? QStringLiteral("Team") : label;
}

// Takes the first word in capitals, eight characters at most: "Jean-Baptiste" gives "JEAN-BAP". An
// ampersand separates words here, though a team label may keep it. A name with no usable character
// gives an empty string, which the caller must expect.
QString callKeyName(const QString& name) {
  QString plain;
  for (const QChar c : streamDeckLatin(name)) {
    const bool kept = isPlainAscii(c) || c == u'.' || c == u'\'' || c == u'-';
    plain += kept ? c : QChar(u' ');
  }
  const QStringList words = plain.split(u' ', Qt::SkipEmptyParts);
  if (words.isEmpty()) return QString();
  return words.front().toUpper().left(kShortNameMax);
}

StreamDeckTeam streamDeckTeamFromPanelLinks(const std::optional<QUrl>& general, const std::optional<QUrl>& oneToOne,
                                            const std::optional<QUrl>& staff, const QString& teamId,
                                            const QString& teamName, const std::optional<QUrl>& voice) {
  // The order counts: the server id is taken from the first entry, and the channel ids are read by
  // index below.
  const std::pair<QString, std::optional<std::pair<QString, QString>>> pairs[] = {
      {QStringLiteral("Team Radio"), channelOf(voice)},
      {QStringLiteral("Radio 1:1"), channelOf(oneToOne)},
      {QStringLiteral("#general"), channelOf(general)},
      {QStringLiteral("#staff"), channelOf(staff)}};
  // Collects the labels first, so one message names all the missing channels together.
  QStringList missing;
  for (const auto& [label, pair] : pairs)
    if (!pair) missing.append(label);
  if (!missing.isEmpty())
    throw StreamDeckProfileError(QStringLiteral("Your team's Discord channels are not all there yet (") +
                                 missing.join(QStringLiteral(", ")) +
                                 QStringLiteral("). Ask a league admin to re-sync Discord, then try again."));
  // From here on each pair is known to hold a value, which the unchecked accesses below rely on.
  const QString guild = pairs[0].second->first;
  for (const auto& [label, pair] : pairs)
    if (pair->first != guild)
      throw StreamDeckProfileError(QStringLiteral("Your team's Discord links point at different servers."));
  StreamDeckTeam team;
  team.name = streamDeckLabel(teamName);
  team.teamId = teamId;
  team.guildId = guild;
  team.teamRadio = pairs[0].second->second;
  team.radio1to1 = pairs[1].second->second;
  team.general = pairs[2].second->second;
  team.staff = pairs[3].second->second;
  // Lounge and sounds belong to the league's server. On another server they are not filled in, and
  // keyAction then gives no action for their keys.
  if (guild == leagueGuildId()) {
    team.lounge = leagueLoungeId();
    for (const StreamDeckSound& sound : streamDeckSounds()) team.sounds.insert(sound.key, leagueSoundId(sound.key));
  }
  team.serverName = leagueServerName();
  return team;
}

void validateStreamDeckTeam(const StreamDeckTeam& team) {
  static const QRegularExpression plainName(QStringLiteral("\\A[A-Za-z0-9 .'&-]{1,40}\\z"));
  // Faults are gathered and thrown together at the end, one to a line, so a single run shows them
  // all.
  QStringList faults;
  if (!plainName.match(team.name).hasMatch()) faults.append(QStringLiteral("the team name must be a short plain name"));
  if (!isTeamUuid(team.teamId)) faults.append(QStringLiteral("team_id must be the QOR team uuid"));
  if (!isSnowflake(team.guildId)) faults.append(notAnId(QStringLiteral("guild_id"), team.guildId));
  // Pointers to the team's own members, each with the label used in messages. A channel that is
  // not set is no fault.
  const std::pair<const char*, const std::optional<QString>*> channels[] = {{"team_radio", &team.teamRadio},
                                                                            {"radio_1to1", &team.radio1to1},
                                                                            {"general", &team.general},
                                                                            {"staff", &team.staff},
                                                                            {"lounge", &team.lounge}};
  for (const auto& [label, value] : channels)
    if (*value && !isSnowflake(**value)) faults.append(notAnId(QString::fromLatin1(label), **value));
  for (auto it = team.sounds.begin(); it != team.sounds.end(); ++it) {
    if (!streamDeckSound(it.key()))
      faults.append(QStringLiteral("unknown sound ") + it.key());
    else if (it.value() && !isSnowflake(*it.value()))
      faults.append(notAnId(QStringLiteral("sounds.") + it.key(), *it.value()));
  }
  // Server, channel and sound ids go into one list, and a set drops repeats: five ids of which two
  // are equal give a set of four, which is a fault. Values that are not set stay out, so two
  // missing channels do not count as equal.
  QStringList ids{team.guildId};
  for (const auto& [label, value] : channels)
    if (*value) ids.append(**value);
  for (const std::optional<QString>& id : team.sounds)
    if (id) ids.append(*id);
  if (QSet<QString>(ids.begin(), ids.end()).size() != ids.size())
    faults.append(QStringLiteral("the same Discord id is used twice"));
  if (!faults.isEmpty()) throw StreamDeckProfileError(faults.join(u'\n'));
}

// Tests the form alone: the six-character prefix, eight characters, an underscore and 43 more, 58
// in total. Whether the server accepts the key is not known here.
bool isCallKey(const QString& key) {
  static const QRegularExpression pattern(QStringLiteral("\\A") + QRegularExpression::escape(callKeyPrefix()) +
                                          QStringLiteral("[a-z2-7]{8}_[A-Za-z0-9_-]{43}\\z"));
  return pattern.match(key).hasMatch();
}

void validateStreamDeckCalls(const StreamDeckCalls& calls) {
  if (!isCallKey(calls.key)) throw StreamDeckProfileError(QStringLiteral("That is not a Qorvane Dizuro call key."));
  // A secure web origin: https with a lower-case host and an optional port,
  // no path; or the loopback, which browsers treat as secure too (the local
  // backend), where the key never leaves the computer.
  static const QRegularExpression https(QStringLiteral("\\Ahttps://[a-z0-9.-]+(:[0-9]+)?\\z"));
  static const QRegularExpression loopback(
      QStringLiteral("\\Ahttp://(localhost|127\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}|\\[::1\\])(:[0-9]+)?\\z"));
  QString base = calls.backend.toString();
  while (base.endsWith(u'/')) base.chop(1);
  // The https pattern is enough by itself; a loopback address must match its pattern and also
  // satisfy isSecureOrigin.
  const bool secure = https.match(base).hasMatch() ||
                      (loopback.match(base).hasMatch() && StreamDeckCalls::isSecureOrigin(calls.backend));
  if (!secure) throw StreamDeckProfileError(QStringLiteral("The Qorvane Dizuro server address is not https."));
}

}  // namespace qor::streamdeck
