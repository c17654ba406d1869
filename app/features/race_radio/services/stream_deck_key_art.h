#pragma once

#include "app/features/race_calls/race_calls_api.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

class QPainter;

namespace qor::streamdeck {

// The looks of a key face: its background, title, caption, mark and ring.
enum class DeckFaceStyle { plain, hold, holdAlert, alert, on, alertOn };

// One picture of a key: large capitals (a line break makes two lines), a
// one-line caption and a look.
struct DeckFace {
  QString title;
  QString subtitle;
  DeckFaceStyle style = DeckFaceStyle::plain;

  friend bool operator==(const DeckFace&, const DeckFace&) = default;
  // The face's key in a DeckFaceCache: equal faces, equal keys.
  QString cacheKey() const;
};

// The faces of a named key, one per state of the key; empty for a name
// the table does not have.
QList<DeckFace> streamDeckFaces(const QString& keyName);
// The face of a call key, its caption from the call settings' names.
DeckFace callFace(const QString& keyName, const StreamDeckCalls& calls);

// Paints the face into the square (0, 0)-(144, 144) of `painter`'s device.
void paintKeyFace(QPainter& painter, const DeckFace& face);
// The face as a 144 by 144 PNG.
QCoro::Task<QByteArray> renderKeyFace(DeckFace face);
QByteArray renderKeyFacePng(const DeckFace& face);

// Makes the app's Inter faces (weights 600 and 800) known; never fails: a
// face without them is drawn with the platform's fallback.
QCoro::Task<> loadKeyArtFonts();

}  // namespace qor::streamdeck
