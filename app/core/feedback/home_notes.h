#pragma once

#include <QWidget>

class QVBoxLayout;

namespace qor {

// The moment trigger's notes for the home screens, one under the other: the
// onboarded note while `onboardedName` is set and the role note while
// `roleNote` is set. A note's close button clears its notifier. A given
// role celebrates in a small moment; a role taken away is a quiet note.
// View keys: "onboarded-note", "onboarded-close", "role-given-note",
// "role-note-close", "role-removed-note".
class HomeNotes : public QWidget {
  Q_OBJECT
 public:
  explicit HomeNotes(QWidget* parent = nullptr);
  ~HomeNotes() override;

 private:
  void rebuild();

  QVBoxLayout* layout_;
};

}  // namespace qor
