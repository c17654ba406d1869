#pragma once

#include "app/features/race_calls/race_calls_api.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// The Stream Deck models by USB product id (vendor 0x0FD9), each with its
// name and number of display keys.
enum class StreamDeckDeviceModel { original, mk2, mini, xl, plus, neo, pedal };
QString streamDeckModelLabel(StreamDeckDeviceModel model);
int streamDeckModelKeys(StreamDeckDeviceModel model);
// The model of a product id of Elgato's vendor id; none for an id not known.
std::optional<StreamDeckDeviceModel> streamDeckModelOf(int productId);

inline constexpr int kElgatoVendorId = 0x0FD9;

struct DetectedStreamDeck {
  int productId = 0;
  std::optional<StreamDeckDeviceModel> model;  // none for an unknown product id

  // The same device whatever its model reads as.
  bool operator==(const DetectedStreamDeck& other) const { return productId == other.productId; }
};

// What this computer has of the Stream Deck: the device, the Stream Deck app
// and the app's own plugin.
struct StreamDeckDetection {
  bool pluginInstalled = false;
  std::optional<QString> pluginVersion;
  bool supported = false;  // the computer can host a deck and was probed
  bool appInstalled = false;
  bool appRunning = false;
  QList<DetectedStreamDeck> devices;  // in the order found

  bool found() const { return !devices.isEmpty(); }
  QString headline() const;

  // A device that cannot host a deck: nothing probed, nothing found.
  static StreamDeckDetection unsupported() { return {}; }
};

// The parsers of the system tools' output.
bool parseWindowsTasklist(const QString& output);
QList<int> parseWindowsPnp(const QString& output);
bool parseMacPgrep(const QString& output);
QList<int> parseMacIoreg(const QString& output);
std::optional<QString> parsePluginManifestVersion(const std::optional<QString>& manifest);
// One device a connected model (the first product id seen), the Pedal left
// out (it has no keys to show), every unknown product id on its own.
QList<DetectedStreamDeck> streamDeckDevices(const QList<int>& productIds);

// -1, 0 or 1 as version a is below, equal to or above b ("1.2" == "1.2.0.0",
// "1.10" > "1.9"; a part that is not a number counts 0).
int compareDeckVersions(const QString& a, const QString& b);

// Looks, never changes anything and never fails: two system commands, two
// paths and the plugin's manifest. The means of access are given, so the
// rules run unchanged against recorded output.
class StreamDeckDetector {
 public:
  // The executable (an absolute path) and its arguments to the output, or
  // none when it did not start, failed or hung.
  using CommandRunner = std::function<QCoro::Task<std::optional<QString>>(QString program, QStringList args)>;
  using PathTest = std::function<bool(const QString& path)>;
  using FileReader = std::function<std::optional<QString>(const QString& path)>;

  struct Means {
    CommandRunner run;
    PathTest exists;
    FileReader read;
    std::optional<QString> programFiles;  // "ProgramFiles"
    std::optional<QString> appData;       // "APPDATA"
    std::optional<QString> systemRoot;    // "SystemRoot": where the Windows tools are
  };

  StreamDeckDetector(DeckHost host, Means means) : host_(host), means_(std::move(means)) {}

  QCoro::Task<StreamDeckDetection> detect() const;

  DeckHost host() const { return host_; }
  // Where the Stream Deck app's program is on Windows.
  QString windowsExe() const;
  // The app's plugin folder (Windows only).
  std::optional<QString> pluginDir() const;
  // The absolute path of a Windows system tool ("tasklist.exe"): under the
  // system folder, never looked up by name on the search path.
  QString windowsTool(const QString& exe) const;

 private:
  static QCoro::Task<StreamDeckDetection> detectOn(DeckHost host, Means means, QString appPath, QString runningTool,
                                                   QStringList runningArgs, QString devicesTool,
                                                   QStringList devicesArgs, std::optional<QString> pluginDir);

  DeckHost host_;
  Means means_;
};

// The detector of `host` over this computer's processes, files and environment.
StreamDeckDetector platformDeckDetector(DeckHost host = appDeckHost());

}  // namespace qor
