// Model files imported as model text: RMPS, FRMPS, RMPI and RLPF read an
// MPS, MPI or LP file through the solver library, the loaded model is
// written back as statements of the modelling language (TRANSLATE_MODEL)
// and that text becomes the current model (REPLACE_MODEL_TEXT).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/tvktype.h"

namespace tv {

// File kinds of the import.
inline constexpr std::int32_t IMPORT_MPS = 1, IMPORT_MPI = 2, IMPORT_LP = 3;

// The body of the four commands: asks for the file name ("File name?"),
// refuses a missing file (message 7) and loads it. format is passed to the
// MPS reader (1 fixed, 0 free).
void IMPORT_FILE_CMD(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, std::int32_t format);

// Reads the file into a new solver-library model and installs its
// translation as the model text. status 0 installed; 1 the solver model
// could not be prepared; 3 the library refused the file; 4 the file was
// not found; 5 the text could not be installed; 6 the solver environment
// failed while being prepared. Every failure is reported by a message.
void LOADMPFILE(std::int32_t* ws, TVKTYPE& env, std::string_view file, std::int32_t kind, std::int32_t format,
                std::int32_t& status);

// The model loaded in the solver library as lines of model text. status 0;
// otherwise its message has been printed.
void TRANSLATE_MODEL(std::int32_t* ws, TVKTYPE& env, std::vector<std::string>& lines, std::int32_t& status);

// The lines become the current model text (the old text, its compiled and
// generated model released). status 0, or 1 when the workspace cannot hold
// them.
void REPLACE_MODEL_TEXT(std::int32_t* ws, TVKTYPE& env, const std::vector<std::string>& lines, std::int32_t& status);

// The lines in the model text's blocks (new blocks when the text's ids are
// 0), nothing else changed: the compiled and generated model stay. status
// 0, or 1 when the workspace cannot hold them.
void INSTALL_MODEL_LINES(std::int32_t* ws, TVKTYPE& env, const std::vector<std::string>& lines, std::int32_t& status);

}  // namespace tv
