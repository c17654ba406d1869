// Stream Deck detection: the parsers on output captured from the system
// tools, the rules that turn four probes into one answer, the headline, and
// the commands as they are started (absolute paths, no shell, 5 s, killed).
#include "app/features/race_radio/services/stream_deck_detect.h"

#include "app/features/race_radio/services/stream_deck_detect_io.h"
#include "lib/base/child_process_fake.h"
#include "tests/support/harness/test_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qor {
namespace test {
namespace {

const QString kTasklistRunning =
    QStringLiteral("\r\nStreamDeck.exe               10248 Console                    1    186,412 K\r\n");
// The tool prints this line rather than nothing when no process matches, so output as such does
// not mean the app is running.
const QString kTasklistNone = QStringLiteral("INFO: No tasks are running which match the specified criteria.\r\n");

// pnputil /enum-devices /connected with a Stream Deck MK.2 (its USB and HID
// functions) and a mouse.
const QString kPnpMk2 = QStringLiteral(
    "Microsoft PnP Utility\r\n\r\n"
    "Instance ID:                USB\\VID_0FD9&PID_0080\\CL30K1A04521\r\n"
    "Device Description:         USB Composite Device\r\n"
    "Class Name:                 USB\r\n"
    "Status:                     Started\r\n\r\n"
    "Instance ID:                HID\\VID_0FD9&PID_0080&MI_00\\7&1a2b3c4d&0&0000\r\n"
    "Device Description:         USB Input Device\r\n\r\n"
    "Instance ID:                USB\\VID_0FD9&PID_00A5\\CL30K1A09999\r\n"
    "Device Description:         USB Composite Device\r\n\r\n"
    "Instance ID:                USB\\VID_046D&PID_C077\\5&2f1e&0&2\r\n"
    "Device Description:         USB Input Device\r\n");

// ioreg -p IOUSB -l -w0 with a Stream Deck XL, a Mini and a keyboard.
const QString kIoreg = QStringLiteral(
    "+-o Root  <class IORegistryEntry, id 0x100000100, retain 26>\n"
    "  +-o AppleT8103USBXHCI@00000000  <class AppleT8103USBXHCI, id 0x1000002a2, registered, matched, active>\n"
    "    +-o Stream Deck XL@00100000  <class IOUSBHostDevice, id 0x100000c3b, registered, matched, active>\n"
    "        {\n"
    "          \"sessionID\" = 4387211853\n"
    "          \"idProduct\" = 108\n"
    "          \"USB Product Name\" = \"Stream Deck XL\"\n"
    "          \"idVendor\" = 4057\n"
    "        }\n"
    "    +-o Magic Keyboard@00200000  <class IOUSBHostDevice, id 0x100000c55, registered, matched, active>\n"
    "        {\n"
    "          \"idProduct\" = 615\n"
    "          \"idVendor\" = 1452\n"
    "        }\n"
    "    +-o Stream Deck Mini@00300000  <class IOUSBHostDevice, id 0x100000c77, registered, matched, active>\n"
    "        {\n"
    "          \"idVendor\" = 4057\n"
    "          \"idProduct\" = 99\n"
    "        }\n");

TEST(StreamDeckParsersTest, OutputOfTheSystemTools) {
  EXPECT_TRUE(parseWindowsTasklist(kTasklistRunning));
  EXPECT_TRUE(parseWindowsTasklist(QStringLiteral("streamdeck.EXE  4 Console")));
  EXPECT_FALSE(parseWindowsTasklist(kTasklistNone));

  // The deck shows up as a USB and as a HID device with the same product id, which is listed once.
  // The mouse is dropped by its vendor, but 0xA5 stays in: sorting out products that are not
  // usable decks is left to streamDeckDevices().
  EXPECT_EQ(parseWindowsPnp(kPnpMk2), QList<int>({0x80, 0xA5}));
  EXPECT_EQ(parseWindowsPnp(QStringLiteral("Instance ID: usb\\vid_0fd9&pid_006c\\x")), QList<int>({0x6C}));
  const QList<DetectedStreamDeck> mk2 = streamDeckDevices(parseWindowsPnp(kPnpMk2));
  ASSERT_EQ(mk2.size(), 1);
  EXPECT_EQ(mk2[0].productId, 0x80);
  EXPECT_EQ(mk2[0].model, StreamDeckDeviceModel::mk2);

  EXPECT_TRUE(parseMacPgrep(QStringLiteral("  4711 \n")));
  EXPECT_FALSE(parseMacPgrep(QStringLiteral("pgrep: no process\n")));
  EXPECT_FALSE(parseMacPgrep(QString()));
  // ioreg prints ids in decimal: vendor 4057 is 0x0FD9, 108 is 0x6C and 99 is 0x63. The XL lists
  // its product before its vendor and the Mini after it, so a parser has to see both values of a
  // device before it can decide. The keyboard's 615 must not leak in.
  EXPECT_EQ(parseMacIoreg(kIoreg), QList<int>({108, 99}));

  struct Devices {
    QList<int> ids;
    QList<int> kept;
  };
  // 0x6C and 0x8F are two product ids of one model, so the first one found stands for both.
  // Unknown ids cannot be matched to a model, so two different ones both stay, while the Pedal is
  // dropped.
  const Devices devices[] = {
      {{0x86}, {}},                  // only a Pedal
      {{0xFF}, {0xFF}},              // an unknown id
      {{0xFF, 0xFE}, {0xFF, 0xFE}},  // two unknown ids
      {{0x6C, 0x63}, {0x6C, 0x63}},  // an XL and a Mini, in the order found
      {{0x6C, 0x8F, 0x86}, {0x6C}},  // two XLs count once
  };
  for (const Devices& d : devices) {
    QList<int> kept;
    for (const DetectedStreamDeck& s : streamDeckDevices(d.ids)) kept << s.productId;
    EXPECT_EQ(kept, d.kept);
  }

  // A version has two to four numeric parts and its key is matched by case: 1.4 is taken, 3 and
  // 1.2.3.4.5 are not, nor is a lower case version key.
  const std::pair<QString, std::optional<QString>> manifests[] = {
      {QStringLiteral("{\"Name\": \"QOR\", \"Version\" : \"2.1.0.7\"}"), QStringLiteral("2.1.0.7")},
      {QStringLiteral("{\"Version\": \"1.4\"}"), QStringLiteral("1.4")},
      {QStringLiteral("{\"Version\": \"3\"}"), std::nullopt},
      {QStringLiteral("{\"Version\": \"1.2.3.4.5\"}"), std::nullopt},
      {QStringLiteral("{\"version\": \"1.2.3\"}"), std::nullopt},
  };
  for (const auto& [text, version] : manifests)
    EXPECT_EQ(parsePluginManifestVersion(text), version) << text.toStdString();
  EXPECT_EQ(parsePluginManifestVersion(std::nullopt), std::nullopt);

  EXPECT_EQ(compareDeckVersions("1.10", "1.9"), 1);
  EXPECT_EQ(compareDeckVersions("1.2", "1.2.0"), 0);
  EXPECT_EQ(compareDeckVersions("1.2", "1.2.0.0"), 0);
  EXPECT_EQ(compareDeckVersions("abc", "0"), 0);
  EXPECT_EQ(compareDeckVersions("1.4.0", "1.4.1"), -1);
}

// A test describes a Windows computer by filling in the existing paths, the file texts and the
// replies of the fake runner, then runs windows().detect() on the virtual clock.
class StreamDeckDetectorTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setProcessRunnerForTesting(&runner);
  }
  // The runner is a member of the fixture but is registered through a global setter, so it has to
  // be unregistered before the fixture is destroyed; otherwise later code could reach a dead
  // object.
  void TearDown() override { setProcessRunnerForTesting(nullptr); }

