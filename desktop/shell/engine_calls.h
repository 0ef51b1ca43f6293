// The engine library, loaded by full path from the program's directory: the
// exports the desktop calls, resolved by name once the library is loaded.
#pragma once

#include <string>
#include <vector>

#include "tarvo.h"

namespace desk {

#define DESK_ENGINE_CALLS(X)                                                                      \
  X(SIZEOFTVKTYPE) X(INIT) X(WNDPARAM) X(TARVHEAPSZ) X(INTMEM) X(COMMND) X(RLSCOMPANDGEN)        \
  X(RLSGENERATED) X(FREELIBRARY) X(DELETEPELKA) X(LINKTOTARV) X(LOADMODEL) X(GTLINE) X(GETTITLE) \
  X(SOLVER) X(DODEBUG) X(DORANGE) X(TAKE) X(DOMEMTAKE) X(UNDOMEMTAKE) X(DVRTOUT) X(RVRTOUT)      \
  X(LOOK2) X(GETMODELSIZE) X(GETMODEL) X(LOADMPFILE) X(DBUSER) X(RETTOLS) X(RECTOLS)            \
  X(GETCONFIG) X(PUTCONFIG) X(CLOCKGETRUNTIME) X(NEEDTOGENERATE) X(SECRETINPUT)                 \
  X(SECRETARGUMENT) X(ERRMSH) X(OUTSOL) X(RESULTSUMMARY) X(RESTOREMULTISOL) X(GETSETINDEX)          \
  X(GETSETLENGTH) X(GETSETMEMBERNAME) X(GETINDEXSET) X(GETATTRINDEX) X(GETNODELABELS) X(GTSCLR)   \
  X(GTATTR) X(GTROWN) X(GETSETNAME) X(GETHISTOGRAM) X(GETOUTLOBJCOUNT) X(GETOUTLOBJ)              \
  X(GETOBJVWCOUNT) X(GETOBJVWOBJ) X(SETLISTREPORT) X(SETTABLEREPORT) X(ATTRTABLEREPORT)           \
  X(BUILDLISTTABLE) X(GETBLKADDR) X(RLSBLK) X(SETBLK) X(GETPERM) X(GETNOPT) X(GETATTRSET) X(GETPERMBLOCKS) \
  X(DEFPARAM) X(GETSCALARCLASS) X(GETMULTIMIPOBJVALS) X(GETMULTIMIPTRADEOFFS) X(ENDRUN)

struct EngineCalls {
#define DESK_ENGINE_POINTER(name) decltype(&::name) name = nullptr;
  DESK_ENGINE_CALLS(DESK_ENGINE_POINTER)
#undef DESK_ENGINE_POINTER
};

// The libraries the program ships beside itself, in load order; the engine
// library comes last.
const std::vector<std::string>& preload_table();

// The loaded engine's calls (every pointer null before LoadEngine succeeded).
EngineCalls& engine();

// Loads every library of the preload table from dir (ending in '/'). On the
// first one missing or failing, returns false with its full path in
// failed_path. Resolves the engine's calls; a call the library lacks makes
// the load fail too (failed_path names the library and the call).
bool load_engine(const std::string& dir, std::string& failed_path);

// Unloads the libraries in reverse order.
void unload_engine();

}  // namespace desk
