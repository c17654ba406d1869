#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

class ImageView;

// A person's round avatar: the picture when there is one and it loads, else
// the initials on a colour that follows the person's key, so the same rider
// has the same colour on every screen, in the text colour that reads on it.
class AvatarCircle : public QWidget {
  Q_OBJECT
 public:
  AvatarCircle(const QString& imageUrl, const QString& name, std::optional<QString> colorKey, double size,
               QWidget* parent = nullptr);

  // "?" for an empty name; one word: its first two characters; more: the
  // first characters of the first and the last word; upper-cased.
  static QString initials(const QString& name);
  // One of eight colours picked by a 31-bit hash of the key; the light
  // surface colour for an empty key.
  static QColor deterministicColor(const QString& key);

  QColor background() const;
  bool showsPicture() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString name_;
  QString key_;
  double size_;
  ImageView* image_ = nullptr;
};

}  // namespace qor
