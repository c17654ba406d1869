#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPushButton;

namespace qor {

// A centred note of the sponsor page: an icon in its colour, a title, a
// line of text and, when given a label, a button under them.
class SponsorCentered : public QWidget {
  Q_OBJECT
 public:
  SponsorCentered(char16_t icon, const QColor& iconColor, const QString& title, const QString& text,
                  const QString& buttonLabel = {}, QWidget* parent = nullptr);

  QPushButton* button() const { return button_; }

 Q_SIGNALS:
  void buttonClicked();

 private:
  QPushButton* button_ = nullptr;
};

}  // namespace qor
