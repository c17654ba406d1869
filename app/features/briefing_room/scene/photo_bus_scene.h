#pragma once

#include "app/core/team_identity/team_identity.h"
#include "app/features/briefing_room/scene/bus_palette.h"
#include "app/features/briefing_room/scene/bus_plates.h"
#include "app/features/briefing_room/scene/plate_lights.h"
#include "app/features/briefing_room/scene/plate_manifest.h"
#include "app/features/briefing_room/scene/screen_content.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace qor {

class BusMotion;
class BusKitLayer;
class BusStepInLayer;

// A seated rider's photo: the name and the avatar address, if any.
struct SeatPhoto {
  QString name;
  std::optional<QString> photoUrl;
};

// What the photo scene takes besides what the drawn scene takes: the loaded
// plate set (manifest, images, plate program, size, depth, kit folder,
// step-in clip) and the moment's light, people and views.
struct PhotoSceneInputs {
  std::shared_ptr<PhotoPlates> plates;  // required
  PlateFrame frame;
  QStringList followers;
  QList<SeatPhoto> seatPhotos;
  // The logo shader, when it loaded: the set's own by default.
  std::optional<FragmentProgram> logoProgram;
  QImage logoAtlas;  // null: none built yet
  double printLight = 1;
  QStringList seats{QStringLiteral("seat_mid_l"), QStringLiteral("seat_mid_r"), QStringLiteral("seat_near_l"),
                    QStringLiteral("seat_near_r")};
  double houseDim = 0;
  BusMotion* motion = nullptr;  // required; the room owns it
  std::shared_ptr<const PlateOutside> outside;
  double kitLight = 1;
  std::shared_ptr<const StepInOutside> stepOutside;
};

// The crest band over the whiteboard: the shield, the tag and a divider,
// and the team name, in a metal-gradient caption, fitted into 464 x 28.
struct CrestBandPainter {
  TeamIdentity identity = TeamIdentity::fallback(QString());
  BusPalette palette = BusPalette::of(TeamIdentity::fallback(QString()));
  double light = 1;

  static QSizeF designSize() { return {464, 28}; }
  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const CrestBandPainter& old) const;
};

// A rider's name on a seat plate, fitted into 84 x 20.
struct PlateNamePainter {
  QString text;

  static QSizeF designSize() { return {84, 20}; }
  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const PlateNamePainter& old) const { return text != old.text; }
};

// The photographic team bus behind the briefing: the lit plate of one plate
// set with the team's kit and logos, the crest band, the riders' name
// plates, the briefing's screens in perspective on their quads, light and
// glare passes, the seated riders and the step-in, every placement from the
// manifest. It takes the drawn scene's inputs (identity, palette, screens,
// plate names) and the photo inputs, so the room can build either; a
// rebuild hands in new inputs and only the layers whose inputs changed
// repaint. Layers of the moment (plate, board sheen, glare, followers,
// parallax) follow the motion without a rebuild; with a depth field the
// kit, logos, name plates, screens, glare, followers and photos move with
// the camera by their depth. The screens keep their pointer input, mapped
// back through their quads; every other layer lets the pointer through.
class PhotoBusScene : public QWidget {
 public:
  static constexpr double kReferenceDepth = 0.139;
  // The share of the device pixels the lit plate is shaded at, per axis.
  static constexpr double kPlateRenderScale = 0.5;

  PhotoBusScene(TeamIdentity identity, BusPalette palette, QMap<QString, ScreenContent> screens, QStringList plateNames,
                PhotoSceneInputs photo, QWidget* parent = nullptr);
  ~PhotoBusScene() override;

  // A rebuild of the briefing room.
  void set(TeamIdentity identity, BusPalette palette, QMap<QString, ScreenContent> screens, QStringList plateNames,
           PhotoSceneInputs photo);

  QSize sizeHint() const override;

  // The manifest quad of that name in plate pixels, or none.
  std::optional<PlateQuad> q(const QString& name) const;
  // Depth of a plate point, or of a quad: 0.139 without a depth field.
  double zAt(QPointF point) const;
  double zOf(const PlateQuad& quad) const;

  // The layer keys from bottom to top, as built ("plate", "bus-kit",
  // "merch-logos", "crest", "kits", "kit-light", "plate-name-<i>",
  // "board", "screen-<name>", "screen-glare", "house-dim", "vignette",
  // "followers", "seat-photo-<i>", "bus-stepin").
  QStringList layerKeys() const { return order_; }
  // The layer of a key (the outermost widget: a parallax view when it moves).
  QWidget* layer(const QString& key) const;
  // The view shown on a named screen, if any.
  QWidget* screenView(const QString& name) const;
  BusKitLayer* kitLayer() const;
  BusStepInLayer* stepInLayer() const;
  // The seat points in use (anchors of `seats` that exist), plate pixels.
  QList<QPointF> seatPoints() const;
  // The names drawn, by plate index.
  QList<int> namedPlates() const;
  // The jersey quads that got flat kits, in index order.
  QList<PlateQuad> flatKitQuads() const { return jerseys_; }

  // The outline of a jersey in the unit square that the kit light follows.
  static const QList<QPointF>& jerseyOutline();

 private:
  struct Entry;
  void build();
  void clearLayers();
  template <class P>
  void paintLayer(const QString& key, P painter, std::optional<double> depth = std::nullopt);
  // The layer under `key`, made anew when its signature changed, else
  // refreshed with the build's inputs; moved by `depth` when given.
  QWidget* placeWidget(const QString& key, const QString& signature, std::optional<double> depth, QRect geometry,
                       const std::function<QWidget*()>& make, const std::function<void(QWidget*)>& refresh,
                       bool passPointer);
  void takeScreens(QMap<QString, ScreenContent> screens);

  TeamIdentity identity_;
  BusPalette palette_;
  QMap<QString, ScreenContent> screens_;
  QStringList plateNames_;
  PhotoSceneInputs photo_;

  QHash<QString, Entry*> entries_;
  QStringList order_;
  QList<int> named_;
  QList<PlateQuad> jerseys_;
  std::shared_ptr<const LogoLayerRef> logoRef_;
  const PhotoPlates* logoRefOf_ = nullptr;
};

}  // namespace qor
