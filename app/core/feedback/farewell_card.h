#pragma once

#include <QWidget>

class QVBoxLayout;

namespace qor {

// The thanks to a user whose team is gone, while the moment trigger holds a
// farewell: a quiet note with a shield, the tenure's numbers and "Find a
// team", which closes the farewell for good and opens "/join" above the
// current page. Shows nothing otherwise. View key: "farewell-card".
class FarewellCard : public QWidget {
  Q_OBJECT
 public:
  explicit FarewellCard(QWidget* parent = nullptr);
  ~FarewellCard() override;

 private:
  void rebuild();

  QVBoxLayout* layout_;
};

}  // namespace qor
