#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// A fully rounded label tinted with its colour (14 % fill, 45 % border), its
// icon and text in the colour made legible on the background.
class RlPill : public QWidget {
  Q_OBJECT
 public:
  RlPill(QString label, QColor color, std::optional<char16_t> icon = std::nullopt, QWidget* parent = nullptr);
  const QString& label() const { return label_; }
  void setLabel(const QString& label);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
  QColor color_;
  std::optional<char16_t> icon_;
};

}  // namespace qor
