/*
 * Turns two JSON texts, an index of kits and a list of their renditions, into one immutable
 * ZwiftKitData and answers lookups and searches from it. ensureLoaded starts a load unless one is
 * running or has ended; load reads both texts on the calling thread, parses them on the global
 * thread pool and takes the outcome back through the event loop. A load ends by setting either
 * data_ or failed_, and both keep ensureLoaded from loading again until resetForTesting clears
 * them. Until data_ is set, byId and search find nothing, while knowsId accepts what it is asked.
 */
#include "app/core/kit/zwift_kit_catalog.h"

#include "app/core/utils/record_format_error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>

#include <variant>

// Stands outside namespace qor because Q_INIT_RESOURCE declares an extern function; inside a
// namespace that would name a different symbol and fail to link.
static void initKitAssets() {
  Q_INIT_RESOURCE(kit_assets);
}

namespace qor {

namespace {

// The list is built on first use, so a caller that runs during static initialisation still finds
// it constructed.
QStringList& registry() {
  static QStringList notices;
  return notices;
}

// Both tables are indexed by the numeric value of ZwiftKitCategory and must keep its order: unlock
// is 2 and finds "unlock" and "Unlock". A new category needs an entry in each table and a higher
// bound in categoryFromJson.
const char16_t* const kCategoryNames[] = {u"default", u"level",   u"unlock", u"event", u"club",
                                          u"team",    u"country", u"leader", u"other"};
const char16_t* const kCategoryLabels[] = {u"Default", u"Level",   u"Unlock", u"Event", u"Club",
                                           u"Team",    u"Country", u"Leader", u"Other"};

// The match is exact and case-sensitive: "club" is found at index 4 and becomes club, while "Club"
// gives none.
std::optional<ZwiftKitCategory> categoryFromJson(const QJsonValue& v) {
  if (!v.isString()) return std::nullopt;
  for (int i = 0; i < 9; ++i)
    if (v.toString() == QStringView(kCategoryNames[i])) return static_cast<ZwiftKitCategory>(i);
  return std::nullopt;
}

[[noreturn]] void fail(const QString& message) {
  throw RecordFormatError(message);
}

// `what` names the text in the error message. Valid JSON whose top level is a list is refused as
// well, since both texts must be objects.
QJsonObject parseObject(const QString& text, const QString& what) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError) fail(what + QStringLiteral(": ") + error.errorString());
  if (!doc.isObject()) fail(what + QStringLiteral(": not an object"));
  return doc.object();
}

// A missing key and an explicit null both count as an empty list; a value of some other type is an
// error.
QJsonArray listOf(const QJsonObject& o, QStringView key, const QString& what) {
  const QJsonValue v = o.value(key);
  if (v.isUndefined() || v.isNull()) return {};
  if (!v.isArray()) fail(what + QStringLiteral(": \"") + key.toString() + QStringLiteral("\" is not a list"));
  return v.toArray();
}

// Elements that are not text are skipped without an error, so ["a", 3, "b"] gives a and b.
QStringList textsOf(const QJsonObject& o, QStringView key, const QString& what) {
  QStringList out;
  for (const QJsonValue& e : listOf(o, key, what))
    if (e.isString()) out.append(e.toString());
  return out;
}

// Renders a value for error messages. A null comes out as empty text, which is why the unknown
// category message writes "null" itself.
QString compact(const QJsonValue& v) {
  if (v.isObject()) return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
  if (v.isArray()) return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
  return v.toVariant().toString();
}

QString readText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read ") + path);
  return QString::fromUtf8(file.readAll());
}

}  // namespace

void registerZwiftKitLicences() {
  static bool done = false;
  if (done) return;
  done = true;
  registry().append(QStringLiteral(
      "zwift-data (Zwift kit index)\n\n"
      "MIT License\n\n"
      "Copyright (c) 2021 the zwift-data authors\n\n"
      "Permission is hereby granted, free of charge, to any person obtaining a copy of this software and associated "
      "documentation files (the \"Software\"), to deal in the Software without restriction, including without "
      "limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, and/or sell copies of the "
      "Software, and to permit persons to whom the Software is furnished to do so, subject to the following "
      "conditions:\n\n"
      "The above copyright notice and this permission notice shall be included in all copies or substantial portions "
      "of the Software.\n\n"
      "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT "
      "LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO "
      "EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN "
      "AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE "
      "OR OTHER DEALINGS IN THE SOFTWARE."));
}

const QStringList& licenceNotices() {
  return registry();
}

