#include "automation_dbus.h"

#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QMetaType>

#include <vector>

#include "app.h"
#include "document/text_doc.h"

namespace desk {
namespace {

// A caller's argument as the script runner takes it; arrays are copied into
// the storage given, which the runner then reads and writes in place.
ScriptArg to_script_arg(const QDBusVariant& v, std::vector<double>& reals, std::vector<std::int32_t>& ints) {
  const QVariant q = v.variant();
  ScriptArg a;
  if (q.userType() == qMetaTypeId<QDBusArgument>()) {
    const QDBusArgument arg = q.value<QDBusArgument>();
    const QString signature = arg.currentSignature();
    long lower = 0;
    if (signature == QStringLiteral("(iad)") || signature == QStringLiteral("(iai)")) {
      arg.beginStructure();
      int low = 0;
      arg >> low;
      lower = low;
    }
    if (signature == QStringLiteral("ad") || signature == QStringLiteral("(iad)")) {
      QList<double> list;
      arg >> list;
      reals.assign(list.begin(), list.end());
      a = ScriptArg::Reals(reals.data(), static_cast<long>(reals.size()), lower);
    } else if (signature == QStringLiteral("ai") || signature == QStringLiteral("(iai)")) {
      QList<int> list;
      arg >> list;
      ints.assign(list.begin(), list.end());
      a = ScriptArg::Ints(ints.data(), static_cast<long>(ints.size()), lower);
    } else {
      // Any other array or structure is of no type the runner takes.
      a.kind = ScriptArg::Kind::Other;
      return a;
    }
    if (signature.startsWith(QLatin1Char('('))) arg.endStructure();
    return a;
  }
  switch (q.typeId()) {
    case QMetaType::QString: return ScriptArg::Text(q.toString().toLatin1().toStdString());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar: return ScriptArg::Integer(q.toLongLong());
    case QMetaType::Double:
      a.kind = ScriptArg::Kind::Real;
      a.real = q.toDouble();
      return a;
    default: break;
  }
  if (q.userType() == qMetaTypeId<QList<double>>()) {
    const QList<double> list = q.value<QList<double>>();
    reals.assign(list.begin(), list.end());
    return ScriptArg::Reals(reals.data(), static_cast<long>(reals.size()));
  }
  if (q.userType() == qMetaTypeId<QList<int>>()) {
    const QList<int> list = q.value<QList<int>>();
    ints.assign(list.begin(), list.end());
    return ScriptArg::Ints(ints.data(), static_cast<long>(ints.size()));
  }
  a.kind = q.isValid() ? ScriptArg::Kind::Other : ScriptArg::Kind::Empty;
  return a;
}

}  // namespace

CAutomationObject::CAutomationObject(CTARVOApp* app) : QObject(app), m_app(app) {}

bool CAutomationObject::Register() {
  qRegisterMetaType<QDBusVariant>();
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  if (!bus.registerService(QString::fromLatin1(kAutomationService))) return false;
  if (!bus.registerObject(QString::fromLatin1(kAutomationPath), this, QDBusConnection::ExportAllSlots)) return false;
  m_callers = new QDBusServiceWatcher(this);
  m_callers->setConnection(bus);
  m_callers->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
  connect(m_callers, &QDBusServiceWatcher::serviceUnregistered, this, &CAutomationObject::CallerLeft);
  return true;
}

// A caller of another user is refused; every caller served is remembered
// until it leaves the bus.
bool CAutomationObject::Admit() {
  if (!calledFromDBus()) return true;
  const QString caller = message().service();
  QDBusConnectionInterface* bus = connection().interface();
  const QDBusReply<uint> uid = bus != nullptr ? bus->serviceUid(caller) : QDBusReply<uint>();
  if (!uid.isValid() || uid.value() != static_cast<uint>(::getuid())) {
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only the program's own user may run scripts."));
    return false;
  }
  if (m_callers != nullptr && !m_callers->watchedServices().contains(caller)) m_callers->addWatchedService(caller);
  ++m_calls;
  return true;
}

void CAutomationObject::CallEnded() {
  --m_calls;
  if (m_calls == 0 && m_callers != nullptr && m_callers->watchedServices().isEmpty()) m_app->EndAutomation();
}

void CAutomationObject::CallerLeft(const QString& name) {
  m_callers->removeWatchedService(name);
  if (m_calls == 0 && m_callers->watchedServices().isEmpty()) m_app->EndAutomation();
}

int CAutomationObject::RunScript(const QDBusVariant& script, const QDBusVariant& log_file, const QDBusVariant& count,
                                 const QDBusVariant& values, const QDBusVariant& offsets, QList<double>& values_out) {
  if (!Admit()) return 0;
  std::vector<double> reals, unused_reals;
  std::vector<std::int32_t> ints, unused_ints;
  const ScriptArg value_arg = to_script_arg(values, reals, unused_ints);
  const ScriptArg offset_arg = to_script_arg(offsets, unused_reals, ints);
  std::vector<double> r1, r2, r3;
  std::vector<std::int32_t> i1, i2, i3;
  const int status = CTextDoc::RunScript(to_script_arg(script, r1, i1), to_script_arg(log_file, r2, i2),
                                         to_script_arg(count, r3, i3), value_arg, offset_arg);
  values_out = QList<double>(reals.begin(), reals.end());
  CallEnded();
  return status;
}

int CAutomationObject::RunScriptRange(const QDBusVariant& range) {
  if (!Admit()) return 0;
  std::vector<double> reals;
  std::vector<std::int32_t> ints;
  const int status = CTextDoc::RunScriptRange(to_script_arg(range, reals, ints));
  CallEnded();
  return status;
}

}  // namespace desk
