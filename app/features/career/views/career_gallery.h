#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QHBoxLayout;
class QPushButton;
class QScrollArea;

namespace qor {

class QorStateText;

// The body of the career page's "Gallery" section: the rider's own photos
// as a strip of thumbnails with a delete control on each, and "Add photo".
// Only the newest read applies its answer; a failed read with nothing
// shown is the error line ["career-gallery-error"], never "No photos yet";
// with photos shown they stay beside the line. Taps are not locked: a
// delete goes at once, each add or delete runs on its own and reloads the
// gallery when it ends, and "Add photo" is always enabled.
// The parts are built once and updated in place, so the strip keeps its
// scroll position through answers and busy spells.
// Thumbnails load only from the rider's own folder of the gallery bucket on
// this backend; any other address shows the broken-picture box.
class CareerGallery : public QWidget {
  Q_OBJECT
 public:
  explicit CareerGallery(std::optional<QString> riderId, QWidget* parent = nullptr);

  void reload();
  void addPhoto();
  void deletePhoto(const QString& id);

  bool isLoaded() const { return loaded_; }
  // An add or a delete is on its way.
  bool isBusy() const { return running_ > 0; }
  // A read is on its way.
  bool isReading() const { return reading_; }
  const QList<QJsonObject>& rows() const { return rows_; }

 Q_SIGNALS:
  void changed();

 private:
  static QCoro::Task<> runLoad(QPointer<CareerGallery> self, quint64 generation, QString riderId);
  static QCoro::Task<> runAdd(QPointer<CareerGallery> self);
  static QCoro::Task<> runDelete(QPointer<CareerGallery> self, QString id);
  void running(int change);
  void build();
  void refresh();
  void fillStrip();

  std::optional<QString> riderId_;
  QList<QJsonObject> rows_;
  std::exception_ptr failure_;
  bool loaded_ = false;   // a read has answered
  bool reading_ = false;  // cleared by the newest read's answer only
  int running_ = 0;  // adds and deletes on their way
  quint64 generation_ = 0;

  QWidget* skeleton_ = nullptr;
  QWidget* content_ = nullptr;
  QorStateText* errorText_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QHBoxLayout* strip_ = nullptr;
  QList<QJsonObject> stripRows_;  // what the strip's cells show
  QorStateText* empty_ = nullptr;
  QPushButton* add_ = nullptr;
};

}  // namespace qor