QString jsonName(ZwiftKitCategory c) {
  return QString::fromUtf16(kCategoryNames[static_cast<int>(c)]);
}
QString label(ZwiftKitCategory c) {
  return QString::fromUtf16(kCategoryLabels[static_cast<int>(c)]);
}

QString ZwiftKit::searchText() const {
  return (QStringList{name} + aliases).join(u' ').toLower();
}

// Indexes the renditions by id, then walks the kits and attaches the rendition with the same id to
// each, and finally looks for renditions that no kit claimed. Since each problem throws, a caller
// gets complete data or none.
ZwiftKitData parseZwiftKitCatalog(const QString& indexText, const QString& renditionsText) {
  const QJsonObject index = parseObject(indexText, QStringLiteral("kit index"));
  const QJsonObject renditions = parseObject(renditionsText, QStringLiteral("kit renditions"));

  // A QHash has no stable iteration order; this list keeps the order of the text, so the same
  // input reports the same unclaimed rendition first.
  QStringList renditionOrder;
  QHash<QString, QJsonObject> renditionById;
  for (const QJsonValue& e : listOf(renditions, QStringLiteral("renditions"), QStringLiteral("kit renditions"))) {
    // toObject gives an empty object for other types, so the id can be read before the type check
    // below.
    const QJsonValue id = e.toObject().value(QStringLiteral("id"));
    if (!e.isObject() || !id.isString()) fail(QStringLiteral("rendition without an id"));
    // A repeated rendition id is no error: it keeps its first place in the order, and the later
    // object replaces the earlier one. Repeated kit ids do throw.
    if (!renditionById.contains(id.toString())) renditionOrder.append(id.toString());
    renditionById.insert(id.toString(), e.toObject());
  }

  ZwiftKitData data;
  for (const QJsonValue& e : listOf(index, QStringLiteral("kits"), QStringLiteral("kit index"))) {
    const QJsonObject o = e.toObject();
    const QJsonValue id = o.value(QStringLiteral("id"));
    const QJsonValue name = o.value(QStringLiteral("name"));
    if (!e.isObject() || !id.isString() || id.toString().isEmpty() || !name.isString() || name.toString().isEmpty())
      fail(QStringLiteral("index entry without id / name: ") + compact(e));
    ZwiftKit kit;
    kit.id = id.toString();
    kit.name = name.toString();
    const QJsonValue category = o.value(QStringLiteral("category"));
    const auto parsed = categoryFromJson(category);
    if (!parsed)
      fail(QStringLiteral("index entry ") + kit.id + QStringLiteral(": unknown category ") +
           (category.isUndefined() || category.isNull() ? QStringLiteral("null") : compact(category)));
    kit.category = *parsed;
    kit.aliases = textsOf(o, QStringLiteral("aliases"), QStringLiteral("index entry ") + kit.id);
    // A kit without a rendition entry is valid and stays undrawn, but an entry whose rendition
    // cannot be read fails the whole parse.
    if (auto it = renditionById.constFind(kit.id); it != renditionById.constEnd()) {
      kit.rendition = KitRendition::fromJson(it->value(QStringLiteral("rendition")));
      if (!kit.rendition) fail(QStringLiteral("rendition ") + kit.id + QStringLiteral(": invalid template / zones"));
      kit.colors = textsOf(*it, QStringLiteral("colors"), QStringLiteral("rendition ") + kit.id);
    }
    if (data.byId.contains(kit.id)) fail(QStringLiteral("duplicate id ") + kit.id);
    data.byId.insert(kit.id, kit);
    data.kits.append(kit);
  }
  for (const QString& id : renditionOrder)
    if (!data.byId.contains(id)) fail(QStringLiteral("rendition ") + id + QStringLiteral(" is not in the index"));
  // The version and source are only checked for their type, and both may be absent or null; their
  // values are not kept.
  const QJsonValue version = index.value(QStringLiteral("version"));
  if (!version.isUndefined() && !version.isNull() && !version.isDouble())
    fail(QStringLiteral("kit index: \"version\" is not a number"));
  const QJsonValue source = index.value(QStringLiteral("source"));
  if (!source.isUndefined() && !source.isNull() && !source.isString())
    fail(QStringLiteral("kit index: \"source\" is not a text"));
  // Entry i must belong to kits[i], because search walks both lists with one index.
  for (const ZwiftKit& kit : data.kits) data.searchTexts.append(kit.searchText());
  return data;
}

// The object is never deleted, so its destructor does not run at exit.
ZwiftKitCatalog& ZwiftKitCatalog::instance() {
  static ZwiftKitCatalog* catalog = new ZwiftKitCatalog();
  return *catalog;
}

