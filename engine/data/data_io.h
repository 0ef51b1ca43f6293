// The data-interface statements of calculation and data sections: one
// entry (the upward service `data_io`) that runs each statement by its
// function and direction and turns its handler's status into the run-time
// status whose message tells the failure.
#pragma once

#include <cstdint>

#include "kernel/data_io_call.h"
#include "state/tvktype.h"

namespace tv {

// run_code 0, or the run-time status of the failure (its inserts are in the
// environment record's message cells).
void RUN_DATA_IO(std::int32_t* ws, TVKTYPE& env, const DataIoRequest& request, std::int32_t& run_code);

// The handlers of the linked functions (@OLE, @ODBC) plug in here: each
// link fills its entry of the table when it is built. An entry still empty
// stops the statement with "NOT BUILT YET".
using LinkHandler = std::int32_t (*)(std::int32_t* ws, TVKTYPE& env, const DataIoRequest& request);
struct LinkStatementHandlers {
  LinkHandler spreadsheet;  // @OLE: returns the run-time status
  LinkHandler database;     // @ODBC: returns the run-time status
};
LinkStatementHandlers& link_statement_handlers();

}  // namespace tv
