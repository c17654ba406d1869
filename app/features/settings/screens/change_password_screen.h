#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

class QorSpinner;

// The page of "/settings/password": the current password and the new one
// twice; the current one is proved first, then the new one is set.
class ChangePasswordScreen : public QWidget {
  Q_OBJECT
 public:
  explicit ChangePasswordScreen(QWidget* parent = nullptr);

  bool saving() const { return saving_; }

 private:
  static QCoro::Task<> save(QPointer<ChangePasswordScreen> self);
  QWidget* passwordField(QLineEdit* edit, const QString& key, const QString& label, bool toggle, bool* obscured);
  void refresh();

  QLineEdit* current_;
  QLineEdit* next_;
  QLineEdit* confirm_;
  QLabel* error_;
  QPushButton* button_;
  QorSpinner* spinner_;
  bool saving_ = false;
  bool obscureCurrent_ = true;
  bool obscureNext_ = true;
};

}  // namespace qor
