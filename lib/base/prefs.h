#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// The key-value preferences store: small, typed, non-secret settings.
//
// Values are kept as JSON so the file form stays a plain object that other
// tools can read: bools as JSON booleans, strings as strings, string lists as
// arrays of strings, integers and doubles as JSON numbers.
//
// Numbers: JSON has one number type, so a double with no fraction (42.0) is
// written as 42 and cannot be told apart from the integer 42 afterwards. The
// rule therefore goes by value, not by how it was set:
//  - getDouble() reads any number (integers are exact up to 2^53);
//  - getInt() reads any number that is whole and fits a qint64 (42, 42.0,
//    1e3); a number with a fraction (42.5) is a type mismatch.
// Integers round-trip exactly through the file across the whole qint64 range;
// tools that read numbers as doubles see them exactly up to 2^53.
//
// Reading a key as a type it does not hold gives std::nullopt and logs
// "[Prefs] type mismatch for <key>" (keys are not secret; values are never
// logged). A missing key gives std::nullopt silently. Setting a value equal to
// the stored one changes nothing. Main thread only.
//
// Never put a secret here: sessions and other secrets go to secretStore().
class Prefs : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~Prefs() override;

  std::optional<bool> getBool(const QString& key) const;
  std::optional<qint64> getInt(const QString& key) const;
  std::optional<double> getDouble(const QString& key) const;
  std::optional<QString> getString(const QString& key) const;
  std::optional<QStringList> getStringList(const QString& key) const;

  void setBool(const QString& key, bool value);
  void setInt(const QString& key, qint64 value);
  // A NaN or infinite value has no JSON form: it is refused with a log line
  // and the stored value stays as it was.
  void setDouble(const QString& key, double value);
  void setString(const QString& key, const QString& value);
  void setStringList(const QString& key, const QStringList& value);

  void remove(const QString& key);
  bool contains(const QString& key) const;
  // Every stored key that starts with `prefix` (all keys for an empty
  // prefix), sorted.
  QStringList keys(const QString& prefix = {}) const;

  // While held, changes apply at once but are kept in memory only; the last
  // release writes them all in one save. Start-up holds them until its first
  // frame, which a synced file write on a busy disk would outlast. Holds nest.
  void holdSaves();
  void releaseSaves();
  bool savesHeld() const { return holds_ > 0; }

 Q_SIGNALS:
  // A key was set to a different value or removed.
  void changed(const QString& key);

 protected:
  // The stored values; subclasses decide where they persist.
  virtual const QJsonObject& values() const = 0;
  // Called with the complete new set of values after every real change.
  virtual void replaceValues(QJsonObject values) = 0;
  // The last hold was released.
  virtual void savesReleased() {}

 private:
  void put(const QString& key, QJsonValue value);

  int holds_ = 0;
};

// Preferences held in memory only (tests, and the fallback when the app-data
// folder cannot be found).
class MemoryPrefs : public Prefs {
  Q_OBJECT
 public:
  explicit MemoryPrefs(QObject* parent = nullptr);
  ~MemoryPrefs() override;

 protected:
  const QJsonObject& values() const override { return values_; }
  void replaceValues(QJsonObject values) override { values_ = std::move(values); }

 private:
  QJsonObject values_;
};

// Preferences in one JSON file, rewritten atomically (QSaveFile) on every
// change, or once at the release of a hold. A file that cannot be read or is not a JSON object is moved aside
// to "<file>.corrupt-<n>" (the first n not yet taken) with one log line, and
// the store starts empty. A failed save is logged; the values stay in memory
// and the next change tries again.
class JsonFilePrefs : public Prefs {
  Q_OBJECT
 public:
  explicit JsonFilePrefs(QString path, QObject* parent = nullptr);
  ~JsonFilePrefs() override;

  const QString& path() const { return path_; }

 protected:
  const QJsonObject& values() const override { return values_; }
  void replaceValues(QJsonObject values) override;
  void savesReleased() override;

 private:
  void load();
  void moveAside(const QString& reason);
  bool save() const;

  QString path_;
  QJsonObject values_;
  bool unsaved_ = false;  // changed while saves were held
};

// The store in use. Unless a test installed another, a JsonFilePrefs at
// "<AppDataLocation>/prefs.json", created on first use.
Prefs& prefs();
// Installs `prefs` (not owned); nullptr restores the default store.
void setPrefsForTesting(Prefs* prefs);

}  // namespace qor
