#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>

namespace qor {

// A selectable pill of a row of choices (a type, a view, a filter): the
// label in bold caption text in a 28 px high rounded box. Selected, it is
// filled with its colour at 18 % and bordered with it; otherwise it has a
// subtle border and the secondary text colour. The colour is read from the
// palette each time it paints, so a palette switch needs no rebuild.
// Checkable: a click toggles nothing by itself; the owner sets `selected`.
class QorPill : public QAbstractButton {
  Q_OBJECT
 public:
  using Color = std::function<QColor()>;
  QorPill(const QString& label, const QString& key, Color color = {}, QWidget* parent = nullptr);

  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  // A Material icon drawn before the label in the label's colour (a check
  // on a chosen pill); 0 for none. Left out where no icon font is installed.
  void setLeadingIcon(char16_t codepoint);
  char16_t leadingIcon() const { return icon_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QColor color() const;

  Color color_;
  bool selected_ = false;
  bool hovered_ = false;
  char16_t icon_ = 0;
};

}  // namespace qor
