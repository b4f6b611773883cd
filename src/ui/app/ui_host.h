#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

#include "support/sinks.h"

namespace trelvan::ui {

/// Owns the core's program-wide slots while the window runs: installs the message sink at
/// construction, puts back what it replaced at destruction, and re-emits every report as a
/// signal on the window's thread.
class TUiHost final : public QObject {
  Q_OBJECT

 public:
  explicit TUiHost(QObject* parent = nullptr);
  ~TUiHost() override;

 signals:
  void messageReported(int kind, const QString& source, int line, bool toList, const QString& text);

 private:
  TReportMessageProc previousReport_;
};

}  // namespace trelvan::ui
