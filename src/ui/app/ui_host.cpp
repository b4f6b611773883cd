/*
 * Turns core reports into a Qt signal: a report raised on this object's own thread is emitted at
 * once, one from another thread is queued.
 */
#include "ui/app/ui_host.h"

#include <QMetaObject>
#include <QThread>

#include "ui/support/qt_text.h"

namespace trelvan::ui {

TUiHost::TUiHost(QObject* parent) : QObject(parent) {
  previousReport_ = SetReportMessage([this](int32_t kind, const std::u16string& source,
                                            int32_t line, bool toList, const std::u16string& text) {
    // Converted before the thread check, so the queued call carries its own strings, not
    // references that may be gone when it runs.
    const QString qSource = ToQString(source);
    const QString qText = ToQString(text);
    if (QThread::currentThread() == thread()) {
      emit messageReported(kind, qSource, line, toList, qText);
      return;
    }
    // Reports from a worker wait for the window's thread.
    QMetaObject::invokeMethod(
        this, [=, this] { emit messageReported(kind, qSource, line, toList, qText); },
        Qt::QueuedConnection);
  });
}

TUiHost::~TUiHost() {
  SetReportMessage(std::move(previousReport_));
}

}  // namespace trelvan::ui
