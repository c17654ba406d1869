#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

class QWidget;

namespace qor {

class QorMorph;
class QorPop;
class QorSaved;
class QorTick;

// The small confirmations of the app, made in one place: a tick that draws
// itself, "Saved" with a tick over a save button, a pop when a value
// changes, and a switch between two children. Each honours reduced motion.
class QorMicro {
 public:
  QorMicro() = delete;

  static QorTick* tick(QColor color, int size);
  static QorSaved* saved(QWidget* child, int counter, QString label = QStringLiteral("Saved"));
  static QorPop* pop(QWidget* child, QVariant value, bool popOnMount = false);
  static QorMorph* morph(bool flag, QWidget* whenFalse, QWidget* whenTrue);
};

}  // namespace qor