QCoro::Task<> ZwiftKitCatalog::ensureLoaded() {
  if (data_ || failed_) co_return;
  if (running_) {
    // Waits on a copy because load resets running_ before it completes the waiters.
    Completer<> running = *running_;
    co_await running;
    co_return;
  }
  Completer<> running;
  // Must be set before load starts: a file that cannot be read makes load finish before its first
  // wait, and setting running_ afterwards would leave a finished load marked as running.
  running_ = running;
  startDetached(load(running));
  co_await running;
}

QCoro::Task<> ZwiftKitCatalog::load(Completer<> done) {
  using Outcome = std::variant<std::shared_ptr<const ZwiftKitData>, QString>;
  try {
    // The resources must be registered before the ":/assets" paths below can be opened.
    initKitAssets();
    // An empty path selects the built-in asset. Both texts are read before the hop to the pool, so
    // the worker parses plain strings and does not touch the catalogue's members.
    const QString indexText =
        readText(indexPath_.isEmpty() ? QStringLiteral(":/assets/zwift_kits_index.json") : indexPath_);
    const QString renditionsText =
        readText(renditionsPath_.isEmpty() ? QStringLiteral(":/assets/zwift_kit_renditions.json") : renditionsPath_);
    Completer<Outcome> parsed;
    parsing_ = std::make_shared<Completer<Outcome>>(parsed);
    QPointer<ZwiftKitCatalog> self(this);
    QThreadPool::globalInstance()->start([indexText, renditionsText, parsed, self]() mutable {
      Outcome outcome;
      // An exception leaving a pool thread's function would end the process, so a failure travels
      // back as the QString alternative of the outcome.
      try {
        outcome = std::make_shared<const ZwiftKitData>(parseZwiftKitCatalog(indexText, renditionsText));
      } catch (const Error& e) {
        outcome = e.message();
      } catch (const std::exception& e) {
        outcome = QString::fromUtf8(e.what());
      }
      // Results come back to the UI thread, where every waiter resumes.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [parsed, outcome]() mutable { parsed.complete(outcome); },
          Qt::QueuedConnection);
    });
    const Outcome outcome = co_await parsed;
    parsing_.reset();
    // Throws the worker's message again, so that parse failures and unreadable files end in the
    // same handler below.
    if (auto* error = std::get_if<QString>(&outcome)) fail(*error);
    // data_ is set and running_ cleared before notify, so a listener already sees the loaded
    // catalogue, and ensureLoaded called from it returns at once.
    data_ = std::get<0>(outcome);
    running_.reset();
    notify();
  } catch (const std::exception& e) {
    failed_ = true;
    running_.reset();
    log("ZwiftKitCatalog", QStringLiteral("load failed: ") + errorText(e));
  }
  // Reached after success and after a handled failure; waiters learn which it was from isLoaded or
  // hasFailed.
  done.complete();
}

std::optional<ZwiftKit> ZwiftKitCatalog::byId(const std::optional<QString>& id) const {
  if (!id || !data_) return std::nullopt;
  if (auto it = data_->byId.constFind(*id); it != data_->byId.constEnd()) return *it;
  return std::nullopt;
}

bool ZwiftKitCatalog::knowsId(const QString& id) const {
  return !data_ || data_->byId.contains(id);
}

// The query is trimmed and lowered to match the stored search texts: " Red " becomes "red", which
// puts "red kit" in the first group and "big red" in the second. The texts begin with the kit's
// name, so a hit on an alias alone lands in the second group. An empty query puts each kit that
// passes the filters in the first group.
QList<ZwiftKit> ZwiftKitCatalog::search(const QString& query, std::optional<ZwiftKitCategory> category,
                                        bool drawnOnly) const {
  if (!data_) return {};
  const QString q = query.trimmed().toLower();
  QList<ZwiftKit> prefix;
  QList<ZwiftKit> plain;
  for (qsizetype i = 0; i < data_->kits.size(); ++i) {
    const ZwiftKit& kit = data_->kits.at(i);
    if (category && kit.category != *category) continue;
    if (drawnOnly && !kit.rendition) continue;
    const QString& text = data_->searchTexts.at(i);
    if (q.isEmpty() || text.startsWith(q))
      prefix.append(kit);
    else if (text.contains(q))
      plain.append(kit);
  }
  return prefix + plain;
}

void ZwiftKitCatalog::resetForTesting(QString indexPath, QString renditionsPath) {
  data_.reset();
  running_.reset();
  failed_ = false;
  indexPath_ = std::move(indexPath);
  renditionsPath_ = std::move(renditionsPath);
}

}  // namespace qor
