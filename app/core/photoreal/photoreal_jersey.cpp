/*
 * Shows a kit on loaded jersey plates, or as a flat live kit when plates, shader program or
 * texture are missing. Most events lead to one of two steps: reload() picks candidate plate
 * folders and loads them in a coroutine, and rebuild() joins plates, program and cached texture
 * into a new painter. paintEvent renders through that painter into a cached image and redoes it
 * when size, frame or inputs change. For animation a ticker moves a frame position that the
 * painter shares. The creators at the end derive the settings from a team identity.
 */
#include "app/core/photoreal/photoreal_jersey.h"

#include "app/core/kit/kit_live.h"
#include "app/core/kit/kit_painter.h"
#include "app/core/photoreal/kit_uv_texture.h"
#include "app/core/photoreal/photoreal_jersey_fits.h"
#include "app/core/photoreal/photoreal_status.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/team_identity/team_identity.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/ticker_mode.h"
#include "lib/ui/motion/motion.h"

#include <QCryptographicHash>
#include <QEvent>
#include <QJsonDocument>
#include <QPainter>
#include <QResizeEvent>
#include <QSet>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

const QString kV3Root = QStringLiteral("assets/photoreal/jersey_v3/");
const QString kLegacyRoot = QStringLiteral("assets/photoreal/jersey/");
constexpr int kFallbackPadding = 24;
constexpr double kPhoneShortestSide = 600;
// Without a media size the device counts as a desktop.
constexpr double kNoMediaSide = 1000;

QString lastSegment(const QString& folder) { return folder.section(u'/', -1); }

