#pragma once

#include <QStringList>
#include <QWidget>

namespace qor {

// The initials of a display name: the first letters of its first and last
// words (split on runs of white space), upper-cased; one letter for one
// word; "?" when the name is blank.
QString momentInitials(const QString& name);

// A stamp on a big moment card: the text upper-cased, letter-spaced, in the
// legible warning colour inside a 1.5 px border of it.
class QorMomentStamp : public QWidget {
  Q_OBJECT
 public:
  explicit QorMomentStamp(const QString& text, QWidget* parent = nullptr);

  QString text() const { return text_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

// One person of a big moment: a 32 px disc with the initials, read by
// assistive technology as the name.
class QorMomentAvatar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSize = 32;

  explicit QorMomentAvatar(const QString& name, QWidget* parent = nullptr);

  QString initials() const { return initials_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString initials_;
};

}  // namespace qor
