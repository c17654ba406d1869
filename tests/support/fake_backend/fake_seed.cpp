/*
 * Fills a FakeBackend from a JSON seed. loadFakeSeedFile reads the main file, folds the files of
 * its ".d" folder into it with mergeSeeds, and hands the merged object to loadFakeSeed. That reads
 * the clock once and passes the moment to the loaders whose values may hold relative times, while
 * counts and warnings gather in one shared FakeSeedResult. Reading and merging finish before the
 * backend is touched, so a file that cannot be read or parsed leaves the backend as it was.
 */
#include "tests/support/fake_backend/fake_seed.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace qor::test {

namespace {

// One conditional answer of a procedure. An unset user matches whoever calls, and empty args match
// whatever is passed, so a case with neither is a catch-all and belongs last in its list.
struct SeedCase {
  std::optional<QString> user;
  QJsonObject args;
  QJsonValue result;
};

// Times in the seed are relative, so the demo tells the same story on any day
// it runs (and on a test's virtual day):
//   "@now+45m", "@now-3h", "@now+2d"   that far from now (m, h or d; + or -),
//                                       to the minute
//   "@today-20d", "@today+3dT19:00"    a day that many days from today's UTC
//                                       date, at midnight or the UTC time given
//   "@today-1dT10:03:05.906517"        the same to the second (and fraction)
//   "@tueT18:30", "@tue-7dT18:30"      the first Tuesday at that UTC time
//                                       after now, moved that many days: a
//                                       weekly race keeps its weekday on any
//                                       day the demo runs (mon ... sun)
// "Now" is the one moment the seed is loaded, for every table row, fixed
// answer and case result alike: a stage that starts in 45 minutes starts at
// one time on every page and every read, however often a page asks again.
// Times are written as the database writes a timestamp
// ("2026-03-25T19:00:00+00:00").
QJsonValue resolveTimes(const QJsonValue& value, const QDateTime& now) {
  // Recurses through arrays and objects and rewrites strings alone; object keys, numbers, booleans
  // and nulls come back unchanged. The patterns are static because this runs for each string in
  // the seed and they need compiling just once.
  if (value.isString()) {
    static const QRegularExpression relative(QStringLiteral("^@now([+-])(\\d+)([mhd])$"));
    static const QRegularExpression day(
        QStringLiteral("^@today(?:([+-])(\\d+)d)?(?:T(\\d\\d):(\\d\\d)(?::(\\d\\d)(\\.\\d{1,6})?)?)?$"));
    static const QRegularExpression weekly(
        QStringLiteral("^@(mon|tue|wed|thu|fri|sat|sun)(?:([+-])(\\d+)d)?T(\\d\\d):(\\d\\d)$"));
    const QString text = value.toString();
    // Ordinary text leaves here without trying the patterns. Text that starts with "@" but fits
    // none of them also comes back as written, with no warning, so a mistyped time shows up as
    // literal text in the row.
    if (!text.startsWith(u'@')) return value;
    // The seconds are a literal 00, which is what cuts results to the minute: with now at
    // 10:20:40, "@now+45m" gives 11:05:40 and is written as 11:05:00. The +00:00 is literal too,
    // so the date formatted must already be in UTC.
    const QString format = QStringLiteral("yyyy-MM-ddTHH:mm:00+00:00");
    if (const QRegularExpressionMatch m = relative.match(text); m.hasMatch()) {
      const qint64 unit = m.captured(3) == QLatin1String("m") ? 60 : m.captured(3) == QLatin1String("h") ? 3600 : 86400;
      const qint64 secs = m.captured(2).toLongLong() * unit * (m.captured(1) == QLatin1String("-") ? -1 : 1);
      return now.addSecs(secs).toString(format);
    }
    if (const QRegularExpressionMatch m = weekly.match(text); m.hasMatch()) {
      static const QStringList names{QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
                                     QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat"),
                                     QStringLiteral("sun")};
      // The position in names is the weekday number less one, so the order of that list matters.
      const int weekday = int(names.indexOf(m.captured(1))) + 1;  // Qt's: Monday is 1
      const int hour = m.captured(4).toInt(), minute = m.captured(5).toInt();
      if (hour > 23 || minute > 59) return value;
      const QDateTime utc = now.toUTC();
      // Days ahead to the wanted weekday, 0 to 6. On a Wednesday (3), "tue" (2) gives (2 - 3 + 7)
      // % 7 = 6; the + 7 keeps the remainder from going negative.
      QDateTime next(utc.date().addDays((weekday - utc.date().dayOfWeek() + 7) % 7), QTime(hour, minute), Qt::UTC);
      // Zero days ahead means today, whose time may already have passed. At 18:30 exactly on a
      // Tuesday, "@tueT18:30" therefore means next week's.
      if (next <= utc) next = next.addDays(7);
      // The shift is applied after the next occurrence is found, so "@tue-7dT18:30" is the latest
      // Tuesday race already started. Without a shift the capture is empty, reads as 0 and moves
      // nothing.
      const qint64 days = m.captured(3).toLongLong() * (m.captured(2) == QLatin1String("-") ? -1 : 1);
      return next.addDays(days).toString(format);
    }
    if (const QRegularExpressionMatch m = day.match(text); m.hasMatch()) {
      // A bare "@today" has no captures at all: the day shift reads as 0 and the time parts fall
      // back to 0, giving today's midnight in UTC.
      const qint64 days = m.captured(2).toLongLong() * (m.captured(1) == QLatin1String("-") ? -1 : 1);
      const int hour = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
      const int minute = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
      // The pattern accepts two digits of any value, so a time such as 25:00 gets this far. It is
      // returned as text instead of being built into an invalid QTime.
      if (hour > 23 || minute > 59) return value;
      const int second = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
      if (second > 59) return value;
      const QDateTime at(now.date().addDays(days), QTime(hour, minute, second), Qt::UTC);
      if (m.captured(5).isEmpty()) return at.toString(format);
      // Seconds and their fraction are written as given, as the database
      // writes a timestamp it took from the clock.
      return QString(at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + m.captured(6) + QStringLiteral("+00:00"));
    }
    return value;
  }
  if (value.isArray()) {
    QJsonArray out;
    for (const QJsonValue& v : value.toArray()) out.append(resolveTimes(v, now));
    return out;
  }
  if (value.isObject()) {
    QJsonObject out;
    const QJsonObject in = value.toObject();
    for (auto it = in.constBegin(); it != in.constEnd(); ++it) out.insert(it.key(), resolveTimes(it.value(), now));
    return out;
  }
  return value;
}

// A case matches when its user fits and each argument it names is equal in the call; further
// arguments in the call are ignored. A case can ask for a caller who is not signed in by naming
// the user "anonymous".
bool matches(const SeedCase& c, const QJsonObject& args, const FakeRequest& request) {
  if (c.user) {
    const QString caller = request.userId.isEmpty() ? QStringLiteral("anonymous") : request.userId;
    if (*c.user != caller) return false;
  }
  for (auto it = c.args.constBegin(); it != c.args.constEnd(); ++it) {
    // An argument missing from the call reads as undefined, which is not equal to null: a case
    // that names an argument as null does not match a call that leaves it out.
    if (args.value(it.key()) != it.value()) return false;
  }
  return true;
}

// A missing section is normal and passes silently, while one of the wrong type warns. A bad table
// or row is skipped by itself, and the rest still load.
void loadTables(const QJsonValue& section, const QDateTime& now, FakeBackend& backend, FakeSeedResult& result) {
  if (section.isUndefined()) return;
  if (!section.isObject()) {
    result.warnings.append(QStringLiteral("\"tables\" is not an object"));
    return;
  }
  const QJsonObject tables = section.toObject();
  for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
    if (!it.value().isArray()) {
      result.warnings.append(QStringLiteral("table \"%1\" is not a list of rows").arg(it.key()));
      continue;
    }
    QJsonArray rows;
    for (const QJsonValue& row : it.value().toArray()) {
      if (row.isObject())
        rows.append(resolveTimes(row, now));
      else
        result.warnings.append(QStringLiteral("table \"%1\": a row that is not an object").arg(it.key()));
    }
    backend.setTable(it.key(), rows);
    ++result.tables;
  }
}

