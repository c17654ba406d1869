#pragma once

#include "app/core/kit/kit_enums.h"
#include "app/core/kit/kit_painter_hooks.h"
#include "app/core/kit/kit_rendition.h"
#include "app/core/kit/kit_spec.h"
#include "app/core/photoreal/jersey_art.h"
#include "app/core/photoreal/photoreal_plates.h"
#include "lib/base/load_ticket.h"
#include "lib/ui/motion/frame_ticker.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

class KitLive;
class TeamIdentity;

// Which plates a photoreal jersey shows.
class PhotorealJerseyView {
 public:
  enum Value { hangerFront, hangerBack, torsoFront, torsoBack, flatFront };

  constexpr PhotorealJerseyView(Value value) : value_(value) {}  // NOLINT: used as the enum it wraps
  constexpr Value value() const { return value_; }
  constexpr bool operator==(const PhotorealJerseyView&) const = default;

  KitSide side() const;
  // Whether an animated folder exists (the front hanger and the front torso).
  bool hasAnimatedVariant() const;
  // The folder name under jersey_v3/<device>/.
  QString v3Name() const;
  // "assets/photoreal/jersey_v3/" + "phone" or "desktop" + "/" + the name,
  // with "_anim" when `anim` is set and the view has an animated variant.
  QString v3Dir(bool phone, bool anim = false) const;
  // The nominal-layout folder of older plates; none for the flat view.
  std::optional<QString> legacyFolder() const;
  // "PhotorealJerseyView.hangerFront" and so on.
  QString toString() const;

  // The torso view of a kit side.
  static PhotorealJerseyView of(KitSide side);

 private:
  Value value_;
};

// A texture builder of the caller's own, given the texture scale (v3 plates only).
using PhotorealTextureBuilder = std::function<std::optional<QImage>(double scale)>;

// What a photoreal jersey shows. Compared input by input when a view gets new ones.
struct PhotorealJerseySettings {
  KitRendition rendition;
  KitLogos logos;
  QString monogram;
  std::optional<KitCrest> crest;  // none for an uploaded-logo crest
  QList<KitSponsor> sponsors;
  PhotorealJerseyView view = PhotorealJerseyView::hangerFront;
  double parameter = 0.35;
  bool animate = false;
  // Compared by identity: the same builder object keeps the texture.
  std::shared_ptr<const PhotorealTextureBuilder> textureFor;
};

// A team's kit as a photoreal jersey: plates of its view and device dressed
// in the kit's texture by the jersey shader, animated when the plates are,
// and the flat live kit wherever the photoreal path is not available
// (plates, shader or texture missing). Sizes itself by the plates' aspect
// ratio (0.8 for the flat fallback of a hanger or torso, 1.0 for the flat
// view). Plates and shader come from the run-wide caches.
class PhotorealJersey : public QWidget {
  Q_OBJECT

 public:
  explicit PhotorealJersey(PhotorealJerseySettings settings, QWidget* parent = nullptr);
  ~PhotorealJersey() override;

  void setSettings(PhotorealJerseySettings settings);
  const PhotorealJerseySettings& settings() const { return settings_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  // Width over height of what it shows now.
  double aspectRatio() const;

  // What it shows and holds (tests and diagnostics).
  const QStringList& candidates() const { return candidates_; }
  bool isPhone() const { return phone_; }
  bool showsFallback() const;
  KitLive* fallback() const { return fallback_; }
  const std::shared_ptr<const PhotorealPlates>& plates() const { return plates_; }
  const std::optional<PhotorealPainter>& painter() const { return painter_; }
  const QImage& texture() const { return texture_; }
  double textureScale() const { return textureScale_; }
  double framePosition() const { return frame_->value(); }
  bool tickerRunning() const;
  // Whether the newest load of plates and shader is still running.
  bool isLoading() const { return loading_; }
  // The texture scale the painter asks for at a width (device pixels included).
  static double textureScaleFor(bool v3, double width, double dpr);
  // Phone test: the shortest side below 600 logical pixels.
  static bool phoneOf(QSize media);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Ticker : public FrameClient {
   public:
    explicit Ticker(PhotorealJersey& owner) : owner_(owner) {}
    void onFrame(Micros now) override;
    void start();
    void stop();
    bool running() const { return running_; }

   private:
    PhotorealJersey& owner_;
    Micros started_{0};
    bool running_ = false;
  };

  void dependenciesChanged();
  void reload();
  QStringList candidateFolders() const;
  static QCoro::Task<> loadAll(QPointer<PhotorealJersey> self, QStringList candidates, LoadTicket ticket);
  void rebuild();
  void syncTicker();
  void tick(double elapsedSeconds);
  const QImage& textureAt(bool v3, double scale);
  void releaseTexture();
  void showFallback();
  QRectF paintRect() const;
  bool reducedMotion() const;
  void watchWindow();

  PhotorealJerseySettings settings_;
  std::shared_ptr<PhotorealFramePosition> frame_;
  std::unique_ptr<Ticker> ticker_;
  std::shared_ptr<const PhotorealPlates> plates_;
  std::optional<FragmentProgram> program_;
  QImage texture_;
  double textureScale_ = 0;
  bool failed_ = false;
  std::optional<QString> fontFamily_;
  QStringList candidates_;
  bool phone_ = false;
  LoadTickets loads_;
  bool loading_ = false;
  std::optional<PhotorealPainter> painter_;
  KitLive* fallback_ = nullptr;
  double laidOutAspect_ = 0;
  // A rebuild asked for while hidden, done on the first show.
  bool rebuildWhenShown_ = false;
  QPointer<QWidget> watchedWindow_;
  // The last picture the shader drew, kept while nothing it depends on changes.
  QImage drawn_;
  QSize drawnSize_;
  double drawnFrame_ = -1;
  bool drawnValid_ = false;
};

// The framed jersey of a team identity: the flat view, still, with the
// identity's kit, crest and sponsors.
PhotorealJerseySettings photorealJerseySettingsFor(const TeamIdentity& identity);
PhotorealJersey* photorealJerseyFor(const TeamIdentity& identity, QWidget* parent = nullptr);

// A leader jersey of the honours area: given the leader look, the view and
// whether it animates, its photoreal jersey.
using LeaderJerseyBuilder =
    std::function<QWidget*(const QString& leader, PhotorealJerseyView view, bool animate, QWidget* parent)>;

// The photoreal kind of jersey art: the hook at (0.548, 0.042); a hanger is
// a photoreal jersey in an aspect ratio of 0.8, animated while focused and
// showing the front; a team whose jersey does not fit the photoreal
// renderer gets the flat art's hanger.
class PhotorealJerseyArt : public JerseyArt {
 public:
  PhotorealJerseyArt() = default;
  explicit PhotorealJerseyArt(LeaderJerseyBuilder leaders) : leaders_(std::move(leaders)) {}

  QPointF hook() const override { return {0.548, 0.042}; }
  QWidget* hanger(const TeamIdentity& identity, bool back = false, bool focused = false,
                  const std::optional<QString>& leader = std::nullopt, QWidget* parent = nullptr) const override;

 private:
  LeaderJerseyBuilder leaders_;
};

}  // namespace qor
