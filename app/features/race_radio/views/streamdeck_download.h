#pragma once

#include "app/features/race_calls/race_calls_api.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace qor {

class RadioTintCard;
class QorSpinner;

// Staff download their team's ready-made Stream Deck radio profile for one
// of the three models. The team read for the first download and the drawn
// key faces are kept while the view is shown, so another model needs no
// reload and no redrawing; the kept team belongs to its team id, so once
// the view works for another team the next download reads that team.
class StreamDeckDownload : public QWidget {
  Q_OBJECT
 public:
  using TeamSource = std::function<QCoro::Task<StreamDeckTeam>(QString teamId)>;

  // `source`: none reads the team's Discord panel on the backend.
  explicit StreamDeckDownload(QString teamId, TeamSource source = {}, QWidget* parent = nullptr);

  const QString& teamId() const { return teamId_; }
  // The team the next download is for.
  void setTeamId(const QString& teamId);
  void download(StreamDeckModel model);

  std::optional<StreamDeckModel> busyModel() const { return busy_; }
  const std::optional<QString>& saved() const { return saved_; }
  const QStringList& warnings() const { return warnings_; }
  const std::optional<QString>& error() const { return error_; }
  const DeckFaceCache& faces() const { return *faces_; }

  static QString savedText(const QString& fileName);
  static QString failureText();

 private:
  static QCoro::Task<> downloadOf(QPointer<StreamDeckDownload> self, StreamDeckModel model);
  void rebuild();

  QString teamId_;
  TeamSource source_;
  std::optional<StreamDeckTeam> team_;
  QString keptFor_;  // the team id the kept team was read for
  std::shared_ptr<DeckFaceCache> faces_;
  std::optional<StreamDeckModel> busy_;
  std::optional<QString> saved_;
  QStringList warnings_;
  std::optional<QString> error_;
  RadioTintCard* card_ = nullptr;
};

}  // namespace qor
