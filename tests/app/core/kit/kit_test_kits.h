#pragma once

#include "app/core/kit/kit_painter.h"
#include "app/core/kit/kit_rendition.h"

#include <QImage>
#include <QList>
#include <QString>

// A fixed set of kits the painter tests draw.
namespace qor::test {

struct NamedKit {
  QString name;
  KitPainter painter;
};

KitSlotColours testSlotColours();
KitRendition classicRendition(KitTemplate t, KitParams params = {});
KitRendition layeredRendition(const KitLayers& layers);
// A sponsor logo drawn in code, so it is the same on every machine.
QImage testSponsorLogo();

QList<NamedKit> classicKits();
QList<NamedKit> partitionKits();
QList<NamedKit> sponsorSymbolKits();

}  // namespace qor::test
