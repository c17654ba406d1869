#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace qor {

// One entry of the home's column: the child with its gap below, shown only
// while the child is, so a card with nothing to show takes no space.
class HomeEntry : public QWidget {
  Q_OBJECT
 public:
  HomeEntry(const QString& name, QWidget* child, int below, QWidget* parent = nullptr);
  QWidget* child() const { return child_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow();
  QWidget* child_;
};

HomeEntry* homeEntry(const QString& name, QWidget* child, int below);

// An entry for phones only: its child and the gap below show while the
// window is narrower than 600 px; wider, it is zero high.
class HomePhoneEntry : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPhoneWidth = 600;
  HomePhoneEntry(const QString& name, QWidget* child, int below, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow();
  QWidget* child_;
  int below_;
  QPointer<QWidget> window_;
};

// The place of a home card that a later area fills ("home-entry-<key>");
// until then it shows nothing and takes no space.
QWidget* homeSeam(const QString& key);

}  // namespace qor
