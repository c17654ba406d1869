#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace qor {

// The first page of onboarding: what the league is, in a frosted panel,
// and "Let's go". With the name of the team whose invite brought the rider
// here it says who invited them first.
class WelcomePane : public QWidget {
  Q_OBJECT
 public:
  WelcomePane(std::optional<QString> invitedBy, std::function<void()> onNext, QWidget* parent = nullptr);

  void setInvitedBy(const std::optional<QString>& team);
  QPushButton* nextButton() const { return next_; }

 private:
  QLabel* invited_;
  QPushButton* next_;
};

}  // namespace qor