void loadEmbeds(const QJsonValue& section, FakeBackend& backend, FakeSeedResult& result) {
  // toArray gives an empty list for a missing section or one that is not a list, so such a section
  // adds no embeds and no warning.
  for (const QJsonValue& value : section.toArray()) {
    const QJsonObject e = value.toObject();
    const QString table = e.value("table").toString();
    const QString relation = e.value("relation").toString();
    const QString local = e.value("local").toString();
    const QString foreign = e.value("foreign").toString(QStringLiteral("id"));
    if (table.isEmpty() || relation.isEmpty() || local.isEmpty()) {
      result.warnings.append(QStringLiteral("an embed without table, relation or local column"));
      continue;
    }
    backend.rest().joinEmbed(table, relation, local, foreign, e.value("many").toBool(false));
  }
}

void loadSerialIds(const QJsonValue& section, FakeBackend& backend) {
  const QJsonObject serial = section.toObject();
  for (auto it = serial.constBegin(); it != serial.constEnd(); ++it) {
    backend.rest().setSerialId(it.key(), it.value().toString(QStringLiteral("id")));
  }
}

void loadColumnDefaults(const QJsonValue& section, FakeBackend& backend, FakeSeedResult& result) {
  if (section.isUndefined()) return;
  if (!section.isObject()) {
    result.warnings.append(QStringLiteral("\"column_defaults\" is not an object"));
    return;
  }
  const QJsonObject tables = section.toObject();
  for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
    if (!it.value().isObject()) {
      result.warnings.append(QStringLiteral("column defaults of \"%1\" are not an object").arg(it.key()));
      continue;
    }
    backend.rest().setColumnDefaults(it.key(), it.value().toObject());
  }
}

