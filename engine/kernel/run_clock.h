// The run clock, the time of day and today's day number; the open-file
// table; copies of the model text that tell whether the model changed.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

void FILETAB_INIT(TVKTYPE& env);
// Closes every file of the open-file table opened after the slot `mark`
// (0: all of them), releasing their buffer blocks.
void CLOSE_FILES_TO(TVKTYPE& env, std::int32_t mark);
// Takes the first free slot of the open-file table onto the head of the
// slots in use (it becomes the slot filled last); 0 when none is free.
std::int32_t FILETAB_TAKE_SLOT(TVKTYPE& env);
// The slot in use, newest first, whose stored name is the name; 0 when the
// file is not open.
std::int32_t FIND_OUT_FILE(const TVKTYPE& env, std::string_view name);
// Enters an open file under its name (at most 512 characters) in a free
// slot; the slot, or 0 when none is free.
std::int32_t ADD_OUT_FILE(TVKTYPE& env, std::string_view name, std::int64_t file);

// Start, end and elapsed time 0.
void RUNCLOCK_RESET(TVKTYPE& env);
// start := now, end and elapsed -1 (running); returns the start.
double RUNCLOCK_START(TVKTYPE& env);
// end and elapsed back to -1: the clock runs on from its start.
void RUNCLOCK_CONTINUE(TVKTYPE& env);
// The first call after a start stops the clock (end := now, elapsed := end -
// start); later calls change nothing. Returns the elapsed time.
double RUNCLOCK_STOP(TVKTYPE& env);

// Time of day in hundredths of a second.
std::int32_t CLOCK_HSEC();
// CLOCK_HSEC * 0.01 in single precision.
double CLOCK_SECONDS();
// Today's day number counted from 1800.
std::int32_t TODAY_DAY_NUMBER();

// The number of characters of the stored model text (0 when there is none).
std::int64_t model_text_length(std::int32_t* ws, const TVKTYPE& env);
// Copies the model text into the caller's block (type 1) and sets length; no
// text: length 0 and the block released. Returns SETBLK's status.
std::int32_t SAVE_MODEL_TEXT(std::int32_t* ws, TVKTYPE& env, std::int32_t& id, std::int64_t& length);
// True when a copy (block and length) equals the current model text.
bool SAME_MODEL_TEXT(std::int32_t* ws, const TVKTYPE& env, std::int32_t id, std::int64_t length);

}  // namespace tv
