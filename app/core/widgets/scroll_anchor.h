#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QScrollArea;
class QWidget;

namespace qor {

// Keeps what the user pressed where it stands in its scroll area, so the
// pointer still rests on it once the press has done its work: a reload that
// rebuilds the content, a banner that arrives above it, the focus moving on
// from a button that was disabled or hidden, a dialog opening over it and
// closing again. The pressed control is found again by itself or, once its
// content was rebuilt, by its object name, else by the name of its nearest
// named ancestor (a row, a card), and once all of those have left (a card
// answered and gone), by what followed them; the area's scroll bar is set so
// that it stands at the height it stood when pressed.
//
// A hold lasts until the user moves the area (wheel, scroll bar, a key that
// scrolls or moves the focus, a press anywhere in it), until another control
// of the area is held, or until release(). A page that scrolls its area on
// purpose (to a section, to the top) releases the hold first.
class QorScrollAnchor : public QObject {
  Q_OBJECT
 public:
  // Where the content is too short to keep the control in place (it stood
  // near the top and a banner arrived above it), the content may grow a
  // blank foot as tall as needed, given back as the user scrolls up again.
  enum class Foot { fixed, grows };

  // Holds `pressed` in the nearest scroll area whose content holds it;
  // nothing outside a scroll area.
  static void hold(QWidget* pressed, Foot foot = Foot::fixed);
  // Holds `button` each time it is pressed (by the mouse, a key or click()),
  // before its click does its work.
  static void holdOnPress(QAbstractButton* button, Foot foot = Foot::fixed);
  // Ends the hold of `area`, if any.
  static void release(QScrollArea* area);
  // The anchor of `area`, once something in it was held.
  static QorScrollAnchor* of(const QScrollArea* area);

  bool holding() const { return !marks_.isEmpty(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Mark {
    QPointer<QWidget> widget;
    QString name;
    int top = 0;  // in the viewport, when pressed
  };

  explicit QorScrollAnchor(QScrollArea* area);
  void start(QWidget* pressed, Foot foot);
  void stop();
  // Sets the scroll bar so the anchor stands where it stood.
  void keep();
  // Gives the focus back to the pressed control (or its rebuilt twin) once it
  // takes input again, where disabling it had passed the focus on to another
  // control of the area: a key press then reaches what the user pressed, not
  // a neighbour's button.
  void giveFocusBack(QWidget* anchor);
  void keepOnNextTurn();
  // The anchor now, and where it stood; null when none of the marks is shown.
  QWidget* find(int* top) const;
  void watch(QWidget* anchor);
  void growFoot(int height);
  void trimFoot();
  bool userMoves(QObject* watched, QEvent* event) const;
  bool watches(const QObject* object) const;

  QScrollArea* area_ = nullptr;
  QList<Mark> marks_;
  Foot foot_ = Foot::fixed;
  QList<QPointer<QWidget>> watched_;
  QPointer<QWidget> footOn_;  // the content whose least height was raised
  int footBase_ = 0;          // its own least height before
  bool keeping_ = false;
  bool queued_ = false;
  bool hadFocus_ = false;  // the pressed control had the focus when pressed
  bool focusPassed_ = false;     // disabling it passed the focus on
  QPointer<QWidget> passedTo_;   // to this widget (none: to no widget)
};

}  // namespace qor