  // A Windows detector over the fake runner and a set of paths and files.
  StreamDeckDetector windows(std::optional<QString> programFiles = QStringLiteral("D:\\Apps"),
                             std::optional<QString> appData = QStringLiteral("C:\\Users\\ana\\AppData\\Roaming")) {
    StreamDeckDetector::Means means;
    // Goes through the real runDeckCommand() rather than straight to the fake, so its path check
    // and its timeout are exercised as well.
    means.run = [](QString program, QStringList args) { return runDeckCommand(std::move(program), std::move(args)); };
    // Notes each path before answering, which lets a test show that a path was never asked about.
    // The lambda holds the fixture by pointer, so the detector must not outlive it.
    means.exists = [this](const QString& path) {
      probed << path;
      return paths.contains(path);
    };
    means.read = [this](const QString& path) -> std::optional<QString> {
      if (!files.contains(path)) return std::nullopt;
      return files.value(path);
    };
    means.programFiles = std::move(programFiles);
    means.appData = std::move(appData);
    means.systemRoot = QStringLiteral("C:\\WINDOWS");
    return StreamDeckDetector(DeckHost::windows, std::move(means));
  }

  FakeProcessRunner runner;
  QSet<QString> paths;
  QHash<QString, QString> files;
  QStringList probed;
};

