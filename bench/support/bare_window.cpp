// The yardstick of the whole-process start-up benchmark (tools/bench-startup):
// a bare Qt Widgets window, built with the project's flags, that quits once
// its first frame has been drawn (with --stay it stays, for the idle memory).
// It does what every Qt app must do before a first frame and nothing else.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Quits after the first paint of the window, as the app does with
// QOR_QUIT_AFTER_FIRST_FRAME=1.
class FirstFrameQuit : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !quitting_) {
      quitting_ = true;
      QMetaObject::invokeMethod(
          qApp, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool quitting_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const bool stay = argc > 1 && QByteArrayView(argv[1]) == "--stay";
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Qorvane Dizuro"));
  auto* layout = new QVBoxLayout(&window);
  auto* label = new QLabel(QStringLiteral("Sign in"), &window);
  label->setTextFormat(Qt::PlainText);
  layout->addWidget(label);
  window.resize(1280, 800);
  FirstFrameQuit quit(&window);
  if (!stay) window.installEventFilter(&quit);
  window.show();
  return app.exec();
}
