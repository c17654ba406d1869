#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

class QorMomentClockWatch;

// A race-bib number that flips in on the moment's clock (0.30–0.75): the
// bib shows "–" first, its top half turns down to show the number, then the
// bottom half follows. Outside a moment it shows the number at once. An
// optional caption sits under the bib ("Start no.", "Place"). Read as
// `semanticLabel`.
class QorFlipNumber : public QWidget {
  Q_OBJECT
 public:
  QorFlipNumber(QString value, QString semanticLabel, std::optional<QString> caption = std::nullopt,
                QString fromText = QStringLiteral("–"), QWidget* parent = nullptr);

  // What the bib shows at a clock value (none: outside a moment).
  struct Frame {
    double t = 1;    // the flip's own progress
    QString top;     // the text of the upper half
    QString bottom;  // the text of the lower half
    QString flap;    // the text on the turning flap; empty when none turns
    bool flapOnTop = false;
    double flapDegrees = 0;  // turn about the hinge, 90 = edge-on
    double flapShade = 0;    // black veil over the flap
  };
  Frame frameAt(std::optional<double> clockValue) const;
  Frame frame() const;

  QString value() const { return value_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString value_;
  QString from_;
  std::optional<QString> caption_;
  QorMomentClockWatch* watch_;
};

}  // namespace qor
