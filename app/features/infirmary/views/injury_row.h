#pragma once

#include "app/features/infirmary/models/injury_entry.h"

#include <QFont>
#include <QWidget>

namespace qor {

// A note that shows at most two lines, the second ending in an ellipsis,
// until it is expanded; then all of it. Plain text.
class InjuryNoteText : public QWidget {
  Q_OBJECT
 public:
  explicit InjuryNoteText(QString text, QWidget* parent = nullptr);

  void setExpanded(bool expanded);
  bool isExpanded() const { return expanded_; }
  const QString& text() const { return text_; }
  // The lines painted at `width` (elided in the collapsed form).
  QStringList shownLines(int width) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QFont font_;
  bool expanded_ = false;
};

// One rider's condition: avatar, name over team ("Free agent" without one),
// the status chip in its tone, and the note (key "infirmary-note"), which a
// tap expands and folds.
class InjuryRow : public QWidget {
  Q_OBJECT
 public:
  explicit InjuryRow(InjuryEntry entry, QWidget* parent = nullptr);

  InjuryNoteText* note() const { return note_; }
  void toggle();

 private:
  InjuryEntry entry_;
  InjuryNoteText* note_ = nullptr;
};

}  // namespace qor
