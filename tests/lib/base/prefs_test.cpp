/*
 * Checks the preference stores through their typed getters and setters. One parameterised fixture
 * runs the same typed rules against the memory store and the JSON file store, reloading the file
 * before reading back. A second fixture covers what only a file has: its format, held saves,
 * missing folders, corrupt or unreadable content and failed saves. Each test works in its own
 * temporary folder, and LogCapture counts the lines logged while it lives, so where it is created
 * decides which lines belong to the check.
 */
#include "lib/base/prefs.h"
#include "lib/base/log.h"
#include "tests/support/harness/test_helpers.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace qor {
namespace {

// A file that can't be opened reads as empty, the same as an empty file. Tests that care about the
// difference ask QFile::exists as well.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fatal assertion needs a void function, and it leaves only this helper: the calling test goes
// on after a failure here.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Content that is missing, not valid JSON or not an object gives an empty object, so a later
// value() check fails on its default instead of crashing.
QJsonObject fileObject(const QString& path) {
  return QJsonDocument::fromJson(readAll(path)).object();
}

// The typed rules hold for every store; the file store must give the same
// answers after a reload.
class PrefsTypesTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("prefs.json");
    if (GetParam())
      store = std::make_unique<JsonFilePrefs>(path);
    else
      store = std::make_unique<MemoryPrefs>();
  }
  // The store to read back from: a fresh load of the file for the file store.
  Prefs& reread() {
    // The new store reads the file while the old one still exists, and only then is the old one
    // destroyed. Values must therefore be on disk already, and pointers or references to the
    // former store are dead after this call.
    if (GetParam()) store = std::make_unique<JsonFilePrefs>(path);
    return *store;
  }

  // Declared before the store, so it is destroyed after it: the folder is still there while a file
  // store shuts down.
  QTemporaryDir dir;
  QString path;
  std::unique_ptr<Prefs> store;
};

TEST_P(PrefsTypesTest, EveryTypeRoundTrips) {
  // 2^53 = 9007199254740992 is where doubles stop holding every whole number. The next one,
  // 9007199254740993, would come back as 9007199254740992 if integers passed through a double on
  // their way to the file or back.
  const qint64 big = (qint64(1) << 53);
  store->setBool("b", true);
  store->setInt("i", -42);
  store->setInt("big", big);
  store->setInt("bigPlusOne", big + 1);
  store->setInt("min", std::numeric_limits<qint64>::min());
  store->setDouble("d", 0.1);
  store->setString("s", QStringLiteral("Grüße \"quoted\"\n"));
  store->setString("empty", QString());
  store->setStringList("list", {"a", "", "ç"});
  store->setStringList("emptyList", {});

  Prefs& p = reread();
  EXPECT_EQ(p.getBool("b"), true);
  EXPECT_EQ(p.getInt("i"), -42);
  EXPECT_EQ(p.getInt("big"), big);
  EXPECT_EQ(p.getInt("bigPlusOne"), big + 1);
  EXPECT_EQ(p.getInt("min"), std::numeric_limits<qint64>::min());
  EXPECT_EQ(p.getDouble("d"), 0.1);
  EXPECT_EQ(p.getString("s"), QStringLiteral("Grüße \"quoted\"\n"));
  // The optional holds a string here. A stored empty string is a value, unlike the missing key
  // below, which gives nullopt.
  EXPECT_EQ(p.getString("empty"), QString());
  EXPECT_EQ(p.getStringList("list"), (QStringList{"a", "", "ç"}));
  EXPECT_EQ(p.getStringList("emptyList"), QStringList());
  EXPECT_EQ(p.getString("missing"), std::nullopt);
}