// Lies under the default APPDATA of windows(); if one changes, the other has to follow, or the
// plugin is not found.
const QString kPlugin =
    QStringLiteral("C:\\Users\\ana\\AppData\\Roaming\\Elgato\\StreamDeck\\Plugins\\com.qorvaneracing.qor.sdPlugin");

TEST_F(StreamDeckDetectorTest, WindowsProbesRunTheSystemToolsByTheirFullPath) {
  paths = {QStringLiteral("D:\\Apps\\Elgato\\StreamDeck\\StreamDeck.exe"), kPlugin};
  files[kPlugin + QStringLiteral("\\manifest.json")] = QStringLiteral("{\"Version\": \"1.4.0\"}");
  runner.setHandler([](const FakeProcessRunner::Call& call) {
    return FakeProcessRunner::success(call.program.endsWith(u"tasklist.exe") ? kTasklistRunning.toUtf8()
                                                                             : kPnpMk2.toUtf8());
  });
  const StreamDeckDetection d = run(windows().detect(), &clock);
  EXPECT_TRUE(d.supported);
  EXPECT_TRUE(d.appInstalled);
  EXPECT_TRUE(d.appRunning);
  EXPECT_TRUE(d.pluginInstalled);
  EXPECT_EQ(d.pluginVersion, "1.4.0");
  ASSERT_EQ(d.devices.size(), 1);
  EXPECT_EQ(d.headline(), "Stream Deck MK.2 found \u2014 set up QOR in one click");

  ASSERT_EQ(runner.calls().size(), 2);
  EXPECT_EQ(runner.calls()[0].program, "C:\\WINDOWS\\System32\\tasklist.exe");
  // The filter is one argument, spaces included: no shell splits it, so it needs no quotes. /NH
  // leaves out the column header.
  EXPECT_EQ(runner.calls()[0].args, QStringList({"/FI", "IMAGENAME eq StreamDeck.exe", "/NH"}));
  EXPECT_EQ(runner.calls()[1].program, "C:\\WINDOWS\\System32\\pnputil.exe");
  EXPECT_EQ(runner.calls()[1].args, QStringList({"/enum-devices", "/connected"}));
  for (const FakeProcessRunner::Call& call : runner.calls()) EXPECT_EQ(call.timeout, std::chrono::milliseconds(5000));
}

TEST_F(StreamDeckDetectorTest, AHangingToolIsKilledAndTheOtherProbesStillCount) {
  paths = {QStringLiteral("C:\\Program Files\\Elgato\\StreamDeck\\StreamDeck.exe"), kPlugin};
  // Replies are handed out in call order, so this one goes to tasklist. It would arrive after an
  // hour of virtual time, far beyond the 5 s limit. Its text says the app is running, yet
  // appRunning stays false, because the output of a killed tool does not count.
  runner.enqueue(FakeProcessRunner::success(kTasklistRunning.toUtf8()), std::chrono::hours(1));
  runner.enqueue(FakeProcessRunner::success(kPnpMk2.toUtf8()));
  const StreamDeckDetection d = run(windows(std::nullopt).detect(), &clock);
  EXPECT_TRUE(d.appInstalled);  // under C:\Program Files when "ProgramFiles" is unset
  EXPECT_FALSE(d.appRunning);
  EXPECT_EQ(d.devices.size(), 1);
  EXPECT_TRUE(d.pluginInstalled);  // no manifest: installed, no version
  EXPECT_EQ(d.pluginVersion, std::nullopt);
}

