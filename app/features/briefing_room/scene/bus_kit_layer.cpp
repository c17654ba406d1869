/*
 * Draws the jersey in two stages: an asynchronous load fetches the shader program and the folder's
 * plates, and each paint joins them with the kit texture. The constructor and a folder change
 * start a load with its own generation number, so a late result for an earlier folder is dropped.
 * A change of identity or light alone keeps the plates and just repaints, with a one-entry cache
 * holding the latest texture.
 */
#include "app/features/briefing_room/scene/bus_kit_layer.h"

#include "app/core/photoreal/kit_uv_texture.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"

#include <QApplication>
#include <QJsonDocument>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qor {

// Both set() and the texture cache compare this text, so a field that toJson() leaves out would
// neither repaint the layer nor renew the texture.
QString busKitIdentityKey(const TeamIdentity& identity) {
  return QString::fromUtf8(QJsonDocument(identity.toJson()).toJson(QJsonDocument::Compact));
}

QImage paintBusKitTexture(const TeamIdentity& identity, const QString& fontFamily, double scale) {
  try {
    const KitTextureInputs in{kitCrestOf(identity),
                              fontFamily,
                              identity.kit().logos,
                              identity.monogram(),
                              resolveKitRendition(identity).rendition,
                              identity.kit().sponsors};
    const QImage made = KitV3UvTexture::paint(in, scale);
    // The shaders read straight RGBA bytes: converted once, not on every paint.
    return made.isNull() ? QImage() : made.convertToFormat(QImage::Format_RGBA8888);
  } catch (const std::exception&) {
    return QImage();
  }
}

// ---------------------------------------------------------------- painter

void BusKitPainter::configure(FragmentShader& shader, QSizeF canvas) const {
  const PhotorealPlates& pl = *plates;
  const double floats[16] = {canvas.width(),
                             canvas.height(),
                             pl.size.width(),
                             pl.size.height(),
                             1 / pl.diffuseScale,
                             1 / pl.sheenScale,
                             pl.exposure * light,
                             0.35,
                             0,
                             0,
                             0.86,
                             0,
                             1,
                             1,
                             0,
                             0};
  // The indices are the shader's contract: a value moved in the array reaches the program as a
  // different parameter.
  for (int i = 0; i < 16; ++i) shader.setFloat(i, float(floats[i]));
  shader.setImageSampler(0, pl.uv);
  shader.setImageSampler(1, pl.shade);
  shader.setImageSampler(2, texture);
  shader.setImageSampler(3, pl.props);
}

void BusKitPainter::paint(QPainter& p, QSizeF size) const {
  if (!plates || size.isEmpty()) return;
  FragmentShader shader(program);
  configure(shader, size);
  shader.paint(p, QRectF(QPointF(0, 0), size));
}

// Images compare by cache key and plates by pointer, not by content, so a texture painted again
// with equal pixels still counts as new.
bool BusKitPainter::shouldRepaint(const BusKitPainter& old) const {
  return texture.cacheKey() != old.texture.cacheKey() || plates != old.plates || light != old.light;
}

// ---------------------------------------------------------------- layer

// Lets a load that outlives the layer find out that it did.
struct BusKitLayer::Guard {
  BusKitLayer* layer = nullptr;
};

BusKitLayer::BusKitLayer(QString dir, TeamIdentity identity, double light, QWidget* parent)
    : QWidget(parent),
      dir_(std::move(dir)),
      identity_(std::move(identity)),
      light_(light),
      guard_(std::make_shared<Guard>(Guard{this})) {
  setObjectName(QStringLiteral("bus-kit"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  load();
}

BusKitLayer::~BusKitLayer() {
  guard_->layer = nullptr;
}

void BusKitLayer::set(QString dir, TeamIdentity identity, double light) {
  // Worked out before the moves below, which overwrite the old identity and light.
  const bool changed = light != light_ || busKitIdentityKey(identity) != busKitIdentityKey(identity_);
  identity_ = std::move(identity);
  light_ = light;
  if (dir != dir_) {
    dir_ = std::move(dir);
    // Reset before load(), so that plates the load delivers at once are not wiped; the program
    // stays, as it does not depend on the folder.
    plates_.reset();
    load();
    update();
  } else if (changed) {
    update();
  }
}

double BusKitLayer::textureScale(double pixelRatio, double width) {
  // At ratio 1, widths 1440 and 1500 give 2.8 and 2.92, both rounded to 3, so a small resize
  // mostly keeps the cached texture.
  const double s = std::clamp(pixelRatio * width / 3 / 240 * 1.4, 1.5, 5.0);
  return std::round(s * 2) / 2;
}

QImage BusKitLayer::texture(double scale) {
  const QString key = busKitIdentityKey(identity_) + u'|' + QString::number(scale);
  if (!cachedTexture_.isNull() && key == cachedKey_) return cachedTexture_;
  // Emptied before painting, so that an exception cannot leave the old kit under the new key. A
  // null result is no hit either: the next call paints again.
  cachedTexture_ = QImage();
  cachedKey_ = key;
  cachedTexture_ = paintBusKitTexture(identity_, QApplication::font().family(), scale);
  ++painted_;
  return cachedTexture_;
}

std::optional<BusKitPainter> BusKitLayer::painter() {
  if (!ready()) return std::nullopt;
  const double ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
  return BusKitPainter{*program_, plates_, texture(textureScale(ratio, width())), light_};
}

void BusKitLayer::paintEvent(QPaintEvent*) {
  const std::optional<BusKitPainter> kit = painter();
  if (!kit) return;
  QPainter p(this);
  kit->paint(p, QSizeF(size()));
}

void BusKitLayer::load() {
  startDetached(loadInto(guard_, dir_, ++generation_));
}

// Static, with parameters by value: the coroutine keeps its own guard and folder across the awaits
// and reaches the layer only through the guard.
QCoro::Task<> BusKitLayer::loadInto(std::shared_ptr<Guard> guard, QString dir, int generation) {
  const std::optional<FragmentProgram> program = co_await PhotorealShaders::jersey();
  if (!program) co_return;
  Settled<std::shared_ptr<const PhotorealPlates>> plates = co_await settle(PhotorealPlates::load(dir));
  // Only the load of the folder the layer shows now applies.
  BusKitLayer* layer = guard->layer;
  // The failure test comes before the value is dereferenced. With folder A loading as 1 and B as
  // 2, A's late plates fail the generation test.
  if (!layer || layer->generation_ != generation || plates.failure || !*plates.value) co_return;
  layer->program_ = program;
  layer->plates_ = std::move(*plates.value);
  layer->update();
}

}  // namespace qor
