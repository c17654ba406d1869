#include "app/core/moments/moment_ledger.h"

#include "app/core/moments/moment_user.h"
#include "app/core/moments/pop_up_prefs.h"
#include "lib/base/clock.h"
#include "lib/base/prefs.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace qor {

namespace {

const QString& seenKey() {
  static const QString key = QStringLiteral("qor_moments_seen");
  return key;
}
const QString& keptKey() {
  static const QString key = QStringLiteral("qor_moments_next_open");
  return key;
}
const QString& awayKey() {
  static const QString key = QStringLiteral("qor_moments_away");
  return key;
}

MomentLedger* g_testLedger = nullptr;

QDateTime localNow() {
  return clock().nowDateTime().toLocalTime();
}

// The stored JSON array of `key`; none when absent; throws when it is no array.
std::optional<QJsonArray> storedArray(const QString& key) {
  const auto text = prefs().getString(key);
  if (!text) return std::nullopt;
  const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
  if (!doc.isArray()) throw std::runtime_error("not a JSON array");
  return doc.array();
}

QString arrayText(const QJsonArray& array) {
  return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

}  // namespace

MomentLedger::MomentLedger() = default;
// A big moment still on screen ends with its ledger: whoever waits for its
// dismissal goes on.
MomentLedger::~MomentLedger() {
  if (dismissal_) {
    Completer<> done = *dismissal_;
    dismissal_.reset();
    done.complete();
  }
}

MomentLedger& MomentLedger::instance() {
  if (g_testLedger) return *g_testLedger;
  static MomentLedger ledger;
  return ledger;
}

void MomentLedger::setInstanceForTesting(MomentLedger* ledger) {
  g_testLedger = ledger;
}

QString MomentLedger::scoped(const QString& onceKey) const {
  return momentUser() + QStringLiteral("|") + onceKey;
}

bool MomentLedger::isSeen(const QString& onceKey) const {
  return seen_.contains(scoped(onceKey));
}

void MomentLedger::markSeenNow(const QString& onceKey) {
  const QString key = scoped(onceKey);
  if (seen_.contains(key)) return;
  seen_.insert(key);
  writeSeen();
}

QCoro::Task<> MomentLedger::markSeen(QString onceKey) {
  markSeenNow(onceKey);
  co_return;
}

bool MomentLedger::claimOnce(const QString& onceKey) {
  if (isSeen(onceKey)) return false;
  markSeenNow(onceKey);
  return true;
}

Completer<> MomentLedger::show(QorBigMomentRequest request) {
  bigShown_ = true;
  Completer<> done;
  dismissal_ = done;
  current_ = std::move(request);
  currentChanged_.notify();
  return done;
}

QCoro::Task<> MomentLedger::requestBig(QorBigMomentRequest request) {
  if (isSeen(request.onceKey)) co_return;
  markSeenNow(request.onceKey);
  if (PopUpPrefs::instance().allowsSpec(request.spec)) {
    if (deferToNextOpen_ && request.canKeep()) {
      const QString key = request.onceKey;
      kept_.removeIf([&key](const QorBigMomentRequest& r) { return r.onceKey == key; });
      kept_.append(std::move(request));
      writeKept();
      co_return;
    }
    if (canShowNow()) {
      Completer<> done = show(std::move(request));
      co_await done;
      co_return;
    }
  }
  addAway(request.onceKey, request.awayLabel, request.awayRoute);
}

void MomentLedger::showToast(QorToastRequest request) {
  if (isSeen(request.key)) return;
  markSeenNow(request.key);
  if (hostReady_) {
    toast_.setValue(std::move(request));
    return;
  }
  addAway(request.key, request.title, request.route);
}

void MomentLedger::noteOpeningMoment() {
  bigShown_ = true;
  deferToNextOpen_ = true;
}

void MomentLedger::addAway(const QString& key, const QString& label, const std::optional<QString>& route) {
  addAway(AwayItem{key, label, route, localNow()});
}

void MomentLedger::addAway(AwayItem item) {
  QList<AwayItem> items = away_.value();
  items.removeIf([&item](const AwayItem& i) { return i.key == item.key; });
  items.append(std::move(item));
  std::stable_sort(items.begin(), items.end(), [](const AwayItem& a, const AwayItem& b) { return a.at < b.at; });
  if (items.size() > kAwayLimit) items = items.mid(items.size() - kAwayLimit);
  away_.setValue(items);
  writeAway();
}

void MomentLedger::playKept() {
  if (deferToNextOpen_ || kept_.isEmpty() || !hostReady_) return;
  const QList<QorBigMomentRequest> copy = std::move(kept_);
  kept_.clear();
  writeKept();
  for (const QorBigMomentRequest& request : copy) {
    if (canShowNow())
      show(request);
    else
      addAway(request.onceKey, request.awayLabel, request.awayRoute);
  }
}

void MomentLedger::readStored() {
  seen_.clear();
  if (auto keys = prefs().getStringList(seenKey())) seen_ = QSet<QString>(keys->cbegin(), keys->cend());

  QList<AwayItem> items;
  if (auto array = storedArray(momentUserKey(awayKey()))) {
    for (const QJsonValue& v : *array)
      if (auto item = AwayItem::fromJson(v)) items.append(*item);
  }
  away_.setValue(items);

  if (deferToNextOpen_) return;
  kept_.clear();
  if (auto array = storedArray(momentUserKey(keptKey()))) {
    for (const QJsonValue& v : *array)
      if (auto request = QorBigMomentRequest::fromJson(v)) kept_.append(std::move(*request));
  }
}

QCoro::Task<> MomentLedger::reload() {
  ++reloads_;
  try {
    readStored();
  } catch (const std::exception&) {
    // A stored value that is no JSON array ends the read where it was.
  }
  playKept();
  co_return;
}

void MomentLedger::dismissCurrent() {
  if (current_) {
    current_.reset();
    currentChanged_.notify();
  }
  if (dismissal_) {
    Completer<> done = *dismissal_;
    dismissal_.reset();
    done.complete();
  }
}

void MomentLedger::dismissToast() {
  toast_.setValue(std::nullopt);
}

void MomentLedger::removeAway(const QString& key) {
  QList<AwayItem> items = away_.value();
  items.removeIf([&key](const AwayItem& i) { return i.key == key; });
  away_.setValue(items);
  writeAway();
}

void MomentLedger::forgetUser() {
  dismissCurrent();
  dismissToast();
  kept_.clear();
  away_.setValue({});
}

void MomentLedger::clearAway() {
  away_.setValue({});
  writeAway();
}

void MomentLedger::writeSeen() const {
  QStringList keys(seen_.cbegin(), seen_.cend());
  keys.sort();
  prefs().setStringList(seenKey(), keys);
}

void MomentLedger::writeKept() const {
  QJsonArray array;
  for (const QorBigMomentRequest& r : kept_) array.append(r.toJson());
  prefs().setString(momentUserKey(keptKey()), arrayText(array));
}

void MomentLedger::writeAway() const {
  QJsonArray array;
  for (const AwayItem& i : away_.value()) array.append(i.toJson());
  prefs().setString(momentUserKey(awayKey()), arrayText(array));
}

}  // namespace qor
