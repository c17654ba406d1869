#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// One step of a playbook: where it is done, when it has a button.
struct PlaybookStep {
  QString text;
  std::optional<QString> section;
  std::optional<QString> part;
  std::optional<QString> route;  // an app path, pushed instead of a console part
  std::optional<QString> label;  // none: no button
};

// A guided job of the console: its steps in order.
struct Playbook {
  QString id;
  QString title;
  QString subtitle;
  char16_t icon = 0;
  QList<PlaybookStep> steps;
};

// The eight playbooks, in the order the console lists them.
const QList<Playbook>& adminPlaybooks();

// The playbooks as folding sections (each remembers on this device whether
// it is open); a step's button opens its console part through `open`, or
// pushes its route.
class AdminPlaybooksView : public QWidget {
  Q_OBJECT
 public:
  using PartOpener = std::function<void(QString section, std::optional<QString> part)>;
  explicit AdminPlaybooksView(PartOpener open, QWidget* parent = nullptr);

 private:
  QWidget* step(int number, const PlaybookStep& step);

  PartOpener open_;
};

void installAdminPlaybooks();

}  // namespace qor
