/*
 * Maps document kinds to type names and file filters, and file names to kinds. The tables are
 * joined by position: a kind picks a slot in g_DocKindFilterIndex, and the number there picks the
 * entry of g_FileFilters from which the save filter, the open filter and the default extension are
 * built. Reordering the filters therefore means renumbering the index table as well.
 */
#include "doc_kinds.h"

#include <QFileInfo>

namespace desk {

// Indexed by DocKind, so the order must follow the enum.
const std::array<const char*, kDocKindCount> g_DocTypeNames = {
    "", "Tarvo Model", "Tarvo Report", "Command Window", "Solution Report", "Generated Model Report",
    "Range Report", "Export Summary Report", "Model Formulation Report", "Tarvo Data", "Tarvo Command Script",
    "Tarvo Model (Text Only)", "Tarvo Graph", "Tarvo Matrix Picture", "Tarvo Model Stats", "Tarvo Debug Report",
    "Pelka Model", "Grid Report", "Generated Dual Model Report", "Generated Deteq Model Report",
    "Generated Scenario Model Report", "Nonlinear Row Report", "Tarvo Chart"};

// Each entry ends with a bar, so entries can be joined by plain appending. All Files must stay at
// index 9, which the functions below use as a literal.
const std::array<const char*, 10> g_FileFilters = {
    "Tarvo Models (*.tv4)|*.tv4|",      "Tarvo Text Models (*.tvk)|*.tvk|", "Tarvo Data (*.tvd)|*.tvd|",
    "Tarvo Script (*.tvf)|*.tvf|",      "Tarvo Report (*.tvr)|*.tvr|",      "MPS Models (*.mps)|*.mps|",
    "Pelka Models (*.qtx)|*.qtx|",      "MPI Models (*.mpi)|*.mpi|",        "LP Format Models (*.lp)|*.lp|",
    "All Files (*.*)|*.*|"};

const std::array<int, 22> g_DocKindFilterIndex = {6, 0, 4, 4, 4, 4, 4, 4, 4, 2, 3, 1, 4, 4, 0, 4, 6, 4, 4, 4, 4, 4};

QString GetExtension(const QString& path) { return QFileInfo(path).suffix().toLower(); }

QString GetFileBaseName(const QString& path) { return QFileInfo(path).completeBaseName(); }

QString ReplaceExtension(const QString& path, const QString& ext) {
  const QFileInfo info(path);
  // QFileInfo gives "." as the path of a bare name; the test keeps "a.tv4" from turning into
  // "./a.tvk", while a "./" already in the path stays.
  const QString dir = info.path() == QStringLiteral(".") && !path.startsWith(QStringLiteral("./")) ? QString() : info.path() + QLatin1Char('/');
  // Only the last suffix is replaced: a.b.tv4 with .tvk gives a.b.tvk.
  return dir + info.completeBaseName() + ext;
}

int GetDocKindFromPath(const QString& path) {
  const QString e = GetExtension(path);
  if (e == QStringLiteral("tv4")) return TarvoModel;
  if (e == QStringLiteral("tvk")) return TextModel;
  if (e == QStringLiteral("trp")) return TarvoReport;
  if (e == QStringLiteral("tvd")) return TarvoData;
  if (e == QStringLiteral("tvf")) return CommandScript;
  if (e == QStringLiteral("qtx")) return PelkaModel;
  return Untyped;
}

namespace {
int filter_index(int kind) { return kind >= 0 && kind < 22 ? g_DocKindFilterIndex[static_cast<std::size_t>(kind)] : 9; }
}  // namespace

QString BuildSaveFilter(int kind) {
  QString f = QString::fromLatin1(g_FileFilters[static_cast<std::size_t>(filter_index(kind))]);
  if (kind == TarvoModel) f += QString::fromLatin1(g_FileFilters[static_cast<std::size_t>(filter_index(TextModel))]);
  if (kind == TextModel) f += QString::fromLatin1(g_FileFilters[static_cast<std::size_t>(filter_index(TarvoModel))]);
  f += QString::fromLatin1(g_FileFilters[9]);
  f += QLatin1Char('|');
  return f;
}

// The kind's own entry comes first and the others follow in table order. excluded is an index into
// g_FileFilters, not a kind, and does not remove the first entry.
QString BuildOpenFilter(int kind, int excluded) {
  const int first = filter_index(kind);
  QString f = QString::fromLatin1(g_FileFilters[static_cast<std::size_t>(first)]);
  for (int i = 0; i < 10; ++i)
    if (i != first && i != excluded) f += QString::fromLatin1(g_FileFilters[static_cast<std::size_t>(i)]);
  f += QLatin1Char('|');
  return f;
}

QString DefaultExtension(int kind) {
  const QString entry = QString::fromLatin1(g_FileFilters[static_cast<std::size_t>(filter_index(kind))]);
  const qsizetype dot = entry.lastIndexOf(QStringLiteral("*."));
  // The last "*." lies in the pattern half of the entry: from "(*.tv4)|*.tv4|" this takes "tv4|",
  // and chopping the bar leaves "tv4".
  return dot < 0 ? QString() : entry.mid(dot + 2).chopped(1);
}

}  // namespace desk
