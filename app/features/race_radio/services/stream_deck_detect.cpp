/*
 * Finds out what a computer has of the Stream Deck by reading the text output of two system tools
 * and probing a few paths. detect() picks the tools and paths for the host and hands them to
 * detectOn(), which starts both commands, does the path and manifest probes, then feeds the
 * outputs to that host's parsers. The parsers yield USB product ids, which streamDeckDevices()
 * turns into devices. A command or probe that fails counts as nothing found, so a result still
 * comes back.
 */
#include "app/features/race_radio/services/stream_deck_detect.h"

#include <QRegularExpression>

#include <algorithm>

namespace qor {

namespace {

const QString kPluginId = QStringLiteral("com.qorvaneracing.qor.sdPlugin");
const QString kMacApp = QStringLiteral("/Applications/Elgato Stream Deck.app");

struct ProductRow {
  int id;
  StreamDeckDeviceModel model;
};
constexpr ProductRow kProducts[] = {
    {0x0060, StreamDeckDeviceModel::original}, {0x006D, StreamDeckDeviceModel::original},
    {0x0080, StreamDeckDeviceModel::mk2},      {0x00A5, StreamDeckDeviceModel::mk2},
    {0x0063, StreamDeckDeviceModel::mini},     {0x0090, StreamDeckDeviceModel::mini},
    {0x006C, StreamDeckDeviceModel::xl},       {0x008F, StreamDeckDeviceModel::xl},
    {0x0084, StreamDeckDeviceModel::plus},     {0x009A, StreamDeckDeviceModel::neo},
    {0x0086, StreamDeckDeviceModel::pedal},
};

void appendOnce(QList<int>& ids, int id) {
  if (!ids.contains(id)) ids.append(id);
}

// A Windows folder from the environment: an absolute drive path, else the fallback.
QString windowsFolder(const std::optional<QString>& value, const QString& fallback) {
  // The pattern has to cover the whole value, so a relative path, a network share or a value with
  // a line break gives the fallback.
  static const QRegularExpression drive(
      QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z]:\\\\[^\"<>|?*\\r\\n]*")));
  if (!value || !drive.match(*value).hasMatch()) return fallback;
  // Callers append a part that starts with a backslash: "D:\Apps\" becomes "D:\Apps" first.
  QString folder = *value;
  while (folder.endsWith(QLatin1Char('\\'))) folder.chop(1);
  return folder;
}

}  // namespace

QString streamDeckModelLabel(StreamDeckDeviceModel model) {
  switch (model) {
    case StreamDeckDeviceModel::original:
      return QStringLiteral("Stream Deck");
    case StreamDeckDeviceModel::mk2:
      return QStringLiteral("Stream Deck MK.2");
    case StreamDeckDeviceModel::mini:
      return QStringLiteral("Stream Deck Mini");
    case StreamDeckDeviceModel::xl:
      return QStringLiteral("Stream Deck XL");
    case StreamDeckDeviceModel::plus:
      return QStringLiteral("Stream Deck +");
    case StreamDeckDeviceModel::neo:
      return QStringLiteral("Stream Deck Neo");
    case StreamDeckDeviceModel::pedal:
      return QStringLiteral("Stream Deck Pedal");
  }
  // Reached only by a value outside the enumerators; without a default case a compiler can warn
  // when a new model is not handled above.
  return QStringLiteral("Stream Deck");
}

int streamDeckModelKeys(StreamDeckDeviceModel model) {
  switch (model) {
    case StreamDeckDeviceModel::original:
    case StreamDeckDeviceModel::mk2:
      return 15;
    case StreamDeckDeviceModel::mini:
      return 6;
    case StreamDeckDeviceModel::xl:
      return 32;
    case StreamDeckDeviceModel::plus:
    case StreamDeckDeviceModel::neo:
      return 8;
    case StreamDeckDeviceModel::pedal:
      // No display keys: streamDeckDevices() leaves out a known model that has 0 here.
      return 0;
  }
  return 0;
}

std::optional<StreamDeckDeviceModel> streamDeckModelOf(int productId) {
  for (const ProductRow& row : kProducts)
    if (row.id == productId) return row.model;
  return std::nullopt;
}

QString StreamDeckDetection::headline() const {
  if (!supported)
    return QStringLiteral("Pair a Stream Deck from the Qorvane Dizuro app on the computer it is plugged into.");
  // Only the first device names the headline, so the order of the devices matters.
  std::optional<QString> name;
  if (!devices.isEmpty())
    name = devices.first().model ? streamDeckModelLabel(*devices.first().model) : QStringLiteral("A Stream Deck");
  if (name && appInstalled) return *name + QStringLiteral(" found \u2014 set up QOR in one click");
  if (name) return *name + QStringLiteral(" found \u2014 install the Elgato Stream Deck app first, then set up QOR");
  if (appInstalled)
    return QStringLiteral("The Stream Deck app is installed \u2014 plug in your Stream Deck to set up QOR");
  return QStringLiteral("No Stream Deck found on this computer");
}

