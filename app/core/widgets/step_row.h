#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

class QorIconGlyph;
class QorStateText;

// One row of a step checklist: an icon, a bold label, an optional detail
// line, a done flag, an optional tap action and an optional trailing control.
// Done: a filled check circle in the success colour and the label in the
// secondary text colour. Not done with a tap action: the icon in the primary
// colour, the label in the primary text colour and a chevron at the end
// (unless a trailing control is given); the row is a button. Not done
// without one: icon and label muted, the row not enabled. A tap action
// works in either state (a done row may be undone). Dense, without
// side padding, at least the tap target high.
class StepRow : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    char16_t icon = 0;
    QString label;
    QString detail;  // empty for none
    bool done = false;
    std::function<void()> onTap;  // none: not tappable
    QWidget* trailing = nullptr;  // taken over by the row
  };

  explicit StepRow(Options options, QWidget* parent = nullptr);

  bool isDone() const { return done_; }
  bool isTappable() const { return static_cast<bool>(onTap_); }
  const QString& label() const { return label_; }
  const QString& detail() const { return detail_; }
  // A row made with a detail line shows a new one (a row made without keeps none).
  void setDetail(const QString& detail);
  QWidget* trailing() const { return trailing_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void tap();

  QString label_;
  QString detail_;
  bool done_;
  std::function<void()> onTap_;
  QPointer<QWidget> trailing_;
  QPointer<QorStateText> detailText_;
  bool hovered_ = false;
};

}  // namespace qor
