// desktop_bench --console TARVO --model MODEL.tvk [--runs R] [--lines L]:
// the desktop program against the console in one run, started as a user
// starts it (run it under xvfb-run, in a folder whose TARVO.CNF gives the
// workspace; bench/desktop_bench.sh does both).
//
// Solve: the model solved through a model window (Solve: the hand-over,
// compile, generation, solve and the report window with the whole solution
// report) and through a command file taken in the command window (the output
// goes through the command window with its trimming), each against the
// console taking the same file, its own start-up taken off; a console run
// comes before each desktop run. Medians of R runs; prints the wall and
// processor seconds and the ratios desktop/console.
//
// Typing: a model of L lines (and one of 100 lines, the peer) opened in a
// model window: reading the file into the editor (for scale: it grows with
// the text); the first colouring pass after opening; the jump to the end
// at once, the lines shown there coloured on demand; keystrokes in the
// middle of the screen, each followed by its colouring pass and the
// parenthesis pair; the jump to the end once the background pass is done.
// Prints the times of both models and the ratios.
// --parts window,take,typing picks the measures (all by default).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <sys/resource.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop_timing.h"
#include "document/doc_kinds.h"
#include "document/text_doc.h"
#include "shell/app.h"
#include "shell/child_frames.h"
#include "shell/main_frame.h"
#include "shell/splash.h"
#include "shell/text_view.h"

using namespace desk;

namespace {

struct Options {
  QString console, model;
  int runs = 3;
  int lines = 10000;
  QStringList parts = {QStringLiteral("window"), QStringLiteral("take"), QStringLiteral("typing")};
};

using deskbench::median;
using deskbench::seconds;

// Wall seconds of the console taking a command file, its output to a file.
// Wall and processor seconds of a piece of work: for the console, of its
// process; for the desktop, of this one.
struct Took {
  double wall = 0, cpu = 0;
};

double cpu_of(int who) {
  rusage u{};
  getrusage(who, &u);
  auto secs = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) * 1e-6; };
  return secs(u.ru_utime) + secs(u.ru_stime);
}

// The console taking a command file, its output to a file.
Took console_run(const Options& o, const QString& file) {
  QProcess p;
  p.setStandardOutputFile(QStringLiteral("console.out"));
  const double cpu = cpu_of(RUSAGE_CHILDREN);
  QElapsedTimer t;
  t.start();
  p.start(o.console, {file});
  p.waitForFinished(-1);
  return {seconds(t), cpu_of(RUSAGE_CHILDREN) - cpu};
}

// The console's run of the model and GO, its start-up (QUIT alone) taken off.
Took console_solve(const Options& o, Took& startup) {
  startup = console_run(o, QStringLiteral("quit.tvf"));
  const Took run = console_run(o, QStringLiteral("solve.tvf"));
  return {run.wall - startup.wall, run.cpu - startup.cpu};
}

void write_file(const QString& path, const QByteArray& text) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(text);
}

