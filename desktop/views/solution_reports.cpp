// The reports of stored solutions that the K-best dialog's View asks for.
#include "document/solution_dialog.h"
#include "document/solution_report.h"
#include "document/text_doc.h"
#include "views.h"

namespace desk::views {

void ReportStoredSolutions(CTextDoc& doc, const std::vector<int>& solutions) {
  if (solutions.empty() || !AskSolutionRequest(doc)) return;
  BuildSolutionReport(&doc, doc.SolutionRequestRecord(), static_cast<int>(solutions.size()), solutions.data());
}

}  // namespace desk::views
