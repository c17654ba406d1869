#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace qor {

// Game sounds, their volume and vibration. It stores nothing itself: every
// change goes through the feel settings, every sound through the feedback.
class SoundFeelCard : public QWidget {
  Q_OBJECT
 public:
  explicit SoundFeelCard(QWidget* parent = nullptr);

 private:
  void rebuild();
  void rebuildVolume();

  QVBoxLayout* column_;
  QVBoxLayout* volume_ = nullptr;
  QPointer<QWidget> volumeBox_;
};

// Two lines a user copies into a problem report: the photoreal renderer's
// state and the running code patch ("none" until read, without a patch, or
// when the read failed).
class PhotorealDiagnosticsRow : public QWidget {
  Q_OBJECT
 public:
  explicit PhotorealDiagnosticsRow(QWidget* parent = nullptr);

  QString text() const;

 private:
  static QCoro::Task<> readPatch(QPointer<PhotorealDiagnosticsRow> self);
  void refresh();

  QLabel* lines_;
  std::optional<int> patch_;
};

}  // namespace qor