// A stored design that a texture maker cannot read is reported once per kit.
bool firstReportOf(const KitRendition& rendition) {
  static QSet<QByteArray> reported;
  // The design's compact JSON stands for the kit, so kits with equal designs share one report.
  // Kits without a v3 design all share the key "classic".
  const QByteArray key =
      rendition.v3 ? QCryptographicHash::hash(QJsonDocument(rendition.v3->design).toJson(QJsonDocument::Compact),
                                              QCryptographicHash::Sha1)
                   : QByteArray("classic");
  if (reported.contains(key)) return false;
  reported.insert(key);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- views

KitSide PhotorealJerseyView::side() const {
  return value_ == hangerBack || value_ == torsoBack ? KitSide::back : KitSide::front;
}

bool PhotorealJerseyView::hasAnimatedVariant() const { return value_ == hangerFront || value_ == torsoFront; }

QString PhotorealJerseyView::v3Name() const {
  switch (value_) {
    case hangerFront: return QStringLiteral("hanger_front");
    case hangerBack: return QStringLiteral("hanger_back");
    case torsoFront: return QStringLiteral("torso_front");
    case torsoBack: return QStringLiteral("torso_back");
    case flatFront: return QStringLiteral("flat_front");
  }
  return QStringLiteral("flat_front");
}

// Asking for the animated folder of a view that has none gives the still one. torsoFront on a
// phone with anim gives assets/photoreal/jersey_v3/phone/torso_front_anim.
QString PhotorealJerseyView::v3Dir(bool phone, bool anim) const {
  QString dir = kV3Root + (phone ? QStringLiteral("phone") : QStringLiteral("desktop")) + u'/' + v3Name();
  if (anim && hasAnimatedVariant()) dir += QStringLiteral("_anim");
  return dir;
}

std::optional<QString> PhotorealJerseyView::legacyFolder() const {
  if (value_ == flatFront) return std::nullopt;
  return kLegacyRoot + v3Name();
}

QString PhotorealJerseyView::toString() const {
  switch (value_) {
    case hangerFront: return QStringLiteral("PhotorealJerseyView.hangerFront");
    case hangerBack: return QStringLiteral("PhotorealJerseyView.hangerBack");
    case torsoFront: return QStringLiteral("PhotorealJerseyView.torsoFront");
    case torsoBack: return QStringLiteral("PhotorealJerseyView.torsoBack");
    case flatFront: return QStringLiteral("PhotorealJerseyView.flatFront");
  }
  return {};
}

PhotorealJerseyView PhotorealJerseyView::of(KitSide side) { return side == KitSide::back ? torsoBack : torsoFront; }

// ---------------------------------------------------------------- ticker

void PhotorealJersey::Ticker::start() {
  // A second start must not reset started_, or a running animation would jump back to its
  // beginning.
  if (running_) return;
  running_ = true;
  started_ = clock().monotonic();
  FrameTicker::instance().add(this);
}

void PhotorealJersey::Ticker::stop() {
  if (!running_) return;
  running_ = false;
  FrameTicker::instance().remove(this);
}

void PhotorealJersey::Ticker::onFrame(Micros now) {
  const double elapsed = std::chrono::duration<double>(now - started_).count();
  owner_.tick(std::max(0.0, elapsed));
}

// ---------------------------------------------------------------- view

PhotorealJersey::PhotorealJersey(PhotorealJerseySettings settings, QWidget* parent)
    : QWidget(parent),
      settings_(std::move(settings)),
      frame_(std::make_shared<PhotorealFramePosition>(0.0)),
      ticker_(std::make_unique<Ticker>(*this)) {
  setObjectName(QStringLiteral("photoreal-jersey"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  connect(frame_.get(), &Notifier::changed, this, [this] { update(); });
  // A page the router keeps but does not show pauses its animations.
  connect(&routing::TickerMode::instance(), &routing::TickerMode::changed, this, [this] {
    const bool was = ticker_->running();
    syncTicker();
    // The phone-motion flag follows the ticker.
    if (was != ticker_->running()) rebuild();
  });
  dependenciesChanged();
}

PhotorealJersey::~PhotorealJersey() {
  // The ticker stops first, so that no frame calls tick() on a jersey being taken apart.
  ticker_->stop();
  // The frame position may be held by the painter: it outlives no listener of ours.
  disconnect(frame_.get(), nullptr, this, nullptr);
  painter_.reset();
  releaseTexture();
}

// Keeps whatever the new settings leave valid. Another view or animate flag may need other plates,
// and the present ones stay in use until those arrive. The texture is dropped when one of the
// inputs it is painted from differs; a change of the parameter alone gives a new painter around
// the kept texture.
void PhotorealJersey::setSettings(PhotorealJerseySettings settings) {
  const PhotorealJerseySettings old = std::move(settings_);
  settings_ = std::move(settings);
  if (!(old.view == settings_.view) || old.animate != settings_.animate) {
    phone_ = phoneOf(watchedWindow_ ? watchedWindow_->size() : QSize());
    reload();
  }
  const bool sameInputs = old.rendition == settings_.rendition && KitPainter::logosEqual(old.logos, settings_.logos) &&
                          old.sponsors == settings_.sponsors && old.monogram == settings_.monogram &&
                          old.crest == settings_.crest && old.textureFor == settings_.textureFor;
  if (!sameInputs) releaseTexture();
  rebuild();
}

// Goes by the shorter side, so turning a device does not change the answer: 390 x 844 and 844 x
// 390 are both phones. A shorter side of exactly 600 is a desktop.
bool PhotorealJersey::phoneOf(QSize media) {
  const double shortest = media.isValid() && !media.isEmpty() ? std::min(media.width(), media.height()) : kNoMediaSide;
  return shortest < kPhoneShortestSide;
}

bool PhotorealJersey::reducedMotion() const { return qorReduceMotion(this); }

void PhotorealJersey::watchWindow() {
  QWidget* w = window();
  if (w == this) w = nullptr;
  if (w == watchedWindow_) return;
  if (watchedWindow_) watchedWindow_->removeEventFilter(this);
  watchedWindow_ = w;
  if (w) w->installEventFilter(this);
}

// The order matters: the window must be known before its size is read, and phone_ must be set
// before reload() builds folder names from it. Repeated calls cost little, as reload() returns
// when the folders are unchanged.
void PhotorealJersey::dependenciesChanged() {
  watchWindow();
  fontFamily_ = font().family();
  phone_ = phoneOf(watchedWindow_ ? watchedWindow_->size() : QSize());
  reload();
}

// Lists the folders by preference; loadAll takes the first that loads. An animated hangerFront on
// a desktop gives four: the v3 hanger_front_anim and hanger_front, then the legacy
// hanger_front_anim and hanger_front. On a phone the legacy animation is left out, and flatFront
// has a single entry. Reduced motion removes the animated ones.
QStringList PhotorealJersey::candidateFolders() const {
  const PhotorealJerseyView view = settings_.view;
  const bool anim = settings_.animate && view.hasAnimatedVariant() && !reducedMotion();
  QStringList out;
  if (anim) out << view.v3Dir(phone_, true);
  out << view.v3Dir(phone_);
  if (anim && view == PhotorealJerseyView::hangerFront && !phone_)
    out << kLegacyRoot + QStringLiteral("hanger_front_anim");
  if (const auto legacy = view.legacyFolder()) out << *legacy;
  return out;
}

void PhotorealJersey::reload() {
  const QStringList next = candidateFolders();
  if (next == candidates_) return;
  candidates_ = next;
  loading_ = true;
  // A new ticket makes a load that is still running stale, so a slow early answer cannot overwrite
  // a later one.
  startDetached(loadAll(QPointer<PhotorealJersey>(this), candidates_, loads_.take()));
}

// Runs detached and may outlive the widget, so it takes its arguments by value and reaches the
// widget through a QPointer. Both self and the ticket are checked after the last wait and before a
// member is touched; a wait added in between needs the check again. Status is reported before the
// check, so a superseded load still records its result.
QCoro::Task<> PhotorealJersey::loadAll(QPointer<PhotorealJersey> self, QStringList candidates, LoadTicket ticket) {
  const std::optional<FragmentProgram> program = co_await PhotorealShaders::jersey();
  for (qsizetype i = 0; i < candidates.size(); ++i) {
    const QString folder = candidates.at(i);
    Settled<std::shared_ptr<const PhotorealPlates>> loaded = co_await settle(PhotorealPlates::load(folder));
    if (!loaded.failure && loaded.value && *loaded.value) {
      PhotorealStatus::instance().ok(QStringLiteral("jersey plates ") + lastSegment(folder));
      if (!self || !ticket.isNewest()) co_return;
      std::shared_ptr<const PhotorealPlates> plates = std::move(*loaded.value);
      // The cached texture is known by its scale alone, while its maker depends on the plates.
      // Without this release, plates of another layout could get the old picture at an equal
      // scale.
      if (!self->plates_ || self->plates_->layout != plates->layout) self->releaseTexture();
      self->program_ = program;
      self->plates_ = std::move(plates);
      self->failed_ = !program;
      self->loading_ = false;
      self->rebuild();
      co_return;
    }
    const QString error = loaded.failure ? errorText(loaded.failure) : QStringLiteral("no plates");
    log("Photoreal", QStringLiteral("PhotorealJersey: plates ") + folder + QStringLiteral(" failed: ") + error);
    if (i == candidates.size() - 1)
      PhotorealStatus::instance().fallback(QStringLiteral("jersey plates ") + lastSegment(folder), error);
  }
  if (!self || !ticket.isNewest()) co_return;
  self->failed_ = true;
  self->loading_ = false;
  self->rebuild();
}

void PhotorealJersey::releaseTexture() {
  texture_ = QImage();
  // Zero means that no texture has been made. textureScaleFor returns at least 1.5, so no
  // requested scale equals it.
  textureScale_ = 0;
  drawnValid_ = false;
}

// Follows the width in device pixels, with clamps that bound the texture's size. For v3 plates at
// width 400 and ratio 2, 800 * 0.85 / 224 * 1.3 is about 3.95, which textureAt rounds to 4. At
// width 256 and ratio 1 the result of about 1.26 is raised to 1.5.
double PhotorealJersey::textureScaleFor(bool v3, double width, double dpr) {
  if (v3) return std::clamp(width * dpr * 0.85 / 224.0 * 1.3, 1.5, 6.0);
  return std::clamp(width * dpr * 0.6 / 96.0 * 1.3, 2.0, 9.0);
}

const QImage& PhotorealJersey::textureAt(bool v3, double scale) {
  // Half steps spare a repaint of the kit on small width changes: 3.8 and 4.2 both give 4, while
  // 4.3 gives 4.5.
  const double r = std::round(2 * scale) / 2;
  // Made at this scale already, also when the makers gave nothing: not again.
  if (textureScale_ == r) return texture_;
  releaseTexture();
  textureScale_ = r;
  KitTextureInputs in{settings_.crest, fontFamily_, settings_.logos, settings_.monogram, settings_.rendition,
                      settings_.sponsors};
  QImage made;
  try {
    // The settings' own maker is asked for v3 plates only. If it gives no image, the standard
    // maker takes over; an exception from either leads to the classic retry, and if that throws
    // too, the texture stays null and rebuild() shows the flat kit.
    if (v3 && settings_.textureFor && *settings_.textureFor) {
      if (std::optional<QImage> own = (*settings_.textureFor)(r)) made = std::move(*own);
    }
    if (made.isNull()) made = v3 ? KitV3UvTexture::paint(in, r) : KitUvTexture::paint(in, r);
  } catch (const std::exception& e) {
    // A stored design the texture maker cannot read: the classic rendition instead.
    if (firstReportOf(settings_.rendition))
      log("Photoreal", QStringLiteral("PhotorealJersey: kit texture failed, drawn classic: ") + errorText(e));
    in.rendition = settings_.rendition.withV3(std::nullopt);
    try {
      made = v3 ? KitV3UvTexture::paint(in, r) : KitUvTexture::paint(in, r);
    } catch (const std::exception&) {
      made = QImage();
    }
  }
  // The shader reads straight RGBA bytes: converted once, not on every paint.
  if (!made.isNull()) texture_ = made.convertToFormat(QImage::Format_RGBA8888);
  return texture_;
}

bool PhotorealJersey::tickerRunning() const { return ticker_->running(); }

// Stopping also puts the frame back to 0, so a paused jersey rests on its first frame instead of
// freezing in mid-motion.
void PhotorealJersey::syncTicker() {
  const bool run = settings_.animate && plates_ && plates_->frames >= 2 && !reducedMotion() &&
                   routing::TickerMode::isEnabled(this);
  if (run && !ticker_->running()) {
    ticker_->start();
  } else if (!run && ticker_->running()) {
    ticker_->stop();
    frame_->setValue(0.0);
  }
}

void PhotorealJersey::tick(double elapsedSeconds) {
  if (!plates_ || plates_->frames <= 1) return;
  // Time wraps around the frame count and keeps its fraction: 2.5 s at 12 frames per second over
  // 24 frames gives 30 mod 24 = 6.
  const double t = std::fmod(elapsedSeconds * plates_->fps, double(plates_->frames));
  frame_->setValue(std::isfinite(t) && t >= 0 ? t : 0.0);
}

bool PhotorealJersey::showsFallback() const { return !painter_; }

// The answer depends on painter_, so it can change when plates take over from the flat kit;
// rebuild() compares it with laidOutAspect_ and then asks for a new layout.
double PhotorealJersey::aspectRatio() const {
  if (painter_ && plates_) return plates_->size.width() / plates_->size.height();
  return settings_.view == PhotorealJerseyView::flatFront ? 1.0 : 0.8;
}

int PhotorealJersey::heightForWidth(int width) const { return int(std::lround(width / aspectRatio())); }

QSize PhotorealJersey::sizeHint() const { return {256, heightForWidth(256)}; }

// The largest centred box of the aspect ratio that fits. In a 300 x 300 widget at 0.8 the full
// width would need a height of 375, so the height decides: 240 x 300, with 30 free on either side.
QRectF PhotorealJersey::paintRect() const {
  const double aspect = aspectRatio();
  double w = width();
  double h = w / aspect;
  if (h > height()) {
    h = height();
    w = h * aspect;
  }
  return {(width() - w) / 2, (height() - h) / 2, w, h};
}

void PhotorealJersey::showFallback() {
  KitLiveSettings flat{settings_.rendition, settings_.logos, settings_.monogram, std::nullopt, settings_.crest,
                       settings_.view.side(), std::nullopt, {}, {}};
  // The flat kit is made on first need, then reused and merely hidden while plates are shown. Its
  // geometry is set here and not by a layout, so a resize has to pass through rebuild() to move
  // it.
  if (!fallback_) {
    fallback_ = new KitLive(std::move(flat), this);
    fallback_->setObjectName(QStringLiteral("photoreal-jersey-fallback"));
  } else {
    fallback_->setSettings(std::move(flat));
  }
  const QRectF box = paintRect().adjusted(kFallbackPadding, kFallbackPadding, -kFallbackPadding, -kFallbackPadding);
  fallback_->setGeometry(box.toAlignedRect());
  fallback_->show();
}

void PhotorealJersey::rebuild() {
  // Must come before the painter is made, because phoneMotion below reads whether the ticker runs.
  syncTicker();
  // Hidden, the view has no size of its own yet (a child starts at 100 x 30), and
  // plates can be ready before its first layout: a texture made now would be made
  // again at the real width.
  if (!isVisible()) {
    rebuildWhenShown_ = true;
    return;
  }
  rebuildWhenShown_ = false;
  std::optional<PhotorealPainter> old = std::move(painter_);
  // Moving out of an optional leaves it engaged, so it is emptied explicitly; showsFallback() and
  // aspectRatio() go by whether it holds a value.
  painter_.reset();
  if (!failed_ && plates_ && program_) {
    const QRectF area = paintRect();
    const double dpr = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    const double w = area.width() > 0 ? area.width() : sizeHint().width();
    const QImage& texture = textureAt(plates_->v3(), textureScaleFor(plates_->v3(), w, dpr));
    if (!texture.isNull()) {
      const bool animated = plates_->frames >= 2;
      const bool phoneMotion = phone_ && animated && ticker_->running();
      painter_.emplace(FragmentShader(*program_), plates_, texture, settings_.parameter,
                       animated ? frame_ : nullptr, phoneMotion);
    }
  }
  if (painter_) {
    if (fallback_) fallback_->hide();
    // The rendered image is kept when the new painter would draw the same as the old one.
    if (!old || painter_->shouldRepaint(*old)) drawnValid_ = false;
  } else {
    showFallback();
  }
  const double aspect = aspectRatio();
  // Asking for a new layout only on a change keeps resizeEvent, which calls rebuild(), from
  // requesting one each time.
  if (aspect != laidOutAspect_) {
    laidOutAspect_ = aspect;
    updateGeometry();
  }
  update();
}

void PhotorealJersey::paintEvent(QPaintEvent*) {
  if (!painter_) return;
  const QRectF area = paintRect();
  // Rounded up so that the image covers a fractional area: a width of 240.4 is rendered 241 pixels
  // wide.
  const QSize size(int(std::ceil(area.width())), int(std::ceil(area.height())));
  if (size.isEmpty()) return;
  // The shader runs on the CPU: draw again only when size, frame or inputs changed.
  const double frame = frame_->value();
  if (!drawnValid_ || drawnSize_ != size || drawnFrame_ != frame) {
    drawn_ = painter_->configured(QSizeF(size)).render(size);
    drawnSize_ = size;
    drawnFrame_ = frame;
    drawnValid_ = true;
  }
  QPainter p(this);
  p.drawImage(area.topLeft(), drawn_);
}

void PhotorealJersey::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A new width may round to another texture scale; the painter is rebuilt.
  rebuild();
}

void PhotorealJersey::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // A new font family alone keeps the texture.
    fontFamily_ = font().family();
  } else if (event->type() == QEvent::ParentChange) {
    dependenciesChanged();
  }
}

