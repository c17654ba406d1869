#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// The round rider portrait of the briefing room: the rider's photo when
// there is one and it has arrived, the initials otherwise, inside a ring.
class BriefingAvatar : public QWidget {
 public:
  BriefingAvatar(QString name, std::optional<QString> photoUrl, double size, QColor ringColor,
                 QWidget* parent = nullptr);

  // "?" for no word; a word's first two characters; else the first letters
  // of the first and the last word; upper case.
  static QString initialsOf(const QString& name);
  // The photo's decode size in pixels for a diameter on a display of that
  // pixel ratio (1 when unknown).
  static int decodePixels(double size, double pixelRatio);

  bool showsPhoto() const { return !photo_.isNull(); }
  // The decode size asked of the image loader (none when no photo is fetched).
  std::optional<QSize> requestedSize() const { return requested_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void photoArrived(const QImage& image);

  QString name_;
  double size_;
  QColor ring_;
  QWidget* face_;
  QImage photo_;
  std::optional<QSize> requested_;
};

}  // namespace qor