TEST_F(StreamDeckDetectorTest, HeadlinesAndWhatIsNotProbed) {
  runner.setHandler([](const FakeProcessRunner::Call& call) {
    return FakeProcessRunner::success(call.program.endsWith(u"pnputil.exe") ? QByteArray("USB\\VID_0FD9&PID_0086\\P")
                                                                            : QByteArray());
  });
  // Only a Pedal, the app not installed, no APPDATA: nothing found, the plugin not installed.
  StreamDeckDetection d = run(windows(QStringLiteral("D:\\Apps"), std::nullopt).detect(), &clock);
  EXPECT_TRUE(d.devices.isEmpty());
  EXPECT_FALSE(d.pluginInstalled);
  EXPECT_EQ(d.headline(), "No Stream Deck found on this computer");
  EXPECT_FALSE(probed.contains(kPlugin));

  // The headline is worked out from the fields at the time of the call, so one object can be
  // changed step by step to reach the other texts. An unknown product id has no model name and
  // reads as A Stream Deck.
  d.appInstalled = true;
  EXPECT_EQ(d.headline(), "The Stream Deck app is installed \u2014 plug in your Stream Deck to set up QOR");
  d.devices = streamDeckDevices({0xFF});
  EXPECT_EQ(d.headline(), "A Stream Deck found \u2014 set up QOR in one click");
  d.appInstalled = false;
  EXPECT_EQ(d.headline(), "A Stream Deck found \u2014 install the Elgato Stream Deck app first, then set up QOR");

  // A device that cannot host a deck runs nothing.
  const int calls = static_cast<int>(runner.calls().size());
  // Built with empty means: this host is expected to answer without calling any of them.
  StreamDeckDetector other(DeckHost::other, {});
  const StreamDeckDetection none = run(other.detect(), &clock);
  EXPECT_FALSE(none.supported);
  EXPECT_EQ(none.headline(), "Pair a Stream Deck from the Qorvane Dizuro app on the computer it is plugged into.");
  EXPECT_EQ(runner.calls().size(), calls);
  // This computer (not Windows or macOS) is such a device.
  EXPECT_EQ(appDeckHost(), DeckHost::other);
  EXPECT_FALSE(run(platformDeckDetector().detect(), &clock).supported);
}

TEST_F(StreamDeckDetectorTest, TheDeckFileAccessKeepsToItsLimits) {
  // A bare name is never looked up on the search path.
  EXPECT_EQ(run(runDeckCommand(QStringLiteral("tasklist.exe"), {}), &clock), std::nullopt);
  EXPECT_TRUE(runner.calls().isEmpty());

  QTemporaryDir dir;
  const QString small = dir.filePath(QStringLiteral("manifest.json"));
  const QString big = dir.filePath(QStringLiteral("big.json"));
  const QString broken = dir.filePath(QStringLiteral("broken.json"));
  // A failed ASSERT leaves just this lambda, not the test. The file is closed when f goes out of
  // scope, so its bytes are on disk before deckReadFile() looks.
  auto write = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  write(small, "{\"Version\": \"1.4.0\"}");
  // Valid JSON of 20 bytes followed by 70000 spaces, so it is the size and not the content that
  // gets it refused.
  write(big, "{\"Version\": \"1.4.0\"}" + QByteArray(70000, ' '));
  // The byte 0xFF cannot occur in UTF-8, and such a file is refused whole rather than read with a
  // replacement character.
  write(broken, "{\"Version\": \"1.4.0\xff\"}");
  EXPECT_EQ(deckReadFile(small), "{\"Version\": \"1.4.0\"}");
  EXPECT_EQ(deckReadFile(big), std::nullopt);
  EXPECT_EQ(deckReadFile(broken), std::nullopt);
  EXPECT_EQ(deckReadFile(dir.filePath(QStringLiteral("missing"))), std::nullopt);
  // A folder counts as existing, which the plugin check needs, since the .sdPlugin path is a
  // folder with the manifest inside.
  EXPECT_TRUE(deckPathExists(dir.path()));
  EXPECT_FALSE(deckPathExists(dir.filePath(QStringLiteral("missing"))));
}

}  // namespace
}  // namespace test
}  // namespace qor
