// desktop_dbus_client: another program calling the desktop program's
// automation interface on the session bus. It waits for the service, runs a
// script whose model reads and writes the caller's arrays through pointer
// numbers, and prints each call's status (and the values array after
// RunScript), one call per line, for dbus_test.sh to check.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

#include "pointer_script.h"

namespace {

QDBusVariant wrap(const QVariant& v) { return QDBusVariant(v); }

// An array with its lower bound: the structure (i lower, a values).
template <typename T>
QDBusVariant bounded(int lower, const QList<T>& values) {
  QDBusArgument arg;
  arg.beginStructure();
  arg << lower << values;
  arg.endStructure();
  return QDBusVariant(QVariant::fromValue(arg));
}

void print_script(const char* what, const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ReplyMessage) {
    std::printf("%s error %s\n", what, qPrintable(reply.errorMessage()));
    return;
  }
  std::printf("%s %d", what, reply.arguments().value(0).toInt());
  const QVariant values = reply.arguments().value(1);
  QList<double> list;
  if (values.userType() == qMetaTypeId<QDBusArgument>()) values.value<QDBusArgument>() >> list;
  else list = values.value<QList<double>>();
  for (double v : list) std::printf(" %g", v);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::printf("no session bus\n");
    return 1;
  }
  const QString service = QStringLiteral("com.pelka.Tarvo64_15");
  QElapsedTimer waited;
  waited.start();
  while (!bus.interface()->isServiceRegistered(service).value()) {
    if (waited.elapsed() > 60000) {
      std::printf("no service\n");
      return 1;
    }
    QThread::msleep(100);
  }
  QDBusInterface doc(service, QStringLiteral("/Document"), QStringLiteral("com.pelka.Tarvo.Document"), bus);
  doc.setTimeout(120000);
  const QList<double> values = {1, 2, 3, 0, 0, 0};
  // Pointer 1 is the first offset (lower bound 1): C from values 0..2,
  // X into values 3..5.
  print_script("script", doc.call(QStringLiteral("RunScript"),
                                  QVariant::fromValue(wrap(QString::fromLatin1(desktest::kPointerScript))),
                                  QVariant::fromValue(wrap(QString())), QVariant::fromValue(wrap(2)),
                                  QVariant::fromValue(wrap(QVariant::fromValue(values))),
                                  QVariant::fromValue(bounded(1, QList<int>{0, 3}))));
  print_script("empty", doc.call(QStringLiteral("RunScript"), QVariant::fromValue(wrap(QString())),
                                 QVariant::fromValue(wrap(QString())), QVariant::fromValue(wrap(0)),
                                 QVariant::fromValue(wrap(0)), QVariant::fromValue(wrap(0))));
  print_script("negative", doc.call(QStringLiteral("RunScript"), QVariant::fromValue(wrap(QStringLiteral("GO"))),
                                    QVariant::fromValue(wrap(QString())), QVariant::fromValue(wrap(-1)),
                                    QVariant::fromValue(wrap(0)), QVariant::fromValue(wrap(0))));
  print_script("novalues", doc.call(QStringLiteral("RunScript"), QVariant::fromValue(wrap(QStringLiteral("GO"))),
                                    QVariant::fromValue(wrap(QString())), QVariant::fromValue(wrap(1)),
                                    QVariant::fromValue(wrap(QStringLiteral("x"))),
                                    QVariant::fromValue(bounded(0, QList<int>{0}))));
  const QDBusMessage number = doc.call(QStringLiteral("RunScriptRange"), QVariant::fromValue(wrap(7)));
  std::printf("range-number %d\n", number.arguments().value(0).toInt());
  const QDBusMessage named = doc.call(QStringLiteral("RunScriptRange"),
                                      QVariant::fromValue(wrap(QStringLiteral("SCRIPT"))));
  std::printf("range-name %d\n", named.arguments().value(0).toInt());
  return 0;
}
