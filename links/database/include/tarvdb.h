/* The database link libtarvdb64_3.so: tables of ODBC data sources read and
 * written for the engine, over unixODBC.
 *
 * Calling convention: every argument is an address unless said otherwise;
 * the first is always the address of the engine's 8-byte link handle. Texts
 * are NUL-terminated; a text that the engine follows with a length passes 1
 * there (the length is not used). A name cell is an 8-byte cell holding the
 * address of a NUL-terminated text. A column-name list is one text of
 * NUL-terminated names one after another, ended by an empty name. The
 * message argument is the engine's 800-character message text followed by
 * its length by value: on a failure the link leaves there the text that the
 * engine reports (blank-filled after it), and it never holds the password.
 *
 * The link never composes a connection string: the data source, the user id
 * and the password go to the driver manager apart. Table and column names
 * are resolved against the data source's catalog (an exact match, else the
 * one match without regard to case) and written into statements quoted with
 * the driver's identifier quote; every value is bound as a parameter. Rows
 * are read and written in the order of the table's primary key (SQLite: its
 * row id when it has no key; PostgreSQL reads a table without a key in its
 * stored order and refuses to write it, as every other data source does).
 * A write is one transaction: it is rolled back when any part of it fails.
 *
 * Values are laid out row by row: the value of column j (1-based) in row r
 * is element j + (r - 1) x (column count).
 */
#ifndef TARVDB_H
#define TARVDB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Prepares the link. The handle stays 0 when the link cannot start; a
 * handle that is already prepared is kept. */
void ODBCINIT(int64_t* handle);

/* Connects to a data source with a user id and a password (empty texts for
 * none). A connection to the same source with the same credentials is kept;
 * any other open connection is ended first. status 0: connected; 1: not
 * connected, the reason in message. */
void ODBCDSRC(int64_t* handle, const char* source, int32_t source_length, const char* user, int32_t user_length,
              const char* password, int32_t password_length, int32_t* status, char* message, int32_t message_length);

/* Reads the listed columns of a table, all its rows, as numbers into values
 * (room for capacity of them). returned: the values read (at most capacity);
 * available: rows x columns, so that a caller whose capacity was too small
 * enlarges it and asks again; rows: the table's row count. A column value
 * that is missing (NULL) or no number fails. status 0 or 1 (message). */
void ODBCGETD(int64_t* handle, double* values, const int32_t* capacity, const char* const* table,
              const char* const* columns, int32_t* returned, int32_t* available, int32_t* rows, const char* unused1,
              int32_t unused1_length, const char* unused2, int32_t unused2_length, int32_t* status, char* message,
              int32_t message_length);

/* As ODBCGETD, the values as texts into cells of width characters each
 * (blank-filled; trailing blanks of the values dropped). A value longer than
 * the width fails. */
void ODBCGETS(int64_t* handle, char* cells, const int32_t* capacity, const int32_t* width, const char* const* table,
              const char* const* columns, int32_t* returned, int32_t* available, int32_t* rows, const char* unused1,
              int32_t unused1_length, const char* unused2, int32_t unused2_length, int32_t* status, char* message,
              int32_t message_length);

/* Writes count numbers into the listed columns of the table's first rows
 * (count must be a multiple of the column count). With fill 1 the same
 * columns of the rows after them are set to NULL. written: the values
 * written. When the table has fewer rows than the values fill, nothing is
 * written and written gives the values the table holds (rows x columns), so
 * that the caller reports the table as too small. rows_in_table: the table's
 * row count. status 0 or 1 (message; nothing written). */
void ODBCPUTD(int64_t* handle, const double* values, const int32_t* count, const char* table, int32_t table_length,
              const char* columns, int32_t* rows_in_table, int32_t* written, const char* unused1,
              int32_t unused1_length, const char* unused2, int32_t unused2_length, const int32_t* fill, int32_t* status,
              char* message, int32_t message_length);

/* As ODBCPUTD, the values as texts in cells of width characters each
 * (trailing blanks dropped). */
void ODBCPUTS(int64_t* handle, const char* cells, const int32_t* count, const int32_t* width, const char* table,
              int32_t table_length, const char* columns, int32_t* rows_in_table, int32_t* written, const char* unused1,
              int32_t unused1_length, const char* unused2, int32_t unused2_length, const int32_t* fill, int32_t* status,
              char* message, int32_t message_length);

/* Writes a row-by-row list of cells of mixed kinds into the table's first
 * rows: cell k holds the address of a NUL-terminated text when kinds[k] is
 * 1, else the address of a double. rows_in_table and written as for
 * ODBCPUTD (a table too small is left as it was). Returns 1, or 0 when the
 * call failed (the reason in message; nothing written). */
int32_t ODBCPUT(int64_t* handle, const char* table, const int32_t* column_count, const char* columns,
                const int32_t* cell_count, const int32_t* kinds, const void* const* cells, const int32_t* fill,
                int32_t* rows_in_table, int32_t* written, char* message, int32_t message_length);

/* Ends the connection and the link's use; the handle becomes 0. Nothing
 * when the handle is 0. */
void ODBCEND(int64_t* handle);

#ifdef __cplusplus
}
#endif

#endif
