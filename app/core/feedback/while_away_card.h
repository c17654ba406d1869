#pragma once

#include <QWidget>

class QVBoxLayout;

namespace qor {

// Everything that happened while the user was away, for the top of the home
// screens: the farewell card, the home notes, then the digest of moments
// that were filed instead of shown ("While you were away"), oldest first.
// A row with a route removes itself from the digest and opens the route
// above the current page; "Clear" empties the digest. With nothing filed
// the digest takes no space. View keys: "while-away-card",
// "while-away-clear", "while-away-" and an item's key for each row.
class WhileAwayCard : public QWidget {
  Q_OBJECT
 public:
  explicit WhileAwayCard(QWidget* parent = nullptr);
  ~WhileAwayCard() override;

  // The digest's card; null while the digest is empty.
  QWidget* digest() const { return digest_; }

 private:
  void rebuildDigest();
  void open(const QString& key, const QString& route);

  QVBoxLayout* layout_;
  QWidget* digest_ = nullptr;
};

}  // namespace qor
