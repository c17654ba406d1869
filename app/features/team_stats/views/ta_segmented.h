#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QPushButton;

namespace qor {

// The team stats pages' segmented choice [key]: one segment per label
// ["<key>-<suffix>"], exactly one selected (filled in the primary colour),
// without a check mark, on a bordered surface. Choosing another segment
// calls `chosen` with its index; the selected one again does nothing. With
// `fill` the segments share the width given, else each is as wide as its
// label.
class TaSegmented : public QWidget {
  Q_OBJECT
 public:
  TaSegmented(const QString& key, const QString& accessibleName, const QStringList& labels,
              const QStringList& keySuffixes, int selected, std::function<void(int)> chosen, bool fill,
              QWidget* parent = nullptr);
  int selectedIndex() const { return selected_; }
  int count() const { return int(segments_.size()); }
  QPushButton* segmentAt(int index) const { return segments_.value(index); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void restyle();

  int selected_;
  std::function<void(int)> chosen_;
  QList<QPushButton*> segments_;
};

}  // namespace qor
