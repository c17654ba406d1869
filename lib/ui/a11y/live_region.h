#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QAccessibleEvent;

namespace qor {

// How urgently a screen reader should speak an announcement: after what it
// is reading (polite) or at once (assertive).
enum class AnnouncePoliteness { polite, assertive };

// A live region: a tiny widget that paints nothing and takes no input or
// focus, whose accessible name is the last announcement. Changing it sends
// the accessibility event screen readers speak (a name change on a status
// element, an alert on an alert element), which is how a view tells the
// user about something that happened away from the focus ("Saved", "3 new
// results"). Qt 6.4 has no announcement call of its own.
class LiveRegion final : public QWidget {
  Q_OBJECT
 public:
  explicit LiveRegion(QWidget* parent, AnnouncePoliteness politeness = AnnouncePoliteness::polite);

  AnnouncePoliteness politeness() const { return politeness_; }
  // The text announced last.
  const QString& text() const { return text_; }
  // Announces `text`; the same text twice is spoken twice.
  void announce(const QString& text);
  // The accessible name: the text, with an invisible difference between two
  // announcements of the same text.
  QString spokenName() const;

 private:
  AnnouncePoliteness politeness_;
  QString text_;
  bool alternate_ = false;
};

// Announces `text` through the live region of `context`'s window (made on
// first use); with no context, nothing is spoken, but the test recorder
// still hears it.
void announce(QWidget* context, const QString& text, AnnouncePoliteness politeness = AnnouncePoliteness::polite);

// Tests hear every announce() here instead of the window's live region;
// an empty function restores the live regions.
using AnnouncementRecorder = std::function<void(const QString& text, AnnouncePoliteness politeness)>;
void setAnnouncementRecorderForTesting(AnnouncementRecorder recorder);

// Tests see each accessibility event a live region sends, as a screen
// reader's bridge would (the offscreen platform has no bridge of its own).
using AccessibilityEventObserver = std::function<void(QAccessibleEvent& event)>;
void setAccessibilityEventObserverForTesting(AccessibilityEventObserver observer);

}  // namespace qor