// Integers and doubles share one number type, and the value decides what can be read: 42.0 reads
// as the integer 42 and 7 as the double 7.0. 42.5 has a fraction and 1e300 is far beyond qint64,
// so reading them as integers gives nothing rather than a rounded or cut value.
TEST_P(PrefsTypesTest, NumbersFollowTheWholeValueRule) {
  store->setDouble("whole", 42.0);
  store->setDouble("fraction", 42.5);
  store->setInt("int", 7);
  store->setDouble("huge", 1e300);
  store->setDouble("negZero", -0.0);

  Prefs& p = reread();
  EXPECT_EQ(p.getInt("whole"), 42);
  EXPECT_EQ(p.getDouble("whole"), 42.0);
  EXPECT_EQ(p.getDouble("int"), 7.0);
  EXPECT_EQ(p.getInt("negZero"), 0);
  LogCapture logs;
  EXPECT_EQ(p.getInt("fraction"), std::nullopt);
  EXPECT_EQ(p.getInt("huge"), std::nullopt);
  EXPECT_TRUE(logs.contains(u"[Prefs] type mismatch for fraction"));
  EXPECT_TRUE(logs.contains(u"[Prefs] type mismatch for huge"));
}

TEST_P(PrefsTypesTest, ReadingAnotherTypeGivesNothingAndLogsTheKeyNotTheValue) {
  store->setString("name", QStringLiteral("secret-looking-value"));
  store->setInt("count", 3);
  store->setBool("flag", false);
  store->setStringList("list", {"x"});

  Prefs& p = reread();
  LogCapture logs;
  EXPECT_EQ(p.getInt("name"), std::nullopt);
  EXPECT_EQ(p.getBool("name"), std::nullopt);
  EXPECT_EQ(p.getStringList("name"), std::nullopt);
  EXPECT_EQ(p.getString("count"), std::nullopt);
  EXPECT_EQ(p.getBool("count"), std::nullopt);
  EXPECT_EQ(p.getInt("flag"), std::nullopt);
  EXPECT_EQ(p.getDouble("list"), std::nullopt);
  EXPECT_EQ(p.getString("list"), std::nullopt);
  // One line for each wrong read: three for name, two for count, one for flag and two for list.
  EXPECT_EQ(logs.lines().size(), 8);
  EXPECT_EQ(logs.lines().first(), QStringLiteral("[Prefs] type mismatch for name"));
  for (const QString& line : logs.lines()) EXPECT_FALSE(line.contains("secret-looking-value")) << line.toStdString();
  // The stored values are untouched by a wrong read.
  EXPECT_EQ(p.getString("name"), QStringLiteral("secret-looking-value"));
  EXPECT_EQ(p.getInt("count"), 3);
}

TEST_P(PrefsTypesTest, KeysByPrefixRemoveAndContains) {
  store->setInt("window.width", 800);
  store->setInt("window.height", 600);
  store->setBool("windows", true);
  store->setString("theme", "dark");
  // The result is sorted, not in order of insertion: width went in first. The dot in the prefix
  // keeps "windows" out, while the plain prefix "window" further down lets it in.
  EXPECT_EQ(store->keys("window."), (QStringList{"window.height", "window.width"}));
  EXPECT_EQ(store->keys().size(), 4);

  store->remove("window.width");
  // Removing a key that doesn't exist is allowed and leaves the other keys alone.
  store->remove("never-there");
  Prefs& p = reread();
  EXPECT_FALSE(p.contains("window.width"));
  EXPECT_TRUE(p.contains("window.height"));
  EXPECT_EQ(p.keys("window"), (QStringList{"window.height", "windows"}));
  EXPECT_EQ(p.getInt("window.width"), std::nullopt);
}

TEST_P(PrefsTypesTest, ChangedFiresOnlyForRealChanges) {
  QSignalSpy spy(store.get(), &Prefs::changed);
  store->setInt("n", 1);
  store->setInt("n", 1);
  store->setDouble("n", 1.0);  // the same JSON number
  store->setInt("n", 2);
  store->setString("n", "2");  // same text, another type: a change
  store->remove("n");
  store->remove("n");
  // The four signals are the first 1, the 2, the string "2" and the first remove. Repeating 1,
  // writing it as 1.0 and removing an absent key stay silent.
  ASSERT_EQ(spy.count(), 4);
  EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("n"));
}

TEST_P(PrefsTypesTest, NonFiniteDoublesAreRefusedAndTheOldValueKept) {
  store->setDouble("x", 1.5);
  LogCapture logs;
  store->setDouble("x", std::nan(""));
  store->setDouble("x", std::numeric_limits<double>::infinity());
  EXPECT_EQ(reread().getDouble("x"), 1.5);
  EXPECT_EQ(logs.lines().size(), 2);
}