bool parseWindowsTasklist(const QString& output) {
  return output.toLower().contains(QStringLiteral("streamdeck.exe"));
}

QList<int> parseWindowsPnp(const QString& output) {
  static const QRegularExpression re(QStringLiteral("USB\\\\VID_0FD9&PID_([0-9A-F]{4})"),
                                     QRegularExpression::CaseInsensitiveOption);
  QList<int> ids;
  // The four digits are hexadecimal: PID_006D gives 109. An id seen on several lines is kept once,
  // at its first place.
  for (const QRegularExpressionMatch& m : re.globalMatch(output)) appendOnce(ids, m.captured(1).toInt(nullptr, 16));
  return ids;
}

bool parseMacPgrep(const QString& output) {
  static const QRegularExpression re(QStringLiteral("^\\s*\\d+\\s*$"), QRegularExpression::MultilineOption);
  return re.match(output).hasMatch();
}

QList<int> parseMacIoreg(const QString& output) {
  static const QRegularExpression vendor(QStringLiteral("\"idVendor\"\\s*=\\s*(\\d+)"));
  static const QRegularExpression product(QStringLiteral("\"idProduct\"\\s*=\\s*(\\d+)"));
  QList<int> ids;
  // Each "+-o " starts a node of the ioreg tree, so a vendor id is paired only with the product id
  // of its own node. ioreg prints decimals: "idVendor" = 4057 is 0x0FD9, and "idProduct" = 109 is
  // 0x006D.
  for (const QString& piece : output.split(QStringLiteral("+-o "))) {
    const QRegularExpressionMatch v = vendor.match(piece);
    const QRegularExpressionMatch p = product.match(piece);
    if (!v.hasMatch() || !p.hasMatch()) continue;
    bool vendorOk = false;
    bool productOk = false;
    const qlonglong vendorId = v.captured(1).toLongLong(&vendorOk);
    const qlonglong productId = p.captured(1).toLongLong(&productOk);
    // A number too large for 64 bits fails its conversion, and USB product ids have 16 bits; such
    // nodes are skipped, so the cast to int loses nothing.
    if (vendorOk && productOk && vendorId == kElgatoVendorId && productId <= 0xFFFF)
      appendOnce(ids, static_cast<int>(productId));
  }
  return ids;
}

std::optional<QString> parsePluginManifestVersion(const std::optional<QString>& manifest) {
  if (!manifest) return std::nullopt;
  static const QRegularExpression re(QStringLiteral("\"Version\"\\s*:\\s*\"([0-9]+(?:\\.[0-9]+){1,3})\""));
  const QRegularExpressionMatch m = re.match(*manifest);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1);
}

QList<DetectedStreamDeck> streamDeckDevices(const QList<int>& productIds) {
  QList<DetectedStreamDeck> out;
  for (int id : productIds) {
    const std::optional<StreamDeckDeviceModel> model = streamDeckModelOf(id);
    if (model && streamDeckModelKeys(*model) == 0) continue;
    // 0x0060 and 0x006D are both the original model: given in that order, only 0x0060 stays.
    // Without the test of model first, two different unknown ids would compare equal as empty
    // optionals and be merged.
    if (model && std::any_of(out.begin(), out.end(), [&](const DetectedStreamDeck& d) { return d.model == model; }))
      continue;
    out.append(DetectedStreamDeck{id, model});
  }
  return out;
}

int compareDeckVersions(const QString& a, const QString& b) {
  const QStringList pa = a.split(QLatin1Char('.'));
  const QStringList pb = b.split(QLatin1Char('.'));
  // Runs to the end of the longer version, a missing part counting 0. Parts compare as numbers:
  // for "1.10" and "1.9" the second step has 10 against 9 and returns 1, where text order would
  // say the reverse.
  const qsizetype n = std::max(pa.size(), pb.size());
  for (qsizetype i = 0; i < n; ++i) {
    bool ok = false;
    const qlonglong x = i < pa.size() ? pa[i].toLongLong(&ok) : 0;
    const qlonglong xa = ok ? x : 0;
    // When b has no part here, ok still holds the outcome for a, but y is 0 then, so yb is 0
    // either way.
    const qlonglong y = i < pb.size() ? pb[i].toLongLong(&ok) : 0;
    const qlonglong yb = ok ? y : 0;
    if (xa != yb) return xa < yb ? -1 : 1;
  }
  return 0;
}

QString StreamDeckDetector::windowsExe() const {
  return windowsFolder(means_.programFiles, QStringLiteral("C:\\Program Files")) +
         QStringLiteral("\\Elgato\\StreamDeck\\StreamDeck.exe");
}

