#pragma once

#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace qor {

namespace teamviewicon {
inline constexpr char16_t lock = 0xe897;
inline constexpr char16_t groups = 0xf233;
inline constexpr char16_t monitorHeart = 0xeaa2;
inline constexpr char16_t edit = 0xe3c9;
inline constexpr char16_t expandMore = 0xe5cf;
inline constexpr char16_t expandLess = 0xe5ce;
}  // namespace teamviewicon

// A full-width block in the standard card look around one child, with the
// given inner padding. Paints in the active palette.
class TeamViewCard : public QWidget {
  Q_OBJECT
 public:
  explicit TeamViewCard(QWidget* child, int padding = 16, QWidget* parent = nullptr);
  QWidget* child() const { return child_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* child_;
};

// A centred column: a large muted icon, a heading and a secondary message,
// and an outlined "Retry" (key "team-view-retry") when `onRetry` is given.
// Key "team-view-message".
class TeamViewMessage : public QWidget {
  Q_OBJECT
 public:
  TeamViewMessage(char16_t icon, const QString& title, const QString& message,
                  std::function<void()> onRetry = {}, QWidget* parent = nullptr);
  QString title() const { return title_; }
  QString message() const { return message_; }
  bool hasRetry() const { return hasRetry_; }

 private:
  QString title_;
  QString message_;
  bool hasRetry_ = false;
};

// A heavy caption alone in its row, more space above than below.
class TeamViewSectionLabel : public QWidget {
  Q_OBJECT
 public:
  explicit TeamViewSectionLabel(const QString& label, QWidget* parent = nullptr);
};

// A label in capitals over a value in the heading style, at least 72 wide.
class TeamViewStat : public QWidget {
  Q_OBJECT
 public:
  TeamViewStat(const QString& label, const QString& value, QWidget* parent = nullptr);
};

// What one tab says on its failed-load rule.
struct TeamViewFailureTexts {
  QString refusedTitle;  // "Tactics"
  QString refusalLine;   // "The team's tactics are for the team's riders and staff."
  QString failureTitle;  // "Could not load the tactics"
};

// The failed-load rule of the team tabs: refused ("42501"/"P0002") gives the
// lock, the admin-view text or the refusal line, and no retry; anything else
// (or no error at all) the cloud-off icon, the failure title, "Check your
// connection and try again." and Retry.
TeamViewMessage* teamViewFailure(const std::exception_ptr& error, const TeamViewFailureTexts& texts,
                                 std::function<void()> onRetry);

// A team view's body: in a scroll area (the full view) or laid out plainly
// (the compact one, which its host scrolls). Each new content replaces the
// one shown and keeps the scroll position, so a reload or an opened row
// does not jump the view back to the top.
class TeamViewBody : public QWidget {
 public:
  explicit TeamViewBody(bool scrolls, QWidget* parent = nullptr);
  void setContent(QWidget* fresh);
  QWidget* content() const { return content_; }

 private:
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* plain_ = nullptr;
  QWidget* content_ = nullptr;
};

}  // namespace qor
