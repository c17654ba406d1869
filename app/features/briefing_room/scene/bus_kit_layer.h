#pragma once

#include "app/core/photoreal/photoreal_plates.h"
#include "app/core/team_identity/team_identity.h"
#include "lib/ui/shader/fragment_shader.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QPainter;

namespace qor {

// The team kit's texture for the photoreal jersey plates (the v3 layout):
// the resolved kit, its designed crest (none for an uploaded logo), logo
// slots, monogram and sponsors, painted at `scale`. RGBA8888 as the jersey
// shader reads it; a null image when the kit cannot be painted.
QImage paintBusKitTexture(const TeamIdentity& identity, const QString& fontFamily, double scale);

// The text an identity's kit texture is cached under: its JSON form.
QString busKitIdentityKey(const TeamIdentity& identity);

// One still frame of the team's jersey through the jersey shader: floats
// 0-15 (canvas, plate size, reciprocal scales, exposure x light, 0.35, 0,
// 0, 0.86, no blend, a 1 x 1 grid, frame 0) and the UV, shade, kit texture
// and props samplers. Repaints for other plates or texture or a new light.
struct BusKitPainter {
  FragmentProgram program;
  std::shared_ptr<const PhotorealPlates> plates;
  QImage texture;
  double light = 1;

  void configure(FragmentShader& shader, QSizeF canvas) const;
  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const BusKitPainter& old) const;
};

// The team's own jersey hanging in the bus: the photoreal jersey plates of
// a plate set's kit folder dressed in the team kit. It loads the jersey
// shader (once per run) and the folder's plates (cached per folder), and
// shows nothing until both are there, or for good when either fails. The
// kit texture is painted once per identity and scale step.
class BusKitLayer : public QWidget {
 public:
  BusKitLayer(QString dir, TeamIdentity identity, double light, QWidget* parent = nullptr);
  ~BusKitLayer() override;

  // A rebuild: another folder reloads (nothing shows meanwhile).
  void set(QString dir, TeamIdentity identity, double light);

  // The texture scale for a width on a display of that pixel ratio:
  // ratio x width / 720 x 1.4, clamped to 1.5..5, in halves.
  static double textureScale(double pixelRatio, double width);

  bool ready() const { return plates_ && program_; }
  const QString& dir() const { return dir_; }
  // The texture at a scale, from the cache when identity and scale match.
  QImage texture(double scale);
  const QString& cachedKey() const { return cachedKey_; }
  // How many textures this layer has painted (the cache's misses).
  int texturesPainted() const { return painted_; }
  // What a paint of the current size would draw; none while not ready.
  std::optional<BusKitPainter> painter();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Guard;
  void load();
  static QCoro::Task<> loadInto(std::shared_ptr<Guard> guard, QString dir, int generation);

  QString dir_;
  TeamIdentity identity_;
  double light_ = 1;
  std::shared_ptr<const PhotorealPlates> plates_;
  std::optional<FragmentProgram> program_;
  QImage cachedTexture_;
  QString cachedKey_;
  int painted_ = 0;
  int generation_ = 0;
  std::shared_ptr<Guard> guard_;
};

}  // namespace qor
