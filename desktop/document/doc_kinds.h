// Document kinds: what a window holds, with the type names, file filters and
// kind groups shared by every window.
#pragma once

#include <QString>

#include <array>

namespace desk {

enum DocKind : int {
  Untyped = 0, TarvoModel = 1, TarvoReport = 2, CommandWindow = 3, SolutionReport = 4, GeneratedModelReport = 5,
  RangeReport = 6, ExportSummaryReport = 7, FormulationReport = 8, TarvoData = 9, CommandScript = 10,
  TextModel = 11, TarvoGraph = 12, MatrixPicture = 13, ModelStats = 14, DebugReport = 15, PelkaModel = 16,
  GridReport = 17, DualModelReport = 18, DeteqModelReport = 19, ScenarioModelReport = 20, NonlinearRowReport = 21,
  TarvoChart = 22,
};
inline constexpr int kDocKindCount = 23;

extern const std::array<const char*, kDocKindCount> g_DocTypeNames;
extern const std::array<const char*, 10> g_FileFilters;
extern const std::array<int, 22> g_DocKindFilterIndex;

inline bool IsModelKind(int k) { return k == TarvoModel || k == TextModel || k == PelkaModel; }
inline bool IsEditableSourceKind(int k) {
  return k == Untyped || k == TarvoModel || k == TarvoData || k == CommandScript || k == TextModel || k == PelkaModel;
}
inline bool IsColoredKind(int k) {
  return k == TarvoModel || k == GeneratedModelReport || k == TextModel || k == NonlinearRowReport;
}
inline bool HasBrowserPane(int k) { return k == TarvoModel || k == TextModel; }

// The kind a file name gives by its extension (case-insensitive): tv4 1,
// tvk 11, trp 2, tvd 9, tvf 10, qtx 16, anything else 0.
int GetDocKindFromPath(const QString& path);
QString GetFileBaseName(const QString& path);
QString GetExtension(const QString& path);  // lower case, without the dot
QString ReplaceExtension(const QString& path, const QString& ext = QStringLiteral(".tvk"));
// The filters of Save As and of Open for a kind, in the bar form.
QString BuildSaveFilter(int kind);
QString BuildOpenFilter(int kind, int excluded = -1);
// The default extension of a kind's filter entry ("tv4", "tvk", ...).
QString DefaultExtension(int kind);

}  // namespace desk
