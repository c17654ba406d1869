#pragma once

// A small kit catalogue for the kit section and the Zwift kit picker: three
// leader kits (two drawn, one not), a drawn default kit with two colours
// (the second in lower case), a drawn team kit with one usable colour and an
// undrawn other kit. Written to files the shared catalogue reads instead of
// the shipped assets; put back to the shipped assets when it goes.
#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/team_identity/team_identity.h"

#include <QFile>
#include <QTemporaryDir>

namespace qor::test {

class TestKitCatalogue {
 public:
  TestKitCatalogue() {
    write(QStringLiteral("index.json"), QStringLiteral(R"({"kits":[
      {"id":"sprint-leader","name":"Sprint Leader","category":"leader","aliases":["green"]},
      {"id":"climb-leader","name":"Climb Leader","category":"leader"},
      {"id":"polka-leader","name":"Polka Leader","category":"leader","aliases":["dots"]},
      {"id":"basic-blue","name":"Basic Blue","category":"default","aliases":["starter"]},
      {"id":"team-volt","name":"Team Volt","category":"team"},
      {"id":"mystery-kit","name":"Mystery Kit","category":"other"}]})"));
    write(QStringLiteral("renditions.json"), QStringLiteral(R"({"renditions":[
      {"id":"sprint-leader","colors":["#1E9E4A","#FFFFFF","#111111"],"rendition":%1},
      {"id":"climb-leader","colors":["#D81E28"],"rendition":%2},
      {"id":"basic-blue","colors":["#1F5FBF","#aabbcc"],"rendition":%3},
      {"id":"team-volt","colors":["#111111","F5D300","yellow"],"rendition":%2}]})")
                                                  .arg(rendition("#1E9E4A", "#FFFFFF"), rendition("#FFFFFF", "#D81E28"),
                                                       rendition("#1F5FBF", "#FFFFFF")));
    ZwiftKitCatalog::instance().resetForTesting(dir_.filePath(QStringLiteral("index.json")),
                                                dir_.filePath(QStringLiteral("renditions.json")));
  }
  ~TestKitCatalogue() { ZwiftKitCatalog::instance().resetForTesting(); }

  static QString rendition(const char* body, const char* trim) {
    return QStringLiteral(R"({"template":"hoops","zones":{"body":"%1","sleeves":"%2","collar":"%2","sides":"%1",)"
                          R"("pattern":"%2"}})")
        .arg(QLatin1String(body), QLatin1String(trim));
  }

 private:
  void write(const QString& name, const QString& text) {
    QFile f(dir_.filePath(name));
    if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
  }
  QTemporaryDir dir_;
};

// The demo team's look with a kit.
inline TeamIdentity identityWithKit(const KitSpec& kit) {
  TeamIdentityChanges changes;
  changes.kit = kit;
  changes.primaryHex = QStringLiteral("#0B2545");
  changes.secondaryHex = QStringLiteral("#13C4A3");
  changes.accentHex = QStringLiteral("#EEF4ED");
  changes.tertiaryHex = QStringLiteral("#445566");
  return TeamIdentity::fallback(QStringLiteral("Harbour Flyers"), QStringLiteral("HFL")).copyWith(changes);
}

inline KitSpec zwiftKit(const QString& id) {
  KitSpec kit;
  kit.source = KitSource::zwift;
  kit.zwiftKitId = id;
  return kit;
}

}  // namespace qor::test
