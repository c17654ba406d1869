/*
 * Checks how kit drawings are parsed, how the catalog loads and searches its two JSON files, and
 * that the licence notice registers once. The drawing tests hand JSON straight to the parser. The
 * catalog tests share one catalog instance, which write() points at temporary files and TearDown
 * resets. Loading is asynchronous, so a test runs ensureLoaded() to its end before it looks at
 * search results or log lines.
 */
#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/log.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The sleeves colour has no leading #, and the first test still expects 0x44, 0x55, 0x66 from it,
// so the sign is optional.
const char* kZones =
    R"("zones":{"body":"#112233","sleeves":"445566","collar":"#778899","sides":"#112233","pattern":"#AABBCC"})";

// The extra text lands just before the closing brace, so it must bring its own leading comma.
QString rendition(const QString& extra = {}) {
  return QStringLiteral(R"({"template":"hoops",%1%2})").arg(QString::fromLatin1(kZones), extra);
}

TEST(KitRenditionJson, ReadsValidDrawingsAndRefusesBrokenOnes) {
  auto read = [](const QString& text) {
    return KitRendition::fromJson(QJsonDocument::fromJson(text.toUtf8()).object());
  };
  // Null params and a null back must read as if they were absent, and an unknown key is ignored.
  const auto r = read(rendition(QStringLiteral(R"(,"params":null,"back":null,"extra":1)")));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->colourOf(KitZone::sleeves), (KitRgb{0x44, 0x55, 0x66, 255}));
  EXPECT_EQ(r->params, KitParams{});
  EXPECT_FALSE(r->back);
  // In turn: no pattern zone, a body colour of five digits, an unknown template, and no template
  // at all. These give an empty result, not an exception.
  for (
      const char* broken :
      {R"({"template":"hoops","zones":{"body":"#112233","sleeves":"#445566","collar":"#778899","sides":"#112233"}})",
       R"({"template":"hoops","zones":{"body":"#11223","sleeves":"#445566","collar":"#778899","sides":"#112233","pattern":"#AABBCC"}})",
       R"({"template":"spots","zones":{}})", R"({"zones":{}})"})
    EXPECT_FALSE(read(QString::fromLatin1(broken))) << broken;
  // A bad override refuses the whole drawing, even though its front is valid.
  EXPECT_FALSE(read(rendition(QStringLiteral(R"(,"back":{"template":"spots"})"))));
  EXPECT_FALSE(read(rendition(QStringLiteral(R"(,"back":{"zones":{"moon":"#FFFFFF"}})"))));
  // A value of the wrong JSON type throws: a number for the template here, a string for the scale
  // below.
  EXPECT_THROW(read(QStringLiteral(R"({"template":3})")), RecordFormatError);
  EXPECT_THROW(read(rendition(QStringLiteral(R"(,"params":{"scale":"2"})"))), RecordFormatError);
}

TEST(KitRendition, BackOverrideLaysOverTheFront) {
  const auto r = KitRendition::fromJson(
      QJsonDocument::fromJson(rendition(QStringLiteral(R"(,"back":{"zones":{"collar":"#FF0000"}})")).toUtf8())
          .object());
  // Only the collar is overridden, so the back gets a red collar and takes its template and other
  // zones from the front.
  const KitRendition back = r->forSide(KitSide::back);
  EXPECT_EQ(back.colourOf(KitZone::collar), (KitRgb{255, 0, 0, 255}));
  EXPECT_EQ(back.colourOf(KitZone::body), r->colourOf(KitZone::body));
  EXPECT_EQ(back.kitTemplate, KitTemplate::hoops);
  // The merged side carries no override of its own, which is why asking it for its back again
  // gives an equal drawing.
  EXPECT_FALSE(back.back);
  EXPECT_EQ(back.forSide(KitSide::back), back);
  // An empty override is valid and changes nothing; an empty zone map counts as none.
  const auto empty = KitRendition::fromJson(
      QJsonDocument::fromJson(rendition(QStringLiteral(R"(,"back":{"zones":{}})")).toUtf8()).object());
  ASSERT_TRUE(empty && empty->back);
  EXPECT_TRUE(empty->back->isEmpty());
  EXPECT_EQ(empty->forSide(KitSide::back).zones, empty->zones);
  EXPECT_TRUE(r->withV3(KitV3Look{}).back);
}

class ZwiftKitCatalogTest : public ::testing::Test {
 protected:
  // Every test here uses the same instance, so a catalog loaded by one must not reach the next.
  void TearDown() override { ZwiftKitCatalog::instance().resetForTesting(); }

  // The files are flushed when they close at the end of this method, so start the load only after
  // it returns. A failed ASSERT leaves this method but not the calling test.
  void write(const QString& index, const QString& renditions) {
    QFile i(dir.filePath(QStringLiteral("index.json")));
    ASSERT_TRUE(i.open(QIODevice::WriteOnly));
    i.write(index.toUtf8());
    QFile r(dir.filePath(QStringLiteral("renditions.json")));
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    r.write(renditions.toUtf8());
    ZwiftKitCatalog::instance().resetForTesting(i.fileName(), r.fileName());
  }

  QTemporaryDir dir;
};

TEST_F(ZwiftKitCatalogTest, ShippedAssetsLoadOnceForConcurrentCallers) {
  ZwiftKitCatalog& c = ZwiftKitCatalog::instance();
  c.resetForTesting();
  // Before a load even an unlisted id counts as known; after it the same id is refused.
  EXPECT_TRUE(c.knowsId(QStringLiteral("anything")));
  int changes = 0;
  QObject context;
  QObject::connect(&c, &Notifier::changed, &context, [&] { ++changes; });
  // Both calls are made before either task is run to its end, and a single change signal shows
  // that they shared one load.
  auto first = c.ensureLoaded();
  auto second = c.ensureLoaded();
  test::run(std::move(first));
  test::run(std::move(second));
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(c.isLoaded());
  EXPECT_FALSE(c.knowsId(QStringLiteral("anything")));
  EXPECT_TRUE(c.byId(QStringLiteral("basic-orange"))->rendition);
  // A kit may be listed in the index without a drawing; byId still finds it.
  EXPECT_FALSE(c.byId(QStringLiteral("mystery-kit"))->rendition);
  EXPECT_EQ(c.byId(QStringLiteral("basic-orange"))->category, ZwiftKitCategory::defaultKit);
  test::run(c.ensureLoaded());
  EXPECT_EQ(changes, 1);
}

TEST_F(ZwiftKitCatalogTest, SearchPutsPrefixMatchesFirst) {
  // The number and the null among the aliases, and the 4 among the colors, are dropped without
  // failing the load.
  write(QStringLiteral(R"({"kits":[
      {"id":"a","name":"Alpine Red","category":"club","aliases":["ba", 3, null]},
      {"id":"b","name":"Basic","category":"default"},
      {"id":"c","name":"Cobalt","category":"team","aliases":["bay"]}]})"),
        QStringLiteral(R"({"renditions":[{"id":"c","rendition":%1,"colors":["#112233",4]}]})").arg(rendition()));
  ZwiftKitCatalog& c = ZwiftKitCatalog::instance();
  test::run(c.ensureLoaded());
  auto ids = [](const QList<ZwiftKit>& kits) {
    QStringList out;
    for (const ZwiftKit& k : kits) out.append(k.id);
    return out;
  };
  EXPECT_EQ(c.byId(QStringLiteral("a"))->aliases, QStringList{QStringLiteral("ba")});
  EXPECT_EQ(c.byId(QStringLiteral("c"))->colors, QStringList{QStringLiteral("#112233")});
  // The query is trimmed and its case ignored. Basic comes first because its name starts with
  // "ba"; Alpine Red matches only by its alias, and Cobalt has "ba" inside its name and at the
  // start of its alias.
  EXPECT_EQ(ids(c.search(QStringLiteral(" BA "))), (QStringList{"b", "a", "c"}));
  // The third argument keeps only kits with a drawing, and c alone has one.
  EXPECT_EQ(ids(c.search(QString(), std::nullopt, true)), QStringList{"c"});
  EXPECT_EQ(ids(c.search(QStringLiteral("ba"), ZwiftKitCategory::club)), QStringList{"a"});
}

TEST_F(ZwiftKitCatalogTest, AnyFaultFailsTheWholeLoadOnce) {
  const QString kit = QStringLiteral(R"({"id":"k","name":"Kit","category":"default"})");
  struct Case {
    QString index;
    QString renditions;
    const char* message;
  };
  // Each case pairs two files with text the log must contain. The first shows that the JSON word
  // is "default": the enumerator's name, defaultKit, is refused.
  const QList<Case> cases = {
      {QStringLiteral(R"({"kits":[{"id":"k","name":"Kit","category":"defaultKit"}]})"), QStringLiteral("{}"),
       "index entry k: unknown category defaultKit"},
      {QStringLiteral(R"({"kits":[{"id":"k","name":"Kit"}]})"), QStringLiteral("{}"),
       "index entry k: unknown category null"},
      {QStringLiteral(R"({"kits":[{"name":"Kit","category":"default"}]})"), QStringLiteral("{}"),
       "index entry without id / name: "},
      {QStringLiteral(R"({"kits":[%1,%1]})").arg(kit), QStringLiteral("{}"), "duplicate id k"},
      {QStringLiteral(R"({"kits":[%1]})").arg(kit),
       QStringLiteral(R"({"renditions":[{"id":"k","rendition":{"template":"solid","zones":{}}}]})"),
       "rendition k: invalid template / zones"},
      {QStringLiteral(R"({"kits":[%1]})").arg(kit),
       QStringLiteral(R"({"renditions":[{"id":"x","rendition":%1}]})").arg(rendition()),
       "rendition x is not in the index"},
      {QStringLiteral(R"({"kits":[%1]})").arg(kit), QStringLiteral(R"({"renditions":[{"rendition":{}}]})"),
       "rendition without an id"},
      {QStringLiteral(R"({"kits":[%1],"version":"2"})").arg(kit), QStringLiteral("{}"), "version"},
      {QStringLiteral("[]"), QStringLiteral("{}"), "not an object"},
  };
  for (const Case& c : cases) {
    write(c.index, c.renditions);
    LogCapture logs;
    ZwiftKitCatalog& catalog = ZwiftKitCatalog::instance();
    test::run(catalog.ensureLoaded());
    EXPECT_TRUE(catalog.hasFailed()) << c.message;
    EXPECT_TRUE(logs.contains(u"[ZwiftKitCatalog] load failed: ")) << c.message;
    EXPECT_TRUE(logs.contains(QString::fromUtf8(c.message)))
        << c.message << " " << logs.lines().join(u'\n').toStdString();
    // One bad entry leaves no kits at all, not just the good ones.
    EXPECT_TRUE(catalog.search(QString()).isEmpty());
    // After a failed load ids count as known again, as they do before any load.
    EXPECT_TRUE(catalog.knowsId(QStringLiteral("k")));
    logs.clear();
    // A failure is remembered: a second call logs nothing, so it doesn't report the fault again.
    // The write() of the next case resets this.
    test::run(catalog.ensureLoaded());
    EXPECT_TRUE(logs.lines().isEmpty());
  }
}

TEST(ZwiftKitLicences, RegisterOnce) {
  registerZwiftKitLicences();
  registerZwiftKitLicences();
  EXPECT_EQ(licenceNotices().count(), 1);
  const QString notice = licenceNotices().first();
  EXPECT_TRUE(notice.startsWith(QStringLiteral("zwift-data (Zwift kit index)\n\nMIT License\n\n")));
  // The open data set's own notice, its holder named as its authors: no person.
  EXPECT_TRUE(notice.contains(QStringLiteral("\n\nCopyright (c) 2021 the zwift-data authors\n\n")))
      << notice.toStdString();
  EXPECT_EQ(notice.count(QStringLiteral("Copyright")), 1);
  EXPECT_TRUE(notice.contains(QStringLiteral("Permission is hereby granted, free of charge")));
  EXPECT_TRUE(notice.endsWith(QStringLiteral("OR OTHER DEALINGS IN THE SOFTWARE.")));
}

}  // namespace
}  // namespace qor