void loadProcedures(const QJsonValue& section, const QDateTime& now, FakeBackend& backend,
                    FakeSeedResult& result) {
  if (section.isUndefined()) return;
  if (!section.isObject()) {
    result.warnings.append(QStringLiteral("\"rpc\" is not an object"));
    return;
  }
  const QJsonObject rpc = section.toObject();
  for (auto it = rpc.constBegin(); it != rpc.constEnd(); ++it) {
    backend.setRpcResult(it.key(), resolveTimes(it.value(), now));
    backend.rpc().markCanned(it.key());
    ++result.procedures;
  }
}

// Turns each procedure's list of cases into one handler. Results get their times resolved here, at
// load, so repeated calls return the same times; args are kept as written and compared that way.
void loadCases(const QJsonValue& section, const QDateTime& now, FakeBackend& backend, FakeSeedResult& result) {
  if (section.isUndefined()) return;
  if (!section.isObject()) {
    result.warnings.append(QStringLiteral("\"rpc_cases\" is not an object"));
    return;
  }
  const QJsonObject procedures = section.toObject();
  for (auto it = procedures.constBegin(); it != procedures.constEnd(); ++it) {
    QList<SeedCase> cases;
    for (const QJsonValue& value : it.value().toArray()) {
      const QJsonObject c = value.toObject();
      // Tests for the key and not its value, so a case may answer null on purpose.
      if (!c.contains("result")) {
        result.warnings.append(QStringLiteral("procedure \"%1\": a case without a result").arg(it.key()));
        continue;
      }
      SeedCase seeded;
      if (c.value("user").isString()) seeded.user = c.value("user").toString();
      seeded.args = c.value("args").toObject();
      seeded.result = resolveTimes(c.value("result"), now);
      cases.append(seeded);
    }
    // The handler outlives this loop, so it captures the list by value. Cases are tried in order
    // and the first match wins, so specific cases must stand before general ones. A call that fits
    // none is answered with JSON null, not an error.
    backend.onRpc(it.key(), [cases](const QJsonObject& args, const FakeRequest& request) {
      for (const SeedCase& c : cases) {
        if (matches(c, args, request)) return FakeReply::json(c.result);
      }
      return FakeReply::json(QJsonValue::Null);
    });
    backend.rpc().markCanned(it.key());
    ++result.procedures;
  }
}

void loadUsers(const QJsonValue& section, FakeBackend& backend, FakeSeedResult& result) {
  for (const QJsonValue& value : section.toArray()) {
    const QJsonObject user = value.toObject();
    const QString email = user.value("email").toString();
    const QString password = user.value("password").toString();
    if (!email.contains(u'@') || password.isEmpty()) {
      result.warnings.append(QStringLiteral("a user without an e-mail address or password"));
      continue;
    }
    backend.auth().addUser(email, password, user.value("user_metadata").toObject(), user.value("id").toString());
    ++result.users;
  }
}

void loadBuckets(const QJsonValue& section, FakeBackend& backend) {
  for (const QJsonValue& value : section.toArray()) {
    const QJsonObject bucket = value.toObject();
    const QString name = bucket.value("name").toString();
    // A bucket is public unless the seed says otherwise; one without a name is skipped without a
    // warning.
    if (!name.isEmpty()) backend.storage().addBucket(name, bucket.value("public").toBool(true));
  }
}

}  // namespace

