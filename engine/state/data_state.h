// The data interfaces' region of the environment record.
#pragma once

#include <cstdint>

#include "state/fixed_text.h"

namespace tv {

inline constexpr int DB_CREDENTIAL_LEN = 128;  // 127 characters and a NUL
inline constexpr int DB_SOURCE_LEN = 800;

// A growing list of 32-bit words in one workspace block.
struct OutputWords {
  std::int32_t id;
  std::int32_t count;
  std::int32_t capacity;
};

// The output operations that data sections ask for, appended by the compiler
// and run after a solve: the entries one after the other (OUTPUT_OP_LIST),
// the position of each entry's last word (OUTPUT_OP_ENDS), and the compiled
// write-list expressions (OUTPUT_CODE_BLOCK) with the first word of each
// (OUTPUT_EXPR_STARTS, one more entry than expressions).
struct OutputOps {
  OutputWords list;
  OutputWords ends;
  OutputWords code;
  OutputWords expr_starts;
};

struct DataState {
  // Database user id and password typed with DBUID and DBPWD; NUL-terminated
  // when shorter than the field. The password is never printed or logged.
  FixedText<DB_CREDENTIAL_LEN> db_user;
  std::int32_t db_user_len;
  FixedText<DB_CREDENTIAL_LEN> db_password;
  std::int32_t db_password_len;
  // Handles of the spreadsheet and database links, 0 when not open.
  std::int64_t spreadsheet_handle;
  std::int64_t database_handle;
  // The data source of the open database connection (DB_SOURCE_NAME); length
  // 0 while none is open.
  FixedText<DB_SOURCE_LEN> db_source;
  std::int32_t db_source_len;
  OutputOps output;
  std::int32_t output_ops_running;  // 1 while RUN_OUTPUT_OPS runs
  // 1 when a workbook written to in this run could not be saved as the
  // spreadsheet link switched to another (reported then; the run fails).
  std::int32_t workbook_unsaved;
};

}  // namespace tv
