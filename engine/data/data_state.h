// The data interfaces' region of the environment record.
#pragma once

#include <cstdint>

#include "kernel/fixed_text.h"

namespace tv {

inline constexpr int DB_CREDENTIAL_LEN = 128;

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
};

}  // namespace tv
