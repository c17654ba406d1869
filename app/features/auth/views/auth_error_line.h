#pragma once

#include <QWidget>

class QLabel;

namespace qor {

// The line under a form that tells what went wrong: the error mark and the
// text, in the palette's error colour. Setting a text shows it and announces it at once to screen
// readers; an empty text hides it.
class AuthErrorLine : public QWidget {
  Q_OBJECT
 public:
  explicit AuthErrorLine(const QString& name, QWidget* parent = nullptr);

  void setError(const QString& text);
  QString error() const;

 private:
  QLabel* text_;
};

// Shows an information line (not an error) with a polite announcement.
void showNotice(QLabel* label, const QString& text);

}  // namespace qor
