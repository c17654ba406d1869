#pragma once

#include <QString>

#include <chrono>
#include <functional>

class QWidget;

namespace qor {

// Shows a short plain-text message at the bottom of `page`'s window for four
// seconds (one at a time: a new one replaces the old). Does nothing without
// a page. The label's view key is "snack-bar". While a sheet or dialog of the
// window's overlays stands at the bottom, every message stands above its
// panel, clear of its buttons. The bar (null without a page).
QWidget* showSnackBar(QWidget* page, const QString& text);

// The same message with an action: it stays until its action or its close
// button is pressed or another message replaces it. The bar's view key is
// "snack-bar" with "snack-bar-text", "snack-bar-action" and "snack-bar-close".
// The bar, for a caller whose message stops being true (a wait it spoke of
// ended) and that takes it away then; null without a page.
QWidget* showSnackBar(QWidget* page, const QString& text, const QString& actionLabel, std::function<void()> onAction);

// The same with an action that goes by itself after `duration` unless acted
// on or dismissed first; the bar, for a caller that must take it away early
// (its owner's user signed out). Null without a page.
QWidget* showTimedSnackBar(QWidget* page, const QString& text, const QString& actionLabel, std::function<void()> onAction,
                           std::chrono::milliseconds duration);

// The same message with the kit's close icon (view key "snack-bar-close",
// named "Close") and, when `actionLabel` is not empty, its action; it goes
// by itself after `duration` unless closed or acted on first. The bar, null
// without a page.
QWidget* showClosableSnackBar(QWidget* page, const QString& text, std::chrono::milliseconds duration,
                              const QString& actionLabel = {}, std::function<void()> onAction = {});

// A failure's message: the same bar on the error colour, for eight seconds.
void showErrorSnackBar(QWidget* page, const QString& text);
// The same, shown for `duration`.
void showErrorSnackBar(QWidget* page, const QString& text, std::chrono::milliseconds duration);
// A message that calls for care (an outcome left partly undone): the same bar
// on the warning colour, for four seconds.
void showWarningSnackBar(QWidget* page, const QString& text);

// Takes the message shown in `page`'s window away. A bar of its own that
// stands where the messages stand (the shell's mode cue) carries the property
// "qorSnackBar" set to true: it goes like a message, when the next one shows.
void hideSnackBar(QWidget* page);

}  // namespace qor