std::optional<QString> StreamDeckDetector::pluginDir() const {
  if (host_ != DeckHost::windows || !means_.appData || means_.appData->isEmpty()) return std::nullopt;
  QString folder = *means_.appData;
  while (folder.endsWith(QLatin1Char('\\'))) folder.chop(1);
  return folder + QStringLiteral("\\Elgato\\StreamDeck\\Plugins\\") + kPluginId;
}

QString StreamDeckDetector::windowsTool(const QString& exe) const {
  // The fallback keeps the path absolute when SystemRoot is missing or malformed; runDeckCommand()
  // runs nothing else.
  return windowsFolder(means_.systemRoot, QStringLiteral("C:\\Windows")) + QStringLiteral("\\System32\\") + exe;
}

// Not a coroutine itself: detectOn() is static and gets copies of the means and paths, so the
// returned task does not need this detector to stay alive. The lambda captures nothing, so its
// task does not depend on the temporary lambda object either.
QCoro::Task<StreamDeckDetection> StreamDeckDetector::detect() const {
  if (host_ == DeckHost::other)
    return []() -> QCoro::Task<StreamDeckDetection> { co_return StreamDeckDetection::unsupported(); }();
  if (host_ == DeckHost::windows)
    return detectOn(host_, means_, windowsExe(), windowsTool(QStringLiteral("tasklist.exe")),
                    {QStringLiteral("/FI"), QStringLiteral("IMAGENAME eq StreamDeck.exe"), QStringLiteral("/NH")},
                    windowsTool(QStringLiteral("pnputil.exe")),
                    {QStringLiteral("/enum-devices"), QStringLiteral("/connected")}, pluginDir());
  // pgrep -x matches the whole process name. For ioreg, -l prints the properties that hold the
  // ids, and -w0 lifts the line width limit so that they are not cut off.
  return detectOn(host_, means_, kMacApp, QStringLiteral("/usr/bin/pgrep"),
                  {QStringLiteral("-x"), QStringLiteral("Stream Deck")}, QStringLiteral("/usr/sbin/ioreg"),
                  {QStringLiteral("-p"), QStringLiteral("IOUSB"), QStringLiteral("-l"), QStringLiteral("-w0")},
                  pluginDir());
}

namespace {

// Parameters are taken by value so that they live in the coroutine frame while the command runs. A
// missing runner, an absent result and an exception all become empty text, in which the parsers
// find nothing.
QCoro::Task<QString> outputOf(StreamDeckDetector::CommandRunner run, QString program, QStringList args) {
  std::optional<QString> out;
  try {
    if (run) out = co_await run(program, args);
  } catch (...) {
    out.reset();
  }
  co_return out.value_or(QString());
}

bool safely(const StreamDeckDetector::PathTest& exists, const QString& path) {
  try {
    return exists && exists(path);
  } catch (...) {
    return false;
  }
}

std::optional<QString> readSafely(const StreamDeckDetector::FileReader& read, const QString& path) {
  try {
    return read ? read(path) : std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

QCoro::Task<StreamDeckDetection> StreamDeckDetector::detectOn(DeckHost host, Means means, QString appPath,
                                                              QString runningTool, QStringList runningArgs,
                                                              QString devicesTool, QStringList devicesArgs,
                                                              std::optional<QString> pluginDir) {
  // Both commands run at once; the path and file probes are immediate.
  QCoro::Task<QString> running = outputOf(means.run, runningTool, runningArgs);
  // A QCoro task starts when its function is called, not when it is awaited, so this command is
  // under way before the first one is awaited below.
  QCoro::Task<QString> devices = outputOf(means.run, devicesTool, devicesArgs);
  StreamDeckDetection d;
  d.supported = true;
  d.appInstalled = safely(means.exists, appPath);
  if (pluginDir && safely(means.exists, *pluginDir)) {
    d.pluginInstalled = true;
    const QChar sep = host == DeckHost::windows ? QLatin1Char('\\') : QLatin1Char('/');
    // The version can stay empty while pluginInstalled is true, when the manifest cannot be read
    // or has no matching version.
    d.pluginVersion =
        parsePluginManifestVersion(readSafely(means.read, *pluginDir + sep + QStringLiteral("manifest.json")));
  }
  const QString runningOut = co_await std::move(running);
  const QString devicesOut = co_await std::move(devices);
  d.appRunning = host == DeckHost::windows ? parseWindowsTasklist(runningOut) : parseMacPgrep(runningOut);
  d.devices = streamDeckDevices(host == DeckHost::windows ? parseWindowsPnp(devicesOut) : parseMacIoreg(devicesOut));
  co_return d;
}

}  // namespace qor
