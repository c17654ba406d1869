/*
 * Builds a Stream Deck profile in memory: JSON manifests and key images arranged in folders and
 * packed into an uncompressed ZIP. buildStreamDeckProfileNow walks the pages of a layout, turns
 * keys and dials into actions, draws or reuses their faces, gathers the files in a map sorted by
 * path and passes them to streamDeckZip. Ids are name-based UUIDs made from the team, the model
 * and the place in the layout, and the archive's date is fixed, so equal input gives equal ids.
 * The face cache belongs to the caller and carries drawn images from one build to the next.
 */
#include "app/features/race_radio/services/stream_deck_archive.h"

#include "app/features/race_radio/models/stream_deck_json.h"
#include "app/features/race_radio/models/stream_deck_layout.h"
#include "app/features/race_radio/models/stream_deck_team.h"
#include "app/features/race_radio/services/stream_deck_key_art.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <array>

namespace qor::streamdeck {

namespace {

// The ZIP format version in tenths, so 2.0.
constexpr quint16 kVersion = 20;
// One fixed date, with the time left at zero, keeps the clock out of the archive.
constexpr quint16 kDate = 0x5D3E;  // 30 September 2026

// Holds, for each byte value, the eight shift steps of the reflected CRC-32, so streamDeckCrc32
// needs one lookup per byte. Entry 128 shifts down to 1 in seven steps and becomes 0xEDB88320 in
// the eighth.
const std::array<quint32, 256>& crcTable() {
  static const std::array<quint32, 256> table = [] {
    std::array<quint32, 256> t{};
    for (quint32 n = 0; n < 256; ++n) {
      quint32 c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// Low byte first, as ZIP requires: 0x5D3E goes out as 3E 5D. Bits above the sixteenth are dropped.
void put16(QByteArray& out, quint32 v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}

void put32(QByteArray& out, quint32 v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Ids in a profile derive from this namespace, so changing the address would give an otherwise
// equal profile new ids throughout.
const QUuid& profileNamespace() {
  static const QUuid ns = QUuid::createUuidV5(QUuid(QStringLiteral("6ba7b811-9dad-11d1-80b4-00c04fd430c8")),
                                              QByteArray("https://qorvane.com/race-radio/streamdeck"));
  return ns;
}

// Column before row: the third key of the top row is "2,0".
QString keyPosition(int column, int row) {
  return QString::number(column) + u',' + QString::number(row);
}

// The plugin of an action and those of the steps in its nested "Actions".
void collectPlugins(const QJsonObject& action, QSet<QString>& out) {
  const QJsonValue plugin = action.value(u"Plugin");
  if (plugin.isObject()) out.insert(plugin.toObject().value(u"UUID").toString());
  // A group without a "Plugin" adds nothing itself, but its steps are still visited; a missing
  // "Actions" reads as an empty array and ends the recursion.
  for (const QJsonValue& item : action.value(u"Actions").toArray()) collectPlugins(item.toObject(), out);
}

// `image` is the bare name. The folder and extension added here must match the path under which
// buildStreamDeckProfileNow stores the PNG.
QJsonObject state(const QString& image, const QString& title) {
  return QJsonObject{{QStringLiteral("FontFamily"), QString()},
                     {QStringLiteral("FontSize"), 12},
                     {QStringLiteral("FontStyle"), QString()},
                     {QStringLiteral("FontUnderline"), false},
                     {QStringLiteral("Image"), QString(QStringLiteral("Images/") + image + QStringLiteral(".png"))},
                     {QStringLiteral("OutlineThickness"), 2},
                     {QStringLiteral("ShowTitle"), false},
                     {QStringLiteral("Title"), title},
                     {QStringLiteral("TitleAlignment"), QStringLiteral("bottom")},
                     {QStringLiteral("TitleColor"), QStringLiteral("#ffffff")}};
}

// A controller without actions is written with null, not with an empty object.
QJsonValue actionsOrNull(const QJsonObject& actions) {
  return actions.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(actions);
}

QJsonObject pageManifest(const QString& name, const QJsonObject& keys, const QJsonObject& dials, bool withDials) {
  QJsonArray controllers{QJsonObject{{QStringLiteral("Actions"), actionsOrNull(keys)},
                                     {QStringLiteral("Type"), QStringLiteral("Keypad")}}};
  // Follows the model, not the page: a device with dials gets an Encoder entry even when the page
  // uses none of them.
  if (withDials)
    controllers.append(QJsonObject{{QStringLiteral("Actions"), actionsOrNull(dials)},
                                   {QStringLiteral("Type"), QStringLiteral("Encoder")}});
  return QJsonObject{{QStringLiteral("Controllers"), controllers},
                     {QStringLiteral("Icon"), QString()},
                     {QStringLiteral("Name"), name}};
}

// Every parent folder of the files, an "Images/" folder beside every
// manifest, and "Resources/".
QStringList foldersOf(const QStringList& files) {
  QSet<QString> folders{QStringLiteral("Resources/")};
  for (const QString& file : files) {
    // Cuts after each slash: "a/b/manifest.json" gives "a/" and "a/b/", and the test below adds
    // "a/b/Images/". The set drops repeats from files that share a folder.
    for (qsizetype at = file.indexOf(u'/'); at >= 0; at = file.indexOf(u'/', at + 1)) folders.insert(file.left(at + 1));
    if (file.endsWith(u"/manifest.json"))
      folders.insert(file.left(file.size() - qsizetype(std::char_traits<char>::length("manifest.json"))) +
                     QStringLiteral("Images/"));
  }
  QStringList out(folders.begin(), folders.end());
  // A set has no fixed order; sorting gives one and puts a parent before its subfolders, since its
  // name is their prefix.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

quint32 streamDeckCrc32(const QByteArray& bytes) {
  const std::array<quint32, 256>& table = crcTable();
  // CRC-32 starts with all bits set and inverts the result at the end; empty input gives 0.
  quint32 c = 0xFFFFFFFFu;
  for (const char b : bytes) c = table[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// One pass fills two buffers, the local headers with their data and the central directory, which
// are joined at the end. The two headers of an entry must agree on sizes, checksum and name.
QByteArray streamDeckZip(const QList<ZipEntry>& entries) {
  QByteArray local;
  QByteArray central;
  for (const ZipEntry& entry : entries) {
    const QByteArray name = entry.name.toUtf8();
    const QByteArray data = entry.data.value_or(QByteArray());
    const quint32 crc = entry.data ? streamDeckCrc32(data) : 0;
    // Taken before this entry's header is appended, so it points at the header's first byte; the
    // central record stores it below.
    const quint32 offset = quint32(local.size());
    local += QByteArray("PK\x03\x04", 4);
    put16(local, kVersion);
    put16(local, 0);
    // Method 0 means stored, which is why the packed and unpacked sizes are the same number.
    put16(local, 0);
    put16(local, 0);
    put16(local, kDate);
    put32(local, crc);
    put32(local, quint32(data.size()));
    put32(local, quint32(data.size()));
    put16(local, quint32(name.size()));
    put16(local, 0);
    local += name;
    local += data;

    central += QByteArray("PK\x01\x02", 4);
    put16(central, kVersion);
    put16(central, kVersion);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put16(central, kDate);
    put32(central, crc);
    put32(central, quint32(data.size()));
    put32(central, quint32(data.size()));
    put16(central, quint32(name.size()));
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    // 0x10 is the MS-DOS directory attribute. It marks entries without data, the folders; a file
    // with empty data is still a file.
    put32(central, entry.data ? 0 : 0x10);
    put32(central, offset);
    central += name;
  }
  QByteArray out = local + central;
  out += QByteArray("PK\x05\x06", 4);
  put16(out, 0);
  put16(out, 0);
  // Entries on this disk and in total, the same for a single-part archive. The fields are 16 bits
  // wide, so the count must stay below 65536.
  put16(out, quint32(entries.size()));
  put16(out, quint32(entries.size()));
  put32(out, quint32(central.size()));
  // The central directory follows the local part directly, so the size of that part is its offset.
  put32(out, quint32(local.size()));
  put16(out, 0);
  return out;
}

// The parts are joined with "|" before hashing, so their order matters and the same list gives the
// same id again.
QString streamDeckUid(const QStringList& parts) {
  return QUuid::createUuidV5(profileNamespace(), parts.join(u'|').toUtf8()).toString(QUuid::WithoutBraces);
}

QString streamDeckB32Name(const QString& uuid) {
  // Digits, then A to W without U: 32 symbols, one for each 5-bit value.
  static const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTVW";
  // `uuid` must hold 32 hexadecimal digits besides its dashes, because the loop reads 16 bytes.
  const QByteArray bytes = QByteArray::fromHex(QString(uuid).remove(u'-').toLatin1());
  // 128 bits then two zero bits: 26 groups of 5, most significant first.
  QString out;
  int bit = 0;
  for (int symbol = 0; symbol < 26; ++symbol) {
    int value = 0;
    for (int k = 0; k < 5; ++k, ++bit) {
      // A first byte of 0x6B is 01101011: its top five bits make 13, written "D", and the other
      // three begin the next symbol. Past bit 127 zeros fill the last group.
      const int b = bit < 128 ? (quint8(bytes.at(bit / 8)) >> (7 - bit % 8)) & 1 : 0;
      value = value << 1 | b;
    }
    out += QLatin1Char(kAlphabet[value]);
  }
  return out + u'Z';
}

QString noLoungeWarning() {
  return QStringLiteral("No League Lounge key: the Qorvane Dizuro server's Lounge is not known for this team.");
}

QString noSoundsWarning() {
  return QStringLiteral("No soundboard keys: the Qorvane Dizuro soundboard sounds are not known for this team.");
}

StreamDeckProfile buildStreamDeckProfileNow(const StreamDeckTeam& team, StreamDeckModel model, DeckFaceCache& faces,
                                            const std::optional<StreamDeckCalls>& calls) {
  // Both inputs are checked before anything is drawn or the cache is touched.
  validateStreamDeckTeam(team);
  if (calls) validateStreamDeckCalls(*calls);
  // The suffix keeps the ids of a team's calls profile apart from those of its radio profile.
  const QString seed = calls ? team.teamId + QStringLiteral("|calls") : team.teamId;
  const QString code = streamDeckModelCode(model);
  const QString modelId = streamDeckModelId(model);
  const StreamDeckGrid grid = streamDeckModelGrid(model);
  const int dialCount = streamDeckModelDials(model);
  const QList<StreamDeckPage> pages = calls ? streamDeckRaceLayout(model) : streamDeckLayout(model);

  const QString profileId = streamDeckUid({seed, code, QStringLiteral("profile")});
  // Folder names carry the id in upper case, while the manifests list it in lower case.
  const QString folder = QStringLiteral("Profiles/") + profileId.toUpper() + QStringLiteral(".sdProfile");
  QStringList pageIds;
  for (const StreamDeckPage& page : pages)
    pageIds.append(streamDeckUid({seed, code, QStringLiteral("page"), page.name}));
  // An extra blank page, written after the loop without name or actions. The profile manifest
  // gives it as "Default" and leaves it out of the "Pages" list.
  const QString defaultPageId = streamDeckUid({seed, code, QStringLiteral("page"), QStringLiteral("__default__")});

  QMap<QString, QByteArray> files;
  QSet<QString> plugins;
  bool noLounge = false;
  bool noSounds = false;
  for (qsizetype index = 0; index < pages.size(); ++index) {
    const StreamDeckPage& page = pages[index];
    const QString pageFolder = folder + QStringLiteral("/Profiles/") + pageIds[index].toUpper() + u'/';
    QList<std::pair<int, int>> positions = page.keys.keys();
    // Compares row first, then column, so keys are handled row by row: (4,0) comes before (0,1).
    std::sort(positions.begin(), positions.end(),
              [](const auto& a, const auto& b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
    QJsonObject keys;
    QMap<QString, QByteArray> images;
    for (const auto& [column, row] : positions) {
      const QString keyName = page.keys.value({column, row});
      // A layout that does not fit the device stops the build: with 5 columns, column 4 is the
      // last one accepted.
      if (column < 0 || column >= grid.columns || row < 0 || row >= grid.rows)
        throw StreamDeckProfileError(modelId + u'/' + page.name + QStringLiteral(": ") + keyName +
                                     QStringLiteral(" at ") + keyPosition(column, row) +
                                     QStringLiteral(" is off the device"));
      const bool isCall = keyName.startsWith(u"call:");
      std::optional<QJsonObject> made;
      if (isCall) {
        // A call key in a layout built without calls is an error, not a key to skip.
        if (!calls) throw StreamDeckProfileError(QStringLiteral("unknown key ") + keyName);
        made = callAction(keyName, *calls);
      } else {
        made = keyAction(keyName, team);
      }
      // The team has no data for this key, so its place stays empty. Lounge and sound keys set a
      // flag that becomes a note at the end.
      if (!made) {
        noLounge = noLounge || keyName == u"lounge";
        noSounds = noSounds || keyName.startsWith(u"sound_");
        continue;
      }
      QJsonObject action = *made;
      const QString position = keyPosition(column, row);
      // The id comes from the place on the page, not from the key's function, so another key put
      // there keeps it.
      action.insert(QStringLiteral("ActionID"),
                    streamDeckUid({seed, code, page.name, QStringLiteral("Keypad"), position}));
      // Steps sit two levels down, in groups. A step's id adds its group and step numbers to the
      // key's parts: the second step of the first group adds "0" and "1".
      if (action.contains(u"Actions")) {
        QJsonArray groups = action.value(u"Actions").toArray();
        for (qsizetype g = 0; g < groups.size(); ++g) {
          QJsonObject group = groups[g].toObject();
          QJsonArray steps = group.value(u"Actions").toArray();
          for (qsizetype s = 0; s < steps.size(); ++s) {
            QJsonObject step = steps[s].toObject();
            step.insert(QStringLiteral("ActionID"), streamDeckUid({seed, code, page.name, QStringLiteral("Keypad"),
                                                                   position, QString::number(g), QString::number(s)}));
            step.insert(QStringLiteral("States"), QJsonArray{QJsonObject()});
            // JSON values are copies, so the changed step goes back into its list, the list into
            // its group and the group into the action.
            steps[s] = step;
          }
          group.insert(QStringLiteral("Actions"), steps);
          groups[g] = group;
        }
        action.insert(QStringLiteral("Actions"), groups);
      }
      const QList<DeckFace> keyFaces = isCall ? QList<DeckFace>{callFace(keyName, *calls)} : streamDeckFaces(keyName);
      QJsonArray states;
      for (const DeckFace& face : keyFaces) {
        const QString cacheKey = face.cacheKey();
        auto cached = faces.constFind(cacheKey);
        // A face is drawn once per cache key; later keys, pages and builds with the same cache
        // reuse the PNG.
        if (cached == faces.constEnd()) cached = faces.insert(cacheKey, renderKeyFacePng(face));
        const QByteArray png = *cached;
        const QString digest = QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex());
        // Named after the PNG's digest, so equal pictures on a page share one name and are stored
        // once.
        const QString image = streamDeckB32Name(streamDeckUid({seed, code, QStringLiteral("image"), digest}));
        images.insert(image, png);
        states.append(state(image, face.title));
      }
      action.insert(QStringLiteral("States"), states);
      keys.insert(position, action);
      collectPlugins(action, plugins);
    }
    QJsonObject dials;
    for (auto it = page.dials.begin(); it != page.dials.end(); ++it) {
      // Dials are numbered from 0 in a single row, so dial 2 sits at "2,0"; on a model without
      // dials any dial throws.
      if (it.key() < 0 || it.key() >= dialCount)
        throw StreamDeckProfileError(modelId + u'/' + page.name + QStringLiteral(": dial ") +
                                     QString::number(it.key()));
      QJsonObject action = dialAction(it.value());
      const QString position = QString::number(it.key()) + QStringLiteral(",0");
      action.insert(QStringLiteral("ActionID"),
                    streamDeckUid({seed, code, page.name, QStringLiteral("Encoder"), position}));
      dials.insert(position, action);
      collectPlugins(action, plugins);
    }
    files.insert(pageFolder + QStringLiteral("manifest.json"),
                 streamDeckJson(pageManifest(page.name, keys, dials, dialCount > 0)));
    for (auto it = images.begin(); it != images.end(); ++it)
      files.insert(pageFolder + QStringLiteral("Images/") + it.key() + QStringLiteral(".png"), it.value());
  }
  files.insert(folder + QStringLiteral("/Profiles/") + defaultPageId.toUpper() + QStringLiteral("/manifest.json"),
               streamDeckJson(pageManifest(QString(), {}, {}, dialCount > 0)));
  const QString flavour = calls ? QStringLiteral("Calls") : QStringLiteral("Radio");
  const QJsonObject profileManifest{
      {QStringLiteral("Device"), QJsonObject{{QStringLiteral("Model"), code}, {QStringLiteral("UUID"), QString()}}},
      {QStringLiteral("Name"), QString(QStringLiteral("QOR Race ") + flavour + QStringLiteral(" - ") + team.name)},
      {QStringLiteral("Pages"), QJsonObject{{QStringLiteral("Current"), pageIds.value(0)},
                                            {QStringLiteral("Default"), defaultPageId},
                                            {QStringLiteral("Pages"), QJsonArray::fromStringList(pageIds)}}},
      {QStringLiteral("Version"), QStringLiteral("3.0")}};
  files.insert(folder + QStringLiteral("/manifest.json"), streamDeckJson(profileManifest));

  QStringList required(plugins.begin(), plugins.end());
  // The set's order can differ between runs, so the list is sorted before it is written.
  std::sort(required.begin(), required.end());
  const QJsonObject package{{QStringLiteral("AppVersion"), QStringLiteral("7.4.2.22730")},
                            {QStringLiteral("DeviceModel"), code},
                            {QStringLiteral("DeviceSettings"), QJsonValue::Null},
                            {QStringLiteral("FormatVersion"), 1},
                            {QStringLiteral("OSType"), QStringLiteral("Windows")},
                            {QStringLiteral("OSVersion"), QStringLiteral("10.0.26200")},
                            {QStringLiteral("RequiredPlugins"), QJsonArray::fromStringList(required)}};

  QList<ZipEntry> entries{{QStringLiteral("package.json"), streamDeckJson(package)}};
  // Folder entries go in ahead of the files they hold; foldersOf adds "Resources/" itself, as its
  // manifest is not in `files`.
  for (const QString& name : foldersOf(files.keys())) entries.append({name, std::nullopt});
  entries.append({QStringLiteral("Resources/manifest.json"), QByteArray("{\n  \"resources\": null\n}")});
  for (auto it = files.begin(); it != files.end(); ++it) entries.append({it.key(), it.value()});

  StreamDeckProfile profile;
  profile.fileName =
      calls ? StreamDeckProfile::raceFileName(team.name, model) : StreamDeckProfile::radioFileName(team.name, model);
  profile.bytes = streamDeckZip(entries);
  // Left-out keys do not fail the build: the profile is complete and the notes say what is absent.
  if (noLounge) profile.notes.append(noLoungeWarning());
  if (noSounds) profile.notes.append(noSoundsWarning());
  return profile;
}

QCoro::Task<StreamDeckProfile> buildStreamDeckProfile(StreamDeckTeam team, StreamDeckModel model,
                                                      std::shared_ptr<DeckFaceCache> faces,
                                                      std::optional<StreamDeckCalls> calls) {
  // Without a cache from the caller, a fresh one serves this build alone.
  if (!faces) faces = std::make_shared<DeckFaceCache>();
  // Nothing is awaited here: the whole build runs in one go on the calling thread.
  co_return buildStreamDeckProfileNow(team, model, *faces, calls);
}

}  // namespace qor::streamdeck
