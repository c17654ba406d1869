/*
 * Gives the detector its access to the real computer: running a command, testing a path, reading a
 * small text file and reading the environment. platformDeckDetector() bundles these into the means
 * that detect() later calls. The environment is read once, when the detector is built, while
 * commands and files are reached only during a detection.
 */
#include "app/features/race_radio/services/stream_deck_detect_io.h"

#include "app/features/race_radio/services/stream_deck_detect.h"
#include "lib/base/child_process.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace qor {

namespace {

// A full path in the form of either host: "C:\..." or "/...".
bool isAbsoluteProgram(const QString& program) {
  // "C:tool.exe" does not pass: without the backslash it is relative to the current folder of
  // drive C.
  static const QRegularExpression windows(QStringLiteral("^[A-Za-z]:\\\\"));
  return program.startsWith(QLatin1Char('/')) || windows.match(program).hasMatch();
}

}  // namespace

QCoro::Task<std::optional<QString>> runDeckCommand(QString program, QStringList args) {
  // Only a program named by its full path runs: a bare name would be looked
  // up on the search path and the working folder, which others may write to.
  if (!isAbsoluteProgram(program)) co_return std::nullopt;
  ProcessResult result;
  try {
    result = co_await processRunner().run(program, args, kDeckCommandTimeout);
  } catch (...) {
    co_return std::nullopt;
  }
  if (result.failedToStart || result.timedOut) co_return std::nullopt;
  co_return QString::fromUtf8(result.stdOut);
}

bool deckPathExists(const QString& path) {
  try {
    // True for folders too, which the plugin folder and the macOS app bundle need.
    return !path.isEmpty() && QFileInfo::exists(path);
  } catch (...) {
    return false;
  }
}

std::optional<QString> deckReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  if (file.size() > kDeckFileMax) return std::nullopt;
  // Asking for one byte more than the limit shows a file that grew after the size check; exactly
  // kDeckFileMax bytes still pass.
  const QByteArray bytes = file.read(kDeckFileMax + 1);
  if (bytes.size() > kDeckFileMax) return std::nullopt;
  QStringDecoder decoder(QStringDecoder::Utf8);
  // decode() converts lazily, so the assignment to a QString has to come before hasError() is
  // asked.
  const QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

std::optional<QString> deckEnvironment(const char* name) {
  const QString value = qEnvironmentVariable(name);
  if (value.isEmpty()) return std::nullopt;
  return value;
}

StreamDeckDetector platformDeckDetector(DeckHost host) {
  StreamDeckDetector::Means means;
  means.run = [](QString program, QStringList args) { return runDeckCommand(std::move(program), std::move(args)); };
  means.exists = &deckPathExists;
  means.read = &deckReadFile;
  means.programFiles = deckEnvironment("ProgramFiles");
  means.appData = deckEnvironment("APPDATA");
  means.systemRoot = deckEnvironment("SystemRoot");
  return StreamDeckDetector(host, std::move(means));
}

}  // namespace qor
