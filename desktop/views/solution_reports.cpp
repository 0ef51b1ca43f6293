// The reports of stored solutions that the K-best dialog's View asks for.
#include "document/doc_kinds.h"
#include "document/text_doc.h"
#include "shell/app.h"
#include "shell/engine_calls.h"
#include "views.h"

namespace desk::views {

void ReportStoredSolutions(CTextDoc& doc, const std::vector<int>& solutions) {
  CTARVOApp* app = g_pApp;
  const CTARVOTolerances saved;  // the engine's parameters as they were, put back at the end
  for (int index : solutions) {
    const std::int32_t k = index + 1;
    std::int32_t err = 0;
    engine().RESTOREMULTISOL(app->heap(), app->env(), &k, &err);
    if (err != 0) continue;
    app->SetEngineStable(false);
    app->BeginRecording();
    engine().RESULTSUMMARY(app->heap(), app->env());
    app->ValueList().Clear();
    const std::int32_t all = 1, none = 0, warnings = -1, zero = 0;
    engine().OUTSOL(app->heap(), app->env(), &all, "", 1, &none, "", 1, &none, &warnings, &zero);
    app->FlushOutput();
    const std::size_t before = app->documents().size();
    doc.ShowRecordedReport(DocKind::SolutionReport, true);
    app->SetEngineStable(true);
    if (app->documents().size() == before) continue;
    CTextDoc* report = app->documents().back();
    report->SetBaseTitle(QStringLiteral("%1 - Solution %2").arg(report->BaseTitle()).arg(k));
    report->UpdateTitle();
  }
  app->ValueList().Clear();
  saved.Store();
}

}  // namespace desk::views
