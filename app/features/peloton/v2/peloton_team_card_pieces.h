#pragma once

#include "lib/ui/motion/animated_value.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace qor {

// A team colour from hex text: "#RRGGBB" or "RRGGBB" opaque, eight digits
// read as AARRGGBB, any other hex number taken as it is (so "#FFF" is the
// number 0xFFF, a fully transparent colour); the card green 0xFF4ADE80 when
// missing, empty or not hex.
QColor parseHex(const std::optional<QString>& text);

// The two-letter upper-case flag code of a team language ("en-us" US,
// "pt-br" BR, "da" DK, ...); a language the table does not know gives its
// first two letters; "" for none, blank or a one-letter code.
QString languageFlag(const std::optional<QString>& language);

// The colour of the division line on the back of a team card: the yellow
// jersey for tier 1, silver and bronze (made legible) for 2 and 3, the light
// surface for any other tier or none.
QColor pelotonTierColor(std::optional<int> tier);

// Where the flag picture of a two-letter code comes from: "w40/<code>.png"
// under the flag service of the build settings. None for an empty code or a
// service that is not https (the badge then shows the code).
std::optional<QUrl> flagImageUrl(const QString& code);
std::optional<QUrl> flagImageUrl(const QString& code, const QString& serviceUrl);

// A language flag, 22 x 15 px with corners of 2: the light surface at 50 %
// while the picture loads, the picture fading in over 120 ms, or the code in
// muted text when it cannot be loaded. Nothing (no size) for an empty code.
// Object name "country-badge".
class CountryBadge : public QWidget {
  Q_OBJECT
 public:
  explicit CountryBadge(QString code, QWidget* parent = nullptr);

  enum class Look { empty, loading, picture, code };
  Look look() const { return look_; }
  const QString& code() const { return code_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString code_;
  Look look_;
  QImage picture_;
  AnimatedValue<double> fade_;
};

// A lock and a short note in muted text (at most two lines), at least 44 px
// high: what the back of a team card shows instead of staff it cannot show.
// Object name "staff-note" unless the caller gives its own key.
class StaffNote : public QWidget {
  Q_OBJECT
 public:
  explicit StaffNote(QString text, QWidget* parent = nullptr);
  QString text() const;

 private:
  QLabel* text_;
};

// One of a team's two staff: role, name and, when there is one or the row
// can message, a mail line (the e-mail, or "Send a message"). A row whose
// rider is someone other than the viewer can message: it carries the key
// "staff-dm-<rider id>" and a tap opens the direct conversation with them.
class StaffContactRow : public QWidget {
  Q_OBJECT
 public:
  // Opens the conversation with the rider; called with the row as context.
  using OpenDm = std::function<void(StaffContactRow* row)>;

  StaffContactRow(QString roleLabel, QString name, QString email, std::optional<QString> riderId,
                  std::optional<QString> viewerRiderId, QWidget* parent = nullptr);

  // The rider a tap messages; none for an absent rider or the viewer.
  const std::optional<QString>& target() const { return target_; }
  const QString& name() const { return name_; }
  // The mail line's text; "" when the row has none.
  QString mailText() const;

  // What a tap does; the default opens or creates the conversation and goes
  // to "/mail?thread=<id>" (openDm). Tests and the gallery set their own.
  void setOpenDm(OpenDm openDm) { openDm_ = std::move(openDm); }

  // The default tap: the direct conversation with the row's rider, then the
  // mail screen on it (the location replaced); on any failure the snack bar
  // "Could not open a conversation with <name>".
  static void openDm(StaffContactRow* row);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString name_;
  QString email_;
  std::optional<QString> target_;
  QLabel* mail_ = nullptr;
  OpenDm openDm_;
};

// "/mail?thread=<conversation id>", the id percent-encoded.
QString staffDmLocation(const QString& conversationId);

}  // namespace qor
