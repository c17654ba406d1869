#pragma once

#include <QWidget>

class QHBoxLayout;

namespace qor {

// "Couldn't load your profile" with a "Retry" that reloads the team context;
// shown only while the profile read failed and the app is online.
class ProfileLoadBanner : public QWidget {
  Q_OBJECT
 public:
  explicit ProfileLoadBanner(QWidget* parent = nullptr);

  bool isShown() const { return strip_ != nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild();

  QHBoxLayout* layout_ = nullptr;
  QWidget* strip_ = nullptr;
};

}  // namespace qor
