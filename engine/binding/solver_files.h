// The solver library's log file and the solver parameter file: the file
// into which the library writes its log, and the file into which the
// solver parameters are written at each solve.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// Results of SOLVERLOG_FILE and SET_SOLVER_LOG.
enum SolverLogStatus : int { LOG_OK = 0, LOG_NO_FILE = 1, LOG_LIBRARY_ERROR = 2 };

// The SOLVERLOG and SOLVERPAR commands: the rest of the line names the file;
// no name switches the feature off.
void SOLVERLOG_CMD(std::int32_t* ws, TVKTYPE& env);
void SOLVERPAR_CMD(std::int32_t* ws, TVKTYPE& env);
// Sets (a name) or clears (an empty name) the solver log and attaches it to
// the current solver model.
int SOLVERLOG_FILE(TVKTYPE& env, std::string_view name);
// Sets or clears the solver parameter file; false (the setting kept, the
// name in MSG_TEXT1) when the file cannot be created.
bool SOLVERPAR_FILE(TVKTYPE& env, std::string_view name);
// Attaches the log to the current solver model, when there is one.
int SET_SOLVER_LOG(TVKTYPE& env);
// The solver library's log callback: appends its text to the log file.
int SOLVER_LOG_CB(void* model, const char* text, void* env);

}  // namespace tv
