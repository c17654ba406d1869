#pragma once

#include <QAbstractButton>
#include <QString>

#include <optional>

namespace qor {

// A choice chip of a wrap of choices: tinted in the primary colour with a
// primary border and label while selected, else the surface with the
// palette's border and a muted label. It shows what its owner says
// (`setSelected`) and only reports taps (`clicked`), so the owner's value is
// always what is shown. At least the tap target high. A chip may lead with
// a Material icon in the label's colour (left out where the icon font is
// missing).
class QorChoiceChip : public QAbstractButton {
  Q_OBJECT
 public:
  QorChoiceChip(const QString& label, const QString& key, QWidget* parent = nullptr);
  void setSelected(bool selected);
  // The icon before the label: a Material icon code point, outlined on request.
  void setLeadingIcon(char16_t codepoint, bool outlined = false);
  std::optional<char16_t> leadingIcon() const { return icon_; }
  bool isSelected() const { return isChecked(); }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  bool event(QEvent* event) override;
  void nextCheckState() override {}
  void paintEvent(QPaintEvent* event) override;

 private:
  // The icon's width and the gap after it, 0 without an icon or its font.
  int iconSpace() const;

  std::optional<char16_t> icon_;
  bool iconOutlined_ = false;
};

}  // namespace qor