void PhotorealJersey::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The window may have changed while the jersey was hidden, so its size is read again and other
  // plates are loaded if needed. The rebuild put off until now follows.
  dependenciesChanged();
  if (rebuildWhenShown_) rebuild();
}

bool PhotorealJersey::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedWindow_ && event->type() == QEvent::Resize) {
    const bool phone = phoneOf(watchedWindow_->size());
    // Only crossing the phone limit changes the folders, so other steps of a window resize are
    // ignored here.
    if (phone != phone_) {
      phone_ = phone;
      reload();
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- creators

PhotorealJerseySettings photorealJerseySettingsFor(const TeamIdentity& identity) {
  PhotorealJerseySettings s;
  s.rendition = resolveKitRendition(identity).rendition;
  s.logos = identity.kit().logos;
  s.sponsors = identity.kit().sponsors;
  s.monogram = identity.monogram();
  s.crest = kitCrestOf(identity);
  s.view = PhotorealJerseyView::flatFront;
  s.parameter = 0.35;
  s.animate = false;
  return s;
}

PhotorealJersey* photorealJerseyFor(const TeamIdentity& identity, QWidget* parent) {
  return new PhotorealJersey(photorealJerseySettingsFor(identity), parent);
}

QWidget* PhotorealJerseyArt::hanger(const TeamIdentity& identity, bool back, bool focused,
                                    const std::optional<QString>& leader, QWidget* parent) const {
  const bool play = focused && !back;
  const PhotorealJerseyView view = back ? PhotorealJerseyView::hangerBack : PhotorealJerseyView::hangerFront;
  QWidget* jersey = nullptr;
  // A leader text is handled first and skips the fit test, which concerns the team's own kit. A
  // team kit that does not fit returns the flat hanger at once, without the aspect box.
  if (leader && leaders_) {
    jersey = leaders_(*leader, view, play, nullptr);
  } else {
    if (!photorealJerseyFitsRecorded(identity)) return FlatJerseyArt::flatHanger(identity, back, parent);
    PhotorealJerseySettings s = photorealJerseySettingsFor(identity);
    s.view = view;
    s.animate = play;
    jersey = new PhotorealJersey(std::move(s));
  }
  auto* box = new JerseyAspectBox(jersey, 0.8, 0, parent);
  box->setObjectName(QStringLiteral("photoreal-jersey-hanger"));
  return box;
}

}  // namespace qor
