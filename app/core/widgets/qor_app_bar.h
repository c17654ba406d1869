#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

namespace qor {

class QorSpinner;

// A page's top bar: its content padded on the surface colour, with a thin
// border below.
class QorAppBar : public QWidget {
 public:
  explicit QorAppBar(QWidget* content, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The top bar of a page that saves: its title and a filled "Save" button,
// with a small spinner in the button's place while a save runs. The keys
// name the title, the button and the spinner.
class QorSaveBar : public QorAppBar {
 public:
  struct Keys {
    QString title, save, spinner;
  };
  QorSaveBar(const QString& title, const Keys& keys, QWidget* parent = nullptr);

  QPushButton* saveButton() const { return save_; }
  // The button shows while `offered` and no save runs, the spinner while
  // one does; the button takes taps only when `canSave` and not saving.
  void setState(bool offered, bool saving, bool canSave);

 private:
  // The row goes to the bar first, so it is padded as every app bar's.
  QorSaveBar(QWidget* row, const QString& title, const Keys& keys, QWidget* parent);

  QPushButton* save_ = nullptr;
  QorSpinner* spinner_ = nullptr;
};

}  // namespace qor