FakeSeedResult loadFakeSeed(const QJsonObject& seed, FakeBackend& backend) {
  FakeSeedResult result;
  // One moment for the whole seed, to the minute, so that two rows written
  // "@now+45m" never fall either side of a minute that turned while loading.
  const QDateTime now = clock().nowDateTime().toUTC();
  loadTables(seed.value("tables"), now, backend, result);
  loadEmbeds(seed.value("embeds"), backend, result);
  loadSerialIds(seed.value("serial_ids"), backend);
  loadColumnDefaults(seed.value("column_defaults"), backend, result);
  loadProcedures(seed.value("rpc"), now, backend, result);
  loadCases(seed.value("rpc_cases"), now, backend, result);
  loadUsers(seed.value("users"), backend, result);
  loadBuckets(seed.value("buckets"), backend);
  // Skipped entries do not make the load fail. A caller that needs a complete seed must look at
  // the warnings as well as ok.
  result.ok = true;
  return result;
}

// Joins two seeds section by section, with the overlay winning where values cannot be combined.
// Lists are appended without removing duplicates: "seasons" with one row in each seed ends up with
// two, the base's first.
QJsonObject mergeSeeds(QJsonObject base, const QJsonObject& overlay) {
  const auto concat = [](QJsonArray into, const QJsonArray& more) {
    for (const QJsonValue& v : more) into.append(v);
    return into;
  };
  for (auto it = overlay.begin(); it != overlay.end(); ++it) {
    const QString key = it.key();
    const QJsonValue mine = base.value(key);
    if (it->isArray() && mine.isArray()) {
      base.insert(key, concat(mine.toArray(), it->toArray()));
    } else if (it->isObject() && mine.isObject()) {
      QJsonObject merged = mine.toObject();
      const QJsonObject more = it->toObject();
      for (auto m = more.begin(); m != more.end(); ++m) {
        const QJsonValue had = merged.value(m.key());
        if (key == QLatin1String("rpc"))
          merged.insert(m.key(), *m);  // an answer is replaced whole
        else if (key == QLatin1String("rpc_cases") && had.isArray() && m->isArray())
          merged.insert(m.key(), concat(m->toArray(), had.toArray()));  // the overlay's cases are tried first
        else if (had.isArray() && m->isArray())
          merged.insert(m.key(), concat(had.toArray(), m->toArray()));
        else if (had.isObject() && m->isObject())
          merged.insert(m.key(), mergeSeeds(had.toObject(), m->toObject()));
        else
          merged.insert(m.key(), *m);
      }
      base.insert(key, merged);
    } else if (!key.startsWith(QLatin1Char('_'))) {
      base.insert(key, *it);
    }
  }
  return base;
}

namespace {

// Returns nothing and sets error when the file cannot be opened, is not valid JSON, or holds
// something other than an object at the top, such as a list.
std::optional<QJsonObject> readSeedObject(const QString& path, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    return std::nullopt;
  }
  QJsonParseError parseError{};
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
  if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
    error = QStringLiteral("%1 is not a JSON object: %2").arg(path, parseError.errorString());
    return std::nullopt;
  }
  return doc.object();
}

}  // namespace

FakeSeedResult loadFakeSeedFile(const QString& path, FakeBackend& backend) {
  FakeSeedResult result;
  std::optional<QJsonObject> seed = readSeedObject(path, result.error);
  if (!seed) return result;
  // Each area of the app keeps the demo rows it reads in its own file of the
  // seed's ".d" folder, merged in name order.
  const QFileInfo info(path);
  // For "demo.json" this is the folder "demo.d" beside it. If the folder does not exist the list
  // of files is empty and the main seed loads alone.
  const QDir overlays(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".d"));
  const QStringList files = overlays.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
  for (const QString& name : files) {
    std::optional<QJsonObject> overlay = readSeedObject(overlays.filePath(name), result.error);
    // One bad overlay stops the whole load, with its error in the result and nothing yet given to
    // the backend.
    if (!overlay) return result;
    // Each overlay is merged onto the result of those before it, so renaming a file can change
    // which fixed answer or case wins.
    seed = mergeSeeds(*seed, *overlay);
  }
  return loadFakeSeed(*seed, backend);
}

QString fakeDemoLeagueSeedPath() {
  // The build must define this macro as a string literal, since QStringLiteral accepts nothing
  // else.
  return QStringLiteral(QOR_DEMO_LEAGUE_SEED);
}

}  // namespace qor::test
