#pragma once

#include <QString>
#include <QWidget>

namespace qor {

// A round tick in a ring of the success colour, drawn as far as `progress`
// (0..1) says. It stands where the moment kit's check ring will go.
class JoinCheckRing : public QWidget {
  Q_OBJECT
 public:
  explicit JoinCheckRing(int size, QWidget* parent = nullptr);
  void setProgress(double progress);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double progress_ = 1.0;
};

// The pill a team card shows once the rider applied: a tick and "Applied"
// on the success colour. It stands where the result pill of the reveal kit
// will go.
class JoinAppliedPill : public QWidget {
  Q_OBJECT
 public:
  explicit JoinAppliedPill(const QString& accessibleLabel, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
