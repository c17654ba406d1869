#include "app/core/honours/cabinet/views/cabinet_plates.h"

#include "lib/base/asset_pack.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/unhandled.h"

#include <QBuffer>
#include <QFile>
#include <QFuture>
#include <QHash>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cmath>

// The plates ship in the asset pack beside the module: make sure it is
// registered the first time anything reads one.
static void initCabinetAssets() { qor::ensureAssetPack(); }

namespace qor {

namespace {

using PlatesPtr = std::shared_ptr<const CabinetPlates>;

constexpr int kMaxDecodedWidth = 8192;

Error formatError(const QString& message) { return Error(QStringLiteral("FormatException"), message); }

// Runs on a pool thread; a failure comes back as text, since an exception
// thrown there reaches the awaiting side without its type or message.
struct Decoded {
  QImage image;
  QString error;
};

Decoded decodeAtWidth(QByteArray bytes, int width) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize native = reader.size();
  if (!native.isValid() || native.width() < 1 || native.height() < 1)
    return {{}, QStringLiteral("Invalid image data: ") + reader.errorString()};
  // The height follows the picture's own aspect ratio.
  const int height = std::max(1, int(std::lround(double(width) * native.height() / native.width())));
  if (height > kMaxDecodedWidth) return {{}, QStringLiteral("the picture is too tall")};
  reader.setScaledSize(QSize(width, height));
  Decoded out{reader.read(), {}};
  if (out.image.isNull()) out.error = QStringLiteral("Invalid image data: ") + reader.errorString();
  else out.image = out.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return out;
}

QImage decodedOrThrow(const Decoded& decoded, const QString& name) {
  if (decoded.image.isNull()) throw Error(QStringLiteral("Exception"), name + QStringLiteral(": ") + decoded.error);
  return decoded.image;
}

// A decode width from a base width and a scale, rounded half away from zero;
// a width of no pixel (or past any plate) fails the load.
int targetWidth(double base, double scale, const QString& name) {
  const double w = base * scale;
  if (!std::isfinite(w) || w < 0.5 || w > kMaxDecodedWidth)
    throw formatError(name + QStringLiteral(": no width to decode at"));
  return int(std::lround(w));
}

CabinetMeta metaOf(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(bytes);
  if (utf8.hasError()) throw formatError(QStringLiteral("cabinet.json is no UTF-8 text"));
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError)
    throw formatError(QStringLiteral("cabinet.json: ") + error.errorString());
  if (!doc.isObject()) throw formatError(QStringLiteral("cabinet.json is no JSON object"));
  return CabinetMeta::fromJson(doc.object());
}

QCoro::Task<QByteArray> readAsset(QString name) {
  initCabinetAssets();
  QFile file(QStringLiteral(":/assets/cabinet/") + name);
  if (!file.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("Exception"), QStringLiteral("Unable to load asset: \"assets/cabinet/") + name + u'"');
  co_return file.readAll();
}

struct Shared {
  CabinetPlates::Reader reader;
  // Keyed by the scale in thousandths: 0.5 and 0.75 side by side.
  QHash<qint64, Completer<PlatesPtr>> loads;
  quint64 generation = 0;
};

Shared& shared() {
  static Shared s;
  return s;
}

qint64 scaleKey(double scale) { return std::isfinite(scale) ? std::llround(scale * 1000) : 0; }

// Completes the shared entry; a failure first drops it, so that whoever the
// failure wakes can ask again and start afresh.
QCoro::Task<> runShared(Completer<PlatesPtr> done, qint64 key, quint64 generation, CabinetPlates::Reader reader,
                        double scale) {
  Settled<PlatesPtr> settled = co_await settle(CabinetPlates::load(std::move(reader), scale));
  if (settled.failure) {
    Shared& s = shared();
    if (s.generation == generation) s.loads.remove(key);
    done.fail(settled.failure);
  } else {
    done.complete(std::move(*settled.value));
  }
}

}  // namespace

QCoro::Task<PlatesPtr> CabinetPlates::load(Reader reader, double scale) {
  if (!reader) throw Error(QStringLiteral("Exception"), QStringLiteral("no plate reader"));
  const QByteArray manifest = co_await reader(QStringLiteral("cabinet.json"));
  auto plates = std::make_shared<CabinetPlates>();
  plates->meta = metaOf(manifest);
  const CabinetMeta& meta = plates->meta;
  const QString back = QStringLiteral("bay_back.webp");
  const QString shelves = QStringLiteral("bay_shelves.webp");
  const QString cap = QStringLiteral("cap_left.webp");
  const int bayW = targetWidth(meta.baySize.width(), scale, back);
  const int capW = targetWidth(meta.capWidthM * meta.pxPerM, scale, cap);

  // Read in order, decoded side by side.
  QByteArray backBytes = co_await reader(back);
  QFuture<Decoded> backImage = QtConcurrent::run(decodeAtWidth, std::move(backBytes), bayW);
  QByteArray shelvesBytes = co_await reader(shelves);
  QFuture<Decoded> shelvesImage = QtConcurrent::run(decodeAtWidth, std::move(shelvesBytes), bayW);
  QByteArray capBytes = co_await reader(cap);
  QFuture<Decoded> capImage = QtConcurrent::run(decodeAtWidth, std::move(capBytes), capW);
  const Decoded b = co_await backImage;
  const Decoded s = co_await shelvesImage;
  const Decoded c = co_await capImage;
  plates->bayBack = decodedOrThrow(b, back);
  plates->bayShelves = decodedOrThrow(s, shelves);
  plates->capLeft = decodedOrThrow(c, cap);
  co_return PlatesPtr(std::move(plates));
}

QCoro::Task<PlatesPtr> CabinetPlates::fromAssets(double scale) {
  Shared& s = shared();
  const qint64 key = scaleKey(scale);
  if (const auto it = s.loads.constFind(key); it != s.loads.cend()) return it.value().future();
  // In the table before the load runs, so that a caller during it joins it.
  // A copy is kept: a load that fails at once removes its entry.
  Completer<PlatesPtr> done;
  s.loads.insert(key, done);
  Reader reader = s.reader ? s.reader : Reader(&readAsset);
  startDetached(runShared(done, key, s.generation, std::move(reader), scale));
  return done.future();
}

void CabinetPlates::setAssetReaderForTesting(Reader reader) { shared().reader = std::move(reader); }

void CabinetPlates::resetForTesting() {
  Shared& s = shared();
  s.loads.clear();
  ++s.generation;
}

}  // namespace qor
