#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

class QorTextLine;

// A standings card: the title in caps at the start of the header line, the
// subtitle at its end (a bar placeholder while it is none, nothing when it
// is empty), a hairline divider and the body below.
class StandingsCardBody : public QWidget {
  Q_OBJECT
 public:
  StandingsCardBody(const QString& title, std::optional<QString> subtitle, QWidget* body, QWidget* parent = nullptr);

  QWidget* body() const { return body_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* body_;
};

// A plain-text line in one of the standings' text styles; the colour follows the palette.
QorTextLine* standingsText(const QString& text, int pointSize, int weight, QColor (*color)(), QWidget* parent = nullptr);
// The caps label: 12 point, weight 800, letter spacing 1.4, muted.
QorTextLine* standingsCapsLabel(const QString& text, QWidget* parent = nullptr);

}  // namespace qor
