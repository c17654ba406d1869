#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace qor {

class SpecialtyCard;

// The specialty page: seven cards of which the rider picks one, or skips.
// It stores nothing itself: "Continue" hands the chosen key on.
class SpecialtyPickStep : public QWidget {
  Q_OBJECT
 public:
  using Pick = std::function<void(QString key)>;
  using Skip = std::function<void()>;

  SpecialtyPickStep(Pick onPick, Skip onSkip, QWidget* parent = nullptr);

  void select(int index);
  std::optional<int> selected() const { return selected_; }
  // Continue with the selected card; nothing without one.
  void next();

  const QList<SpecialtyCard*>& cards() const { return cards_; }
  QPushButton* continueButton() const { return next_; }
  QPushButton* skipButton() const { return skip_; }

 private:
  QList<SpecialtyCard*> cards_;
  QPushButton* next_;
  QPushButton* skip_;
  Pick onPick_;
  std::optional<int> selected_;
};

}  // namespace qor
