// The solution report and chart builder: one request becomes a text
// solution report window, or one chart window for each solution asked for.
#pragma once

#include <string>
#include <vector>

namespace desk {

class CTextDoc;
struct SolutionRequest;

// count solutions of the 0-based list (0: the current solution, list not
// read). doc gives the charts' names and the reports' titles (null: none).
void BuildSolutionReport(CTextDoc* doc, SolutionRequest& request, int count, const int* list);

// The names text of a request made ready: "*" for nothing, no blanks inside
// parentheses, single blanks, no blank series. series_text is the result
// (series parted by ":"), names the single names in order.
void NormaliseNames(std::string& text, std::vector<std::string>& names, int& series);

}  // namespace desk
