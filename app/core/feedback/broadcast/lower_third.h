#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace qor {

// The broadcast caption that names a winner: a block in the team colour
// holding the team's mark, then the caption, the name, an underline that
// grows with `progress`, and the subline. Read as one line.
class LowerThird : public QWidget {
  Q_OBJECT
 public:
  struct Fields {
    QString caption;
    QString name;
    QString subline;
    QColor teamColor;
    std::optional<QString> teamId;
    std::optional<QString> teamName;
    std::optional<QString> teamTag;
    double progress = 1;  // the underline, 0..1
    bool compact = false;
  };

  explicit LowerThird(Fields fields, QWidget* parent = nullptr);

  const Fields& fields() const { return fields_; }
  void setProgress(double progress);
  void setCompact(bool compact);
  // The team's short mark shown in the colour block (its monogram; the
  // tag alone without a team id).
  QString mark() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {200, sizeHint().height()}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal blockWidth() const { return fields_.compact ? 56 : 72; }

  Fields fields_;
};

}  // namespace qor
