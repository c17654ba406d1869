#pragma once

#include "app/core/widgets/inline_markup.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace qor {

// The body of a chat or mail message: a message that is only an image
// address shows that image alone (at most 320 x 240, rounded corners);
// any other message shows its text with the light inline mark-up, as
// selectable text in which nothing from the message can become a link.
class MessageBody : public QWidget {
  Q_OBJECT
 public:
  enum class ImageState { none, loading, loaded, failed };

  explicit MessageBody(const QString& text, QWidget* parent = nullptr, std::optional<QFont> font = std::nullopt,
                       std::optional<QColor> color = std::nullopt);
  ~MessageBody() override;

  // The lone image address, when the message is one.
  const std::optional<QString>& imageUrl() const { return imageUrl_; }
  ImageState imageState() const { return state_; }
  // The displayed text view (null in image mode).
  QLabel* textView() const { return textView_; }

  // Driven by the app's image loader (ImageLoader): bytes received so far
  // and the total size (0 or less when unknown), the decoded image, or a
  // failure. Without an installed loader the image shows as failed.
  void setImageProgress(qint64 received, qint64 total);
  void setImage(const QImage& image);
  void setImageFailed();

  static constexpr int kMaxImageWidth = 320;
  static constexpr int kMaxImageHeight = 240;
  static constexpr int kMaxDecodeWidth = 640;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSize imageBoxSize() const;
  void startImageLoad();
  void showText();

  std::optional<QString> imageUrl_;
  QLabel* textView_ = nullptr;
  ImageState state_ = ImageState::none;
  QImage image_;
  qint64 received_ = 0;
  qint64 total_ = 0;
  QFont font_;
  std::optional<QColor> color_;  // the palette's primary text colour of the moment when none
  QList<InlineSpan> spans_;
};

}  // namespace qor
