// The model document's automation interface for other programs, on the
// session bus: the service com.pelka.Tarvo64_15 serves the object /Document
// with the interface com.pelka.Tarvo.Document and its two methods, which run
// through the in-process script runner:
//
//   RunScript(v script, v logFile, v count, v values, v offsets) -> (i status, ad values)
//   RunScriptRange(v range) -> (i status)
//
// Each argument is a variant as the in-process call takes it: a string, a
// number, or an array ("ad" values, "ai" offsets, lower bound 0; or the
// structures "(iad)" and "(iai)" that give the lower bound first). The
// second result of RunScript is the values array as the script left it.
// Only callers of the program's own user are served. A program started for
// automation ends once the last of its callers has left the bus.
#pragma once

#include <QDBusContext>
#include <QDBusVariant>
#include <QList>
#include <QObject>

class QDBusServiceWatcher;

namespace desk {

class CTARVOApp;

inline constexpr const char* kAutomationService = "com.pelka.Tarvo64_15";
inline constexpr const char* kAutomationPath = "/Document";
inline constexpr const char* kAutomationInterface = "com.pelka.Tarvo.Document";

class CAutomationObject : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "com.pelka.Tarvo.Document")

 public:
  explicit CAutomationObject(CTARVOApp* app);
  // Registers the service and the object; false when there is no session
  // bus or another program holds the name (the program runs on without).
  bool Register();

 public slots:
  int RunScript(const QDBusVariant& script, const QDBusVariant& log_file, const QDBusVariant& count,
                const QDBusVariant& values, const QDBusVariant& offsets, QList<double>& values_out);
  int RunScriptRange(const QDBusVariant& range);

 private:
  bool Admit();
  void CallEnded();
  void CallerLeft(const QString& name);

  CTARVOApp* m_app;
  QDBusServiceWatcher* m_callers = nullptr;
  int m_calls = 0;
};

}  // namespace desk