QByteArray read_file(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

struct SolveTimes {
  std::vector<Took> console, startup, window, take;
};

void write_inputs(const Options& o) {
  const QByteArray model = read_file(o.model);
  write_file(QStringLiteral("solve.tvf"), model + "\nGO\nQUIT\n");
  write_file(QStringLiteral("take.tvf"), model + "\nGO\n");
  write_file(QStringLiteral("quit.tvf"), "QUIT\n");
}

// The console's run before each of the desktop's, so that both meet the
// same load of the machine.
void bench_console(const Options& o, SolveTimes& times) {
  Took startup;
  times.console.push_back(console_solve(o, startup));
  times.startup.push_back(startup);
}

// Solve in the model window, the text handed over and compiled afresh each time.
void bench_window(CTARVOApp& app, const Options& o, SolveTimes& times) {
  CTextDoc* doc = app.OpenDocumentFile(o.model);
  if (doc == nullptr) return;
  for (int r = 0; r < o.runs; ++r) {
    bench_console(o, times);
    app.MainFrame()->MdiArea()->setActiveSubWindow(doc->Frame());
    CTextDoc::MarkAllChanged();
    const double cpu = cpu_of(RUSAGE_SELF);
    QElapsedTimer t;
    t.start();
    doc->RunCommand(0);
    times.window.push_back({seconds(t), cpu_of(RUSAGE_SELF) - cpu});
    if (CTextDoc* report = app.MainFrame()->FindActiveChildDocument();
        report != nullptr && report->Kind() == DocKind::SolutionReport && report->Frame() != nullptr) {
      report->Frame()->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  doc->GetEditView()->SetModified(false);
  doc->Frame()->close();
}

double median_of(const std::vector<Took>& v, double Took::*field) {
  std::vector<double> x;
  for (const Took& t : v) x.push_back(t.*field);
  return median(x);
}

void print_solve(const Options& o, const SolveTimes& times) {
  const QString name = o.model.section(QLatin1Char('/'), -1);
  const double wall = median_of(times.console, &Took::wall), cpu = median_of(times.console, &Took::cpu);
  std::printf("solve  %s: console %.2f s, %.2f s of processor time (its start-up of %.2f s aside)\n", qPrintable(name),
              wall, cpu, median_of(times.startup, &Took::wall));
  const struct {
    const char* what;
    const std::vector<Took>* took;
  } rows[] = {{"model window", &times.window}, {"command file", &times.take}};
  auto each = [](const std::vector<Took>& v) {
    std::string out;
    for (const Took& t : v) out += " " + QString::number(t.wall, 'f', 2).toStdString();
    return out;
  };
  std::printf("solve  runs: console%s\n", each(times.console).c_str());
  for (const auto& row : rows) {
    if (row.took->empty()) continue;
    std::printf("solve  runs: %s%s\n", row.what, each(*row.took).c_str());
    const double w = median_of(*row.took, &Took::wall), c = median_of(*row.took, &Took::cpu);
    std::printf("solve  %s: %s %.2f s, ratio to the console %.3f; %.2f s of processor time, ratio %.3f\n",
                qPrintable(name), row.what, w, w / wall, c, c / cpu);
  }
  std::fflush(stdout);
}

// A model of about n lines: a set section, then n rows over its attributes
// with a comment every tenth line.
QByteArray long_model(int n) {
  QByteArray m = "MODEL:\nSETS:\n S /1..100/: A, B, X;\nENDSETS\n";
  for (int i = 0; i < n - 6; ++i) {
    if (i % 10 == 0) m += "! The rows of block " + QByteArray::number(i / 10) + ";\n";
    else
      m += "[R" + QByteArray::number(i) + "] @SUM(S(J): A(J) * X(J)) + (B(" + QByteArray::number(i % 100 + 1) +
           ") - 2) <= " + QByteArray::number(i) + ";\n";
  }
  m += "MAX = @SUM(S(J): X(J));\nEND\n";
  return m;
}

struct TypingTimes {
  double load = 0, open = 0, jump = 0, key = 0, end = 0;
};

double jump_to_end(CTextView* v) {
  QElapsedTimer t;
  t.start();
  v->verticalScrollBar()->setValue(v->verticalScrollBar()->maximum());
  v->viewport()->repaint();
  const double s = seconds(t);
  v->verticalScrollBar()->setValue(0);
  v->viewport()->repaint();
  return s;
}

TypingTimes bench_typing(CTARVOApp& app, int lines, int keys) {
  TypingTimes times;
  const QString path = QStringLiteral("lines%1.tvk").arg(lines);
  write_file(path, long_model(lines));
  // Reading the file into the editor (its length's work, not colouring).
  QElapsedTimer t;
  t.start();
  CTextDoc* doc = app.OpenDocumentFile(path);
  if (doc == nullptr) return times;
  CTextView* v = doc->GetEditView();
  v->CompleteFill();
  times.load = seconds(t);
  doc->Frame()->showMaximized();
  QApplication::processEvents();
  t.start();
  v->ColorPendingRange();
  v->viewport()->repaint();
  times.open = seconds(t);
  // At once to the end: the lines shown there are coloured on demand.
  times.jump = jump_to_end(v);
  // Keystrokes in the middle of the screen, each coloured at once.
  QTextCursor c(v->document()->findBlockByNumber(std::min(20, v->LineCount() - 1)));
  c.movePosition(QTextCursor::EndOfBlock);
  v->setTextCursor(c);
  v->setFocus();
  QApplication::processEvents();
  t.start();
  for (int k = 0; k < keys; ++k) {
    QTest::keyClick(v, k % 2 == 0 ? Qt::Key_ParenLeft : Qt::Key_ParenRight,
                    k % 2 == 0 ? Qt::ShiftModifier : Qt::NoModifier);
    v->ColorPendingRange();
    v->viewport()->repaint();
  }
  times.key = seconds(t) / keys;
  // To the end once the background pass has coloured the rest.
  while (v->BackgroundLines() > 0) QApplication::processEvents();
  times.end = jump_to_end(v);
  v->SetModified(false);
  doc->Frame()->close();
  return times;
}

void bench_typing(CTARVOApp& app, const Options& o) {
  const int keys = 200;
  std::vector<TypingTimes> big, small;
  for (int r = 0; r < o.runs; ++r) {
    big.push_back(bench_typing(app, o.lines, keys));
    small.push_back(bench_typing(app, 100, keys));
  }
  auto med = [](const std::vector<TypingTimes>& v, double TypingTimes::*f) {
    std::vector<double> x;
    for (const TypingTimes& t : v) x.push_back(t.*f);
    return median(x);
  };
  const struct {
    const char* what;
    double TypingTimes::*field;
  } rows[] = {{"reading the file", &TypingTimes::load},
              {"first colouring", &TypingTimes::open},
              {"to the end at once", &TypingTimes::jump},
              {"keystroke", &TypingTimes::key},
              {"to the end later", &TypingTimes::end}};
  for (const auto& row : rows) {
    const double b = med(big, row.field), s = med(small, row.field);
    std::printf("typing %-18s %6d lines %8.3f ms   100 lines %8.3f ms   ratio %.2f\n", row.what, o.lines, b * 1e3,
                s * 1e3, b / s);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  Options o;
  const QStringList args = QCoreApplication::arguments();
  for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QStringLiteral("--console")) o.console = args[i + 1];
    else if (args[i] == QStringLiteral("--model")) o.model = args[i + 1];
    else if (args[i] == QStringLiteral("--runs")) o.runs = std::max(args[i + 1].toInt(), 1);
    else if (args[i] == QStringLiteral("--lines")) o.lines = std::max(args[i + 1].toInt(), 100);
    else if (args[i] == QStringLiteral("--parts")) o.parts = args[i + 1].split(QLatin1Char(','));
  }
  if (o.console.isEmpty() || o.model.isEmpty()) {
    std::fprintf(stderr, "usage: desktop_bench --console TARVO --model MODEL.tvk [--runs R] [--lines L]\n");
    return 2;
  }
  CTARVOApp app;
  if (!app.InitInstance({QStringLiteral("TARVO64_15")})) return 1;
  // The command-file runs go through the engine's own wait: each starts
  // from one wait and ends at the next.
  SolveTimes times;
  int takes = 0;
  QElapsedTimer clock;
  double cpu = 0;
  app.waitHook = [&] {
    if (takes == 0) {
      CSplashWnd::HideSplashScreen();
      write_inputs(o);
      if (o.parts.contains(QStringLiteral("window"))) bench_window(app, o, times);
      app.OpenCommandWindow(true);
    } else {
      times.take.push_back({seconds(clock), cpu_of(RUSAGE_SELF) - cpu});
    }
    if (takes < o.runs && o.parts.contains(QStringLiteral("take"))) {
      ++takes;
      if (!o.parts.contains(QStringLiteral("window"))) bench_console(o, times);
      cpu = cpu_of(RUSAGE_SELF);
      clock.start();
      app.TakeFile("take.tvf");
      return;
    }
    app.waitHook = nullptr;
    if (!times.console.empty()) print_solve(o, times);
    if (o.parts.contains(QStringLiteral("typing"))) bench_typing(app, o);
    app.MainFrame()->CloseAllForShutdown();
    app.OnAppExit();
  };
  QApplication::exec();
  app.Shutdown();
  return 0;
}
