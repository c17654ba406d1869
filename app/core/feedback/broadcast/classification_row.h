#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace qor {

// One line of a classification in the broadcast look: the place box (gold
// for the winner, light for the podium), a bar in the team colour, the name
// and team, the points column when wide, and the time cell. Read by
// assistive technology as one line: place, name, team, time.
class ClassificationRow : public QWidget {
  Q_OBJECT
 public:
  struct Fields {
    QString place;
    QString name;
    std::optional<QString> teamName;
    std::optional<QString> extra;
    QString timeText;
    QColor teamColor;
    bool highlight = false;
    bool compact = false;
  };

  explicit ClassificationRow(Fields fields, QWidget* parent = nullptr);

  const Fields& fields() const { return fields_; }
  // The time cell changes while a gap counts up.
  void setTimeText(const QString& text);
  void setCompact(bool compact);
  QString accessibleLine() const;

  QSize sizeHint() const override { return {360, kMinHeight}; }
  QSize minimumSizeHint() const override { return {200, kMinHeight}; }

  static constexpr int kMinHeight = 44;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Fields fields_;
};

}  // namespace qor
