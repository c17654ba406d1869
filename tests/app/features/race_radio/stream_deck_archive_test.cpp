// The profile archive as the Stream Deck software reads it, checked against
// the rules themselves: the test computes its own identifiers, entry order,
// CRCs and ZIP bytes, independent of the writer, and reads the archive back
// (with unzip when the machine has it).
#include "app/features/race_radio/services/stream_deck_archive.h"
#include "app/features/race_radio/models/stream_deck_json.h"
#include "app/features/race_radio/models/stream_deck_layout.h"
#include "app/features/race_radio/models/stream_deck_team.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <set>

namespace qor::streamdeck {
namespace {

const QString kTeamId = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kKey = QStringLiteral("qorrc_abcdwxyz_") + QString(43, u'Q');

QUrl channelOf(const QString& guild, const char* id) {
  return QUrl(QStringLiteral("https://discord.com/channels/") + guild + u'/' + QLatin1StringView(id));
}

// The guild decides what the profile holds: on the league guild it comes without notes, on another
// one the lounge and soundboard keys are left out and two notes are given.
StreamDeckTeam teamOn(const QString& guild) {
  return streamDeckTeamFromPanelLinks(channelOf(guild, "123456789012345603"), channelOf(guild, "123456789012345602"),
                                      channelOf(guild, "123456789012345604"), kTeamId, QStringLiteral("Team Nova"),
                                      channelOf(guild, "123456789012345605"));
}

StreamDeckCalls callSettings() {
  return StreamDeckCalls{kKey, QUrl(QStringLiteral("https://abc.example.co/")), {{3, QStringLiteral("Tove Marsh")}}};
}

// --- The rules, written out again for the test ---

quint32 crcOf(const QByteArray& bytes) {
  quint32 crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc ^= quint8(byte);
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied exactly when a 1 is shifted out. Bits leave at the low end, hence the reflected form
    // 0xEDB88320.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// SHA-1 over the raw namespace bytes followed by the name, cut from 20 bytes to 16. Equal input
// gives an equal id on any machine, so the test can foretell the names in the archive.
QByteArray uuid5(const QByteArray& ns, const QByteArray& name) {
  QByteArray d = QCryptographicHash::hash(QByteArray(ns + name), QCryptographicHash::Sha1).left(16);
  // The high half of byte 6 is set to the version, 5, and the top two bits of byte 8 to the
  // variant, binary 10. A hash with 0xFF in both places ends up with 0x5F and 0xBF.
  d[6] = char((quint8(d[6]) & 0x0F) | 0x50);
  d[8] = char((quint8(d[8]) & 0x3F) | 0x80);
  return d;
}

QString uuidText(const QByteArray& b) {
  const QString hex = QString::fromLatin1(b.toHex());
  return hex.mid(0, 8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) + u'-' + hex.mid(20);
}

QString uid(const QStringList& parts) {
  static const QByteArray ns =
      uuid5(QByteArray::fromHex("6ba7b8119dad11d180b400c04fd430c8"), "https://qorvane.com/race-radio/streamdeck");
  // The bar between parts keeps lists apart that would otherwise join to the same text: the parts
  // a and 1 hash as a|1, the single part a1 as a1.
  return uuidText(uuid5(ns, parts.join(u'|').toUtf8()));
}

// Writes an id as 26 digits of five bits each and a closing Z, 27 characters in all. The alphabet
// leaves out U, so the digit for 31 is W.
QString b32(const QString& uuid) {
  QString bits;
  for (const char byte : QByteArray::fromHex(QString(uuid).remove(u'-').toLatin1()))
    bits += QStringLiteral("%1").arg(quint8(byte), 8, 2, QChar(u'0'));
  // 128 bits do not divide by five, so two zero bits bring them to 130. The last digit therefore
  // holds three bits of the id and two of padding.
  bits += QStringLiteral("00");
  QString out;
  for (int i = 0; i < 130; i += 5) out += QChar(u"0123456789ABCDEFGHIJKLMNOPQRSTVW"[bits.mid(i, 5).toInt(nullptr, 2)]);
  return out + u'Z';
}

void le(QByteArray& out, quint64 v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// The archive of the entries as the container rules give it.
QByteArray zipOf(const QList<std::pair<QString, std::optional<QByteArray>>>& entries) {
  QByteArray locals;
  QByteArray central;
  // An entry without data is a folder. It gets CRC 0 and size 0, just as an empty file would, so
  // besides the slash in its name it is the attribute 0x10 that marks it.
  for (const auto& [name, data] : entries) {
    const QByteArray n = name.toUtf8();
    const QByteArray bytes = data.value_or(QByteArray());
    const quint32 crc = data ? crcOf(bytes) : 0;
    // This run of fields is identical in the local and the central header, so it is built once.
    // The fixed time and date matter: with a clock in them, two builds of one profile could not
    // have the same bytes.
    QByteArray fields;
    le(fields, 0, 2);       // time
    le(fields, 0x5D3E, 2);  // date
    le(fields, crc, 4);
    le(fields, quint32(bytes.size()), 4);
    le(fields, quint32(bytes.size()), 4);
    le(fields, quint32(n.size()), 2);
    le(fields, 0, 2);
    QByteArray c = QByteArray::fromHex("504b0102") + QByteArray::fromHex("1400140000000000") + fields;
    le(c, 0, 6);
    le(c, data ? 0 : 0x10, 4);
    // The size of the locals so far is the offset of this entry's local header, so it must be read
    // before the header and data are appended below.
    le(c, quint32(locals.size()), 4);
    central += c + n;
    locals += QByteArray::fromHex("504b0304") + QByteArray::fromHex("140000000000") + fields + n + bytes;
  }
  QByteArray end = QByteArray::fromHex("504b050600000000");
  le(end, quint32(entries.size()), 2);
  le(end, quint32(entries.size()), 2);
  le(end, quint32(central.size()), 4);
  le(end, quint32(locals.size()), 4);
  le(end, 0, 2);
  return locals + central + end;
}

quint32 read(const QByteArray& b, qsizetype at, int bytes) {
  quint32 v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | quint8(b.at(at + i));
  return v;
}

struct Read {
  QString name;
  QByteArray data;
  quint32 attributes = 0;
};

// The entries through the central directory, each checked against its local header.
QList<Read> readZip(const QByteArray& zip) {
  QList<Read> out;
  // The end record is 22 bytes long when the archive has no trailing comment, so it is looked for
  // at one fixed place. The checks that follow pin it: the signature must stand there, and
  // directory offset plus directory size must lead back to it.
  const qsizetype end = zip.size() - 22;
  EXPECT_EQ(zip.mid(end, 4), QByteArray::fromHex("504b0506"));
  const int count = int(read(zip, end + 10, 2));
  qsizetype at = read(zip, end + 16, 4);
  EXPECT_EQ(at + read(zip, end + 12, 4), end);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(zip.mid(at, 4), QByteArray::fromHex("504b0102"));
    const int nameLength = int(read(zip, at + 28, 2));
    Read entry;
    entry.name = QString::fromUtf8(zip.mid(at + 46, nameLength));
    entry.attributes = read(zip, at + 38, 4);
    const qsizetype local = read(zip, at + 42, 4);
    EXPECT_EQ(zip.mid(local, 4), QByteArray::fromHex("504b0304"));
    EXPECT_EQ(read(zip, local + 8, 2), 0u);  // stored
    // The data follows the 30-byte local header and the name. The name length comes from the
    // central header and no extra field is allowed for, which fits an archive whose extra lengths
    // are zero.
    entry.data = zip.mid(local + 30 + nameLength, read(zip, at + 20, 4));
    EXPECT_EQ(read(zip, at + 16, 4), crcOf(entry.data)) << entry.name.toStdString();
    out.append(entry);
    // Steps over the fixed 46 bytes and the name alone; after the last entry the position must
    // land exactly on the end record.
    at += 46 + nameLength;
  }
  EXPECT_EQ(at, end);
  return out;
}

QJsonObject jsonOf(const QList<Read>& entries, const QString& name) {
  for (const Read& e : entries)
    if (e.name == name) return QJsonDocument::fromJson(e.data).object();
  ADD_FAILURE() << "no " << name.toStdString();
  return {};
}

// The order is part of the expectation: the main manifest lists the page ids in this order and
// opens on the first. The names count too, since uid() hashes them into folder names. A race
// profile adds its pages at the end and leaves the earlier ones in place.
QStringList pageNames(StreamDeckModel model, bool race) {
  const QString c = QStringLiteral("Calls \u00b7 ");
  switch (model) {
    case StreamDeckModel::plus:
      return QStringList{"Rider", "DS Radio", "DS Calls"} +
             (race ? QStringList{c + "Team", c + "Roles", c + "FOLLOW", c + "COVER", c + "GO"} : QStringList());
    case StreamDeckModel::mk2:
      return QStringList{"Rider", "Captain / DS"} +
             (race ? QStringList{c + "Team", c + "Roles", c + "FOLLOW", c + "COVER", c + "GO", c + "SIT IN"}
                   : QStringList());
    case StreamDeckModel::xl:
      break;
  }
  return QStringList{"Rider", "Captain / DS"} +
         (race ? QStringList{c + "Team", c + "Riders 1", c + "Riders 2", c + "Riders 3"} : QStringList());
}

struct ArchiveCase {
  const char* name;
  StreamDeckModel model;
  bool race;
};

void PrintTo(const ArchiveCase& c, std::ostream* os) {
  *os << c.name;
}

class StreamDeckArchiveTest : public ::testing::TestWithParam<ArchiveCase> {};

// Builds the expected archive from computed names and the contents found in the real one, then
// compares the two byte for byte. That covers order, headers and CRCs; the documents are then
// checked on their own by parsing them.
TEST_P(StreamDeckArchiveTest, IsTheArchiveTheRulesGive) {
  const ArchiveCase c = GetParam();
  const StreamDeckTeam team = teamOn(leagueGuildId());
  const std::optional<StreamDeckCalls> calls = c.race ? std::optional(callSettings()) : std::nullopt;
  DeckFaceCache faces;
  const StreamDeckProfile profile = buildStreamDeckProfileNow(team, c.model, faces, calls);
  // A race profile extends the seed, and uid() joins with bars, so its ids hash team|calls|code
  // where the radio profile hashes team|code. This keeps the ids of the two profiles apart.
  const QString seed = c.race ? kTeamId + QStringLiteral("|calls") : kTeamId;
  const QString code = streamDeckModelCode(c.model);
  EXPECT_EQ(profile.fileName, QStringLiteral("QOR Race %1 - Team Nova (%2).streamDeckProfile")
                                  .arg(c.race ? "Calls" : "Radio", streamDeckModelLabel(c.model)));
  EXPECT_TRUE(profile.notes.isEmpty());

  const QList<Read> read = readZip(profile.bytes);
  // The files, by the rules: the manifests and, per page folder, images named from their bytes.
  const QString folder = QStringLiteral("Profiles/") + uid({seed, code, "profile"}).toUpper() + ".sdProfile";
  const QStringList pages = pageNames(c.model, c.race);
  std::set<QString> files{
      folder + "/manifest.json",
      folder + "/Profiles/" + uid({seed, code, "page", "__default__"}).toUpper() + "/manifest.json"};
  for (const QString& page : pages)
    files.insert(folder + "/Profiles/" + uid({seed, code, "page", page}).toUpper() + "/manifest.json");
  QMap<QString, QByteArray> data;
  for (const Read& e : read) {
    data.insert(e.name, e.data);
    if (!e.name.endsWith(u".png")) continue;
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(e.data, QCryptographicHash::Sha256).toHex());
    const QString expected = b32(uid({seed, code, "image", digest}));
    EXPECT_EQ(e.name.section(u'/', -1), expected + ".png");
    EXPECT_EQ(expected.size(), 27);
    files.insert(e.name);
  }
  std::set<QString> folders{QStringLiteral("Resources/")};
  for (const QString& file : files) {
    // Adds every parent of the file: Profiles/X.sdProfile/manifest.json gives Profiles/ and
    // Profiles/X.sdProfile/. The next line cuts the 13 characters of manifest.json to put an
    // Images/ folder beside each manifest, whether or not it holds an image.
    for (int i = 1; i < file.count(u'/') + 1; ++i) folders.insert(file.section(u'/', 0, i - 1) + u'/');
    if (file.endsWith(u"/manifest.json")) folders.insert(file.chopped(13) + "Images/");
  }
  // package.json comes first, then the sorted folders, the resources manifest and the sorted
  // files. The resources manifest is kept out of the file set, so it gets no Images/ folder and
  // its parent had to be seeded by hand.
  QList<std::pair<QString, std::optional<QByteArray>>> expected{{"package.json", data.value("package.json")}};
  for (const QString& f : folders) expected.append({f, std::nullopt});
  expected.append({"Resources/manifest.json", QByteArray("{\n  \"resources\": null\n}")});
  for (const QString& f : files) expected.append({f, data.value(f)});
  QStringList names;
  for (const Read& e : read) names << e.name;
  QStringList expectedNames;
  for (const auto& e : expected) expectedNames << e.first;
  ASSERT_EQ(names, expectedNames);
  EXPECT_EQ(profile.bytes, zipOf(expected));  // byte for byte
  for (const Read& e : read) EXPECT_EQ(e.attributes, e.name.endsWith(u'/') ? 0x10u : 0u) << e.name.toStdString();
  EXPECT_TRUE(folders.count(folder + "/Images/"));

  // The documents: canonical, the page ids in layout order, the key ids of their positions.
  for (const Read& e : read) {
    // Parsing and writing again must give the same bytes, which shows that a document is in
    // canonical form. The resources manifest is written with line breaks and indentation, so it is
    // left out here and compared as fixed text above.
    if (e.name.endsWith(u".json") && e.name != u"Resources/manifest.json") {
      EXPECT_EQ(e.data, streamDeckJson(QJsonDocument::fromJson(e.data).object())) << e.name.toStdString();
    }
  }
  const QJsonObject manifest = jsonOf(read, folder + "/manifest.json");
  QJsonArray pageIds;
  for (const QString& page : pages) pageIds.append(uid({seed, code, "page", page}));
  EXPECT_EQ(manifest.value("Pages").toObject().value("Pages").toArray(), pageIds);
  EXPECT_EQ(manifest.value("Pages").toObject().value("Current").toString(), pageIds.at(0).toString());
  EXPECT_EQ(manifest.value("Name").toString(),
            QStringLiteral("QOR Race %1 - Team Nova").arg(c.race ? "Calls" : "Radio"));
  const QJsonObject first = jsonOf(read, folder + "/Profiles/" + pageIds.at(0).toString().toUpper() + "/manifest.json");
  const QJsonObject talk =
      first.value("Controllers").toArray().at(0).toObject().value("Actions").toObject().value("0,0").toObject();
  EXPECT_EQ(talk.value("ActionID").toString(), uid({seed, code, "Rider", "Keypad", "0,0"}));
  EXPECT_EQ(talk.value("UUID").toString(), "com.elgato.streamdeck.system.hotkey");

  const bool dials = c.model == StreamDeckModel::plus;
  const QByteArray blank =
      dials
          ? R"({"Controllers":[{"Actions":null,"Type":"Keypad"},{"Actions":null,"Type":"Encoder"}],"Icon":"","Name":""})"
          : R"({"Controllers":[{"Actions":null,"Type":"Keypad"}],"Icon":"","Name":""})";
  EXPECT_EQ(data.value(folder + "/Profiles/" + uid({seed, code, "page", "__default__"}).toUpper() + "/manifest.json"),
            blank);

  QStringList plugins{"com.elgato.discord", "com.elgato.streamdeck.multiactions",
                      "com.elgato.streamdeck.system.hotkey"};
  if (c.model != StreamDeckModel::plus) plugins << "com.elgato.streamdeck.page";
  if (c.race) plugins << httpPluginId();
  plugins.sort();
  EXPECT_EQ(
      data.value("package.json"),
      QByteArray(R"({"AppVersion":"7.4.2.22730","DeviceModel":")") + code.toLatin1() +
          R"(","DeviceSettings":null,"FormatVersion":1,"OSType":"Windows","OSVersion":"10.0.26200","RequiredPlugins":[")" +
          plugins.join(R"(",")").toLatin1() + "\"]}");

  // The same team, model and flavour: the same bytes, drawn faces reused.
  const qsizetype drawn = faces.size();
  EXPECT_EQ(buildStreamDeckProfileNow(team, c.model, faces, calls).bytes, profile.bytes);
  // The second build gets the cache with the faces of the first one in it, so an unchanged size
  // shows that no face was stored under a new key.
  EXPECT_EQ(faces.size(), drawn);

  const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
  if (!unzip.isEmpty()) {
    QTemporaryDir dir;
    QFile file(dir.filePath("p.zip"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(profile.bytes);
    file.close();
    QProcess process;
    // The -t option reads the entries and checks their CRCs without extracting anything. On a
    // machine without unzip this part is passed over.
    process.start(unzip, {QStringLiteral("-t"), file.fileName()});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
  }
}

// The name function gives each run a readable ending such as PlusRadio in place of an index.
// GoogleTest allows letters, digits and underscores there, and the case names keep to that.
INSTANTIATE_TEST_SUITE_P(Models, StreamDeckArchiveTest,
                         ::testing::Values(ArchiveCase{"PlusRadio", StreamDeckModel::plus, false},
                                           ArchiveCase{"PlusRace", StreamDeckModel::plus, true},
                                           ArchiveCase{"Mk2Radio", StreamDeckModel::mk2, false},
                                           ArchiveCase{"Mk2Race", StreamDeckModel::mk2, true},
                                           ArchiveCase{"XlRadio", StreamDeckModel::xl, false},
                                           ArchiveCase{"XlRace", StreamDeckModel::xl, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StreamDeckArchiveTest, ARaceProfileSharesNoIdentifierWithTheRadioProfile) {
  DeckFaceCache faces;
  const StreamDeckTeam team = teamOn(leagueGuildId());
  const QList<Read> radio = readZip(buildStreamDeckProfileNow(team, StreamDeckModel::xl, faces, std::nullopt).bytes);
  const QList<Read> race = readZip(buildStreamDeckProfileNow(team, StreamDeckModel::xl, faces, callSettings()).bytes);
  // Names with more than one slash lie inside the profile folder. The others, such as
  // package.json, Profiles/ and Resources/manifest.json, are the same in both archives and would
  // fail the comparison.
  QSet<QString> radioNames;
  for (const Read& e : radio)
    if (e.name.count(u'/') > 1) radioNames.insert(e.name);
  for (const Read& e : race) EXPECT_FALSE(radioNames.contains(e.name)) << e.name.toStdString();
}

TEST(StreamDeckArchiveTest, AKeyOnTwoPagesHasItsImageInEachPageFolder) {
  DeckFaceCache faces;
  const QList<Read> read =
      readZip(buildStreamDeckProfileNow(teamOn(leagueGuildId()), StreamDeckModel::xl, faces, std::nullopt).bytes);
  QMap<QString, QStringList> foldersByImage;
  for (const Read& e : read)
    if (e.name.endsWith(u".png")) foldersByImage[e.name.section(u'/', -1)] << e.name.section(u'/', 0, -3);
  // The cache key is title, caption and one more field, joined by the character 0x1f. The last
  // digit is added separately because \x1f1 in one literal would be read as a single longer
  // escape. A key not in the cache would yield empty bytes, whose digest names no image here, and
  // the count below would be 0.
  const QString talk =
      b32(uid({kTeamId, streamDeckModelCode(StreamDeckModel::xl), "image",
               QString::fromLatin1(QCryptographicHash::hash(faces.value(QStringLiteral("TALK\x1fHOLD\x1f") + "1"),
                                                            QCryptographicHash::Sha256)
                                       .toHex())})) +
      ".png";
  EXPECT_EQ(foldersByImage.value(talk).size(), 2);
}

TEST(StreamDeckArchiveTest, ATeamOffTheLeagueServerGetsNoLoungeOrSoundKeysAndBothWarnings) {
  DeckFaceCache faces;
  const StreamDeckProfile profile =
      buildStreamDeckProfileNow(teamOn(QStringLiteral("923456789012345601")), StreamDeckModel::xl, faces, std::nullopt);
  EXPECT_EQ(profile.notes,
            (QStringList{"No League Lounge key: the Qorvane Dizuro server's Lounge is not known for this team.",
                         "No soundboard keys: the Qorvane Dizuro soundboard sounds are not known for this team."}));
  const QList<Read> read = readZip(profile.bytes);
  const QString code = streamDeckModelCode(StreamDeckModel::xl);
  const QString folder = QStringLiteral("Profiles/") + uid({kTeamId, code, "profile"}).toUpper() + ".sdProfile";
  const QJsonObject rider =
      jsonOf(read, folder + "/Profiles/" + uid({kTeamId, code, "page", "Rider"}).toUpper() + "/manifest.json");
  const QJsonObject keys = rider.value("Controllers").toArray().at(0).toObject().value("Actions").toObject();
  EXPECT_FALSE(keys.contains("2,1"));  // the lounge's place stays empty
  EXPECT_TRUE(keys.contains("3,1"));
  QByteArray everything;
  for (const Read& e : read) everything += e.data;
  EXPECT_FALSE(everything.contains("soundboard"));
}

TEST(StreamDeckArchiveTest, RefusesATeamOrCallsThatFailTheirChecks) {
  DeckFaceCache faces;
  StreamDeckTeam team = teamOn(leagueGuildId());
  team.teamId = QStringLiteral("T");
  EXPECT_THROW(buildStreamDeckProfileNow(team, StreamDeckModel::xl, faces, std::nullopt), StreamDeckProfileError);
  StreamDeckCalls calls = callSettings();
  calls.key = QStringLiteral("qorrc_short");
  EXPECT_THROW(buildStreamDeckProfileNow(teamOn(leagueGuildId()), StreamDeckModel::xl, faces, calls),
               StreamDeckProfileError);
  EXPECT_TRUE(faces.isEmpty());  // refused before anything is drawn
}

TEST(StreamDeckArchiveTest, UidsAndNamesOfTheRules) {
  EXPECT_EQ(streamDeckUid({"a", "1"}), uid({"a", "1"}));
  // All ones give 25 digits of 31 and a last group 11100, which is 28, the letter S. The id ending
  // in 1 leaves 00100, the digit 4.
  EXPECT_EQ(streamDeckB32Name("ffffffff-ffff-ffff-ffff-ffffffffffff"), QString(25, u'W') + "SZ");
  EXPECT_EQ(streamDeckB32Name("00000000-0000-0000-0000-000000000001"), QString(24, u'0') + "04Z");
  EXPECT_EQ(streamDeckCrc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(streamDeckJson(QJsonObject{
                {"b", QJsonArray{1, -5, true, QJsonValue::Null}}, {"a", "\u00b7 \"q\" \\ \n\x01"}, {"B", 2.5}}),
            QByteArray("{\"B\":2.5,\"a\":\"\u00b7 \\\"q\\\" \\\\ \\n\\u0001\",\"b\":[1,-5,true,null]}"));
}

}  // namespace
}  // namespace qor::streamdeck
