#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace qor {

class GlassCard;
class QorAppBackdrop;
class QorWordmark;

// The one frame of every sign-in page: what lies behind the content (the
// app's backdrop, or the road photo under a veil, or the palette's
// background), a centred column no wider than 420 pixels that scrolls when
// the window is too short, the wordmark above the form, and the form in a
// glass card or as a plain column. The page kinds:
//
//   page          behind the content             wordmark              form
//   signIn        the app backdrop               intro allowed, 40 up  glass card
//   registration  road photo, gradient veil      plain, 40 up          glass card
//   plain         road photo, flat veil          plain, 32 up          plain column
//   callback      the palette's background       none                  centred message
//
// The column stands 24 pixels from the sides (20 in a compact window) and
// 32 from the top and bottom on the card pages, 24 on every side elsewhere.
// The road photo is the desktop one, or the mobile one in a compact window;
// when it cannot be read the palette's background shows in its place.
class AuthPageFrame : public QWidget {
  Q_OBJECT
 public:
  enum class Page { signIn, registration, plain, callback };
  enum class Background { backdrop, gradientVeil, flatVeil, plain };

  static constexpr int kMaxWidth = 420;
  static constexpr const char* kDesktopPhoto = "assets/road/spring/desktop/hero.webp";
  static constexpr const char* kMobilePhoto = "assets/road/spring/mobile/hero.webp";

  explicit AuthPageFrame(Page page, QWidget* parent = nullptr);

  // The page's form (owned by the frame from now on): under the wordmark, in
  // the glass card on the card pages.
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }

  Page page() const { return page_; }
  Background background() const;
  QorWordmark* wordmark() const { return wordmark_; }
  GlassCard* card() const { return card_; }
  QorAppBackdrop* backdrop() const { return backdrop_; }
  // The road photo for the window as it is now (none on the other pages).
  QString photoAsset() const;
  // Whether that photo could be read.
  bool hasPhoto() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class CardShadow;
  const QImage& photoCover();

  Page page_;
  QScrollArea* scroll_;
  QWidget* body_ = nullptr;
  QWidget* content_ = nullptr;
  QorWordmark* wordmark_ = nullptr;
  GlassCard* card_ = nullptr;
  QorAppBackdrop* backdrop_ = nullptr;
  CardShadow* shadow_ = nullptr;
  QImage cover_;
  QImage blurredCover_;
  QString coverAsset_;
  QSize coverSize_;
};

// One of the road photos compiled into the sign-in pages ("assets/road/..."),
// for the pages after sign-in that stand on the same photo; null when it
// cannot be read.
QImage authRoadPhoto(const QString& asset);
// The photo covering a page of `pixelSize` (device pixels): scaled to fill it,
// the overflow cut off evenly, marked with the page's pixel ratio; null when
// the photo cannot be read or the page has no size.
QImage authRoadCover(const QString& asset, QSize pixelSize, qreal pixelRatio);

}  // namespace qor