// The parameter chooses the store, false for memory and true for the file, and the lambda turns it
// into a readable suffix for the test name.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsTypesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "JsonFile" : "Memory"; });

class JsonFilePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("prefs.json");
  }
  QTemporaryDir dir;
  QString path;
};

TEST_F(JsonFilePrefsTest, TheFileIsAPlainJsonObjectWrittenOnEveryChange) {
  JsonFilePrefs p(path);
  EXPECT_FALSE(QFile::exists(path));  // nothing written until something changes
  // 2^53 + 1 again, this time looked for as digits in the file itself. The store is still alive
  // when the file is read, so each change must be on disk when its setter returns.
  p.setInt("count", 9007199254740993);
  p.setDouble("ratio", 0.25);
  p.setBool("on", true);
  p.setStringList("recent", {"a", "b"});
  const QJsonObject o = fileObject(path);
  EXPECT_EQ(o.value("count").toInteger(), 9007199254740993);
  EXPECT_EQ(o.value("ratio").toDouble(), 0.25);
  EXPECT_EQ(o.value("on").toBool(), true);
  EXPECT_EQ(o.value("recent").toArray(), QJsonArray({"a", "b"}));
  // Integers are written as integers, so other tools read them as such.
  EXPECT_TRUE(readAll(path).contains("9007199254740993"));

  p.remove("count");
  EXPECT_FALSE(fileObject(path).contains("count"));
  // No temporary file is left next to it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"prefs.json"});
}

// Start-up holds the writes until its first frame: values apply at once,
// the file changes once, at the last release (or when the store goes).
TEST_F(JsonFilePrefsTest, HeldSavesAreWrittenOnceAtTheLastRelease) {
  {
    JsonFilePrefs p(path);
    p.holdSaves();
    // Holds are counted. Two holds need two releases, so the first release below must leave the
    // file unwritten.
    p.holdSaves();
    p.setString("lastOpen", "2026-01-01T10:00:00.000");
    p.setBool("on", true);
    EXPECT_EQ(p.getString("lastOpen"), QStringLiteral("2026-01-01T10:00:00.000"));
    EXPECT_FALSE(QFile::exists(path)) << "nothing is written while held";
    p.releaseSaves();
    EXPECT_FALSE(QFile::exists(path)) << "holds nest";
    p.releaseSaves();
    EXPECT_TRUE(fileObject(path).value("on").toBool());
    // The count must not drop below zero, or a later hold would be cancelled out by this extra
    // release.
    p.releaseSaves();  // one release too many changes nothing
    p.setBool("on", false);
    EXPECT_FALSE(fileObject(path).value("on").toBool()) << "after the release every change is written again";

    // This hold is never released. The store leaves scope with "k" changed only in memory, and its
    // destructor has to write it.
    p.holdSaves();
    p.setString("k", "v");
  }
  EXPECT_EQ(fileObject(path).value("k").toString(), QStringLiteral("v")) << "a store that goes saves what it held";

  JsonFilePrefs untouched(path);
  const QByteArray before = readAll(path);
  untouched.holdSaves();
  untouched.releaseSaves();
  EXPECT_EQ(readAll(path), before);
}

TEST_F(JsonFilePrefsTest, CreatesMissingFolders) {
  // Neither "a" nor "a/b" exists yet, so saving has to create both levels.
  const QString nested = dir.filePath("a/b/prefs.json");
  JsonFilePrefs p(nested);
  p.setString("k", "v");
  EXPECT_EQ(JsonFilePrefs(nested).getString("k"), QStringLiteral("v"));
}

