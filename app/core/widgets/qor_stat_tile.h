#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

class QorCountUp;

enum class QorStatSize { heading };

// A labelled number: the label in capitals over the value in the heading
// style with tabular figures, counting to each new value and marking the
// change with a badge; boxed on the light surface or bare.
class QorStatTile : public QWidget {
  Q_OBJECT
 public:
  using Formatter = std::function<QString(int)>;

  QorStatTile(const QString& label, int value, Formatter formatter = {}, bool boxed = false,
              QorStatSize size = QorStatSize::heading, QWidget* parent = nullptr);

  void setValue(int value);
  int value() const { return value_; }
  QString shownValue() const;
  bool isBoxed() const { return boxed_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int value_;
  Formatter formatter_;
  bool boxed_;
  QorCountUp* valueLine_ = nullptr;
};

}  // namespace qor