TEST_F(JsonFilePrefsTest, ValuesWrittenByOtherToolsAreRead) {
  writeFile(path, R"({"a": 1e3, "b": 2.5, "c": "x", "d": [1, "y"], "e": {"nested": true}, "f": null})");
  JsonFilePrefs p(path);
  // Written with an exponent, 1e3 is still a whole number and reads as the integer 1000.
  EXPECT_EQ(p.getInt("a"), 1000);
  EXPECT_EQ(p.getDouble("b"), 2.5);
  EXPECT_EQ(p.getString("c"), QStringLiteral("x"));
  LogCapture logs;
  // One element that isn't a string makes the entire list unreadable. No shortened list is
  // returned.
  EXPECT_EQ(p.getStringList("d"), std::nullopt);  // not all strings
  EXPECT_EQ(p.getBool("e"), std::nullopt);
  EXPECT_EQ(p.getString("f"), std::nullopt);
  EXPECT_EQ(logs.lines().size(), 3);
  // Keys whose values fit none of the getters are listed all the same, including the null one.
  EXPECT_EQ(p.keys(), (QStringList{"a", "b", "c", "d", "e", "f"}));
}

// Prefs survives a corrupt file: moved aside (never over an earlier copy),
// one log line, empty start, and the next change writes a good file.
TEST_F(JsonFilePrefsTest, SurvivesCorruptFiles) {
  // A cut-off object, valid JSON that isn't an object, an empty file and raw bytes all count as
  // corrupt. The last entry needs its explicit length, because it starts with a zero byte that
  // would otherwise end the string.
  const QList<QByteArray> corrupt = {"{\"a\": 1,", "[1, 2]", "", "\"just a string\"", QByteArray("\x00\xff{", 3)};
  int n = 0;
  for (const QByteArray& bytes : corrupt) {
    SCOPED_TRACE(bytes.toHex().toStdString());
    // Copies from earlier rounds stay in the folder, so round n must get the suffix n: the first
    // bad file goes to .corrupt-1, the second to .corrupt-2.
    ++n;
    writeFile(path, bytes);
    LogCapture logs;
    JsonFilePrefs p(path);
    EXPECT_TRUE(p.keys().isEmpty());
    ASSERT_EQ(logs.lines().size(), 1);
    EXPECT_TRUE(logs.lines().first().startsWith(
        "[Prefs] corrupt preferences file prefs.json moved to prefs.json.corrupt-" + QString::number(n)))
        << logs.lines().first().toStdString();
    // Loading only moves the bad file away. A new one appears with the next change, and it must
    // load again as a good file.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(readAll(path + ".corrupt-" + QString::number(n)), bytes);

    p.setBool("fresh", true);
    EXPECT_EQ(JsonFilePrefs(path).getBool("fresh"), true);
  }
  // Every earlier copy is still there.
  for (int i = 1; i <= n; ++i) EXPECT_TRUE(QFile::exists(path + ".corrupt-" + QString::number(i)));
}

TEST_F(JsonFilePrefsTest, AnUnreadableFileIsMovedAsideToo) {
  // A folder where the file should be cannot be read as a file.
  ASSERT_TRUE(QDir().mkpath(path));
  LogCapture logs;
  JsonFilePrefs p(path);
  EXPECT_TRUE(p.keys().isEmpty());
  ASSERT_EQ(logs.lines().size(), 1);
  EXPECT_TRUE(logs.lines().first().startsWith("[Prefs] unreadable preferences file"))
      << logs.lines().first().toStdString();
  // Saving works only because the folder has left this path; a file can't be written over it.
  p.setInt("k", 1);
  EXPECT_EQ(JsonFilePrefs(path).getInt("k"), 1);
}

TEST_F(JsonFilePrefsTest, AFailedSaveKeepsTheValueInMemoryAndIsLogged) {
  // The parent "folder" is a file, so nothing can be saved below it.
  writeFile(dir.filePath("blocker"), "x");
  JsonFilePrefs p(dir.filePath("blocker/prefs.json"));
  // Created after the store, so the single expected line is the one for the failed save and not
  // something logged while loading.
  LogCapture logs;
  p.setString("k", "v");
  EXPECT_EQ(p.getString("k"), QStringLiteral("v"));
  EXPECT_EQ(logs.lines().size(), 1);
}

TEST(PrefsGlobalTest, TestsCanInstallTheirOwnStore) {
  MemoryPrefs mine;
  setPrefsForTesting(&mine);
  prefs().setInt("x", 5);
  EXPECT_EQ(mine.getInt("x"), 5);
  // Taken out again before the local store is destroyed, or the global access would be left
  // pointing at a dead object.
  setPrefsForTesting(nullptr);
}

}  // namespace
}  // namespace qor
