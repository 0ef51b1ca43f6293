/*
 * Checks how the SOLVERLOG and SOLVERPAR commands keep a flag and a path in the engine's run
 * state, and how the log reaches the solver library. Some tests go through the command line with
 * run(), others call the engine routines directly to see their return codes. The solver model is
 * found through run.px_model: while it is zero a log can be named without being attached.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "binding/solver_files.h"
#include "kernel/user_library.h"
#include "pelka.h"
#include "support/recording_host.h"
#include "support/temp_files.h"

namespace {

TEST(SolverFiles, LogIsNamedAndSwitchedOff) {
  tvtest::Engine e;
  tvtest::TempDir dir;
  const std::string log = dir.path() + "/Solver.Log";
  e.run({"SOLVERLOG " + log});
  EXPECT_NE(e.env().run.solver_log_flag, 0);
  EXPECT_EQ(e.env().run.solver_log_path.trimmed(), log) << "the name keeps its case";
  e.run({"SOLVERLOG", ""});
  EXPECT_EQ(e.env().run.solver_log_flag, 0);
  EXPECT_EQ(e.env().run.solver_log_path.trimmed(), "");
}

TEST(SolverFiles, LogCallbackAppends) {
  tvtest::Engine e;
  tvtest::TempDir dir;
  const std::string log = dir.path() + "/log.txt";
  ASSERT_EQ(tv::SOLVERLOG_FILE(e.env(), log), tv::LOG_OK) << "no solver model: nothing attached yet";
  // The engine's environment is the callback's last argument and leads it to the log file. The
  // first text has no line end, so reading back one joined line shows that nothing is added
  // between calls.
  tv::SOLVER_LOG_CB(nullptr, "first ", &e.env());
  tv::SOLVER_LOG_CB(nullptr, "second\n", &e.env());
  EXPECT_EQ(dir.read("log.txt"), "first second\n");
}

TEST(SolverFiles, LogIsAttachedToTheSolverModel) {
  tvtest::Engine e;
  tvtest::TempDir dir;
  int status = -1;
  pxEnv lib = PXcreateEnvProdCode(&status, nullptr, "tests", nullptr);
  pxModel model = PXcreateModel(lib, &status);
  ASSERT_EQ(status, 0);
  e.env().run.px_model = reinterpret_cast<std::int64_t>(model);
  // The file is tried first: one that cannot be opened is message 7.
  tvtest::host().calls.clear();
  e.run({"SOLVERLOG " + dir.path() + "/missing/log.txt"});
  EXPECT_EQ(tvtest::host().count("EBOX 7"), 1);
  EXPECT_EQ(tv::SOLVERLOG_FILE(e.env(), dir.path() + "/log.txt"), tv::LOG_OK);
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/log.txt"));
  // A model the library does not know: its code and the routine for message 191.
  PXdeleteModel(&model);
  // The library's environment handle stands in for a model, so the library refuses it and returns
  // a nonzero code.
  e.env().run.px_model = reinterpret_cast<std::int64_t>(lib);
  EXPECT_EQ(tv::SET_SOLVER_LOG(e.env()), tv::LOG_LIBRARY_ERROR);
  EXPECT_NE(e.env().run_error.msg_int[1], 0);
  EXPECT_EQ(e.env().text.msg_text1.trimmed(), "PXsetModelLogfunc");
  // The engine outlives the library environment here, so the handle is cleared before PXdeleteEnv
  // frees what it points to.
  e.env().run.px_model = 0;
  PXdeleteEnv(&lib);
}

TEST(SolverFiles, ParameterFileKeepsTheSettingOnFailure) {
  tvtest::Engine e;
  tvtest::TempDir dir;
  const std::string good = dir.path() + "/PELKA.PAR";
  e.run({"SOLVERPAR " + good});
  EXPECT_NE(e.env().run.solver_par_flag, 0);
  EXPECT_EQ(e.env().run.solver_par_path.trimmed(), good);
  // The path fails on its missing folder, after a good setting is in place, so any loss of that
  // setting would show.
  const std::string out = e.run({"SOLVERPAR " + dir.path() + "/no/such/dir/p.par"});
  EXPECT_EQ(e.env().host.last_message_number, 7);
  EXPECT_NE(out.find("no/such/dir/p.par"), std::string::npos);
  EXPECT_EQ(e.env().run.solver_par_path.trimmed(), good) << "the previous setting stays";
  EXPECT_NE(e.env().run.solver_par_flag, 0);
  // A name too long for the engine's path is refused, not cut.
  EXPECT_FALSE(tv::SOLVERPAR_FILE(e.env(), dir.path() + "/" + std::string(900, 'p')));
  EXPECT_EQ(e.env().run.solver_par_path.trimmed(), good);
  e.run({"SOLVERPAR", ""});
  EXPECT_EQ(e.env().run.solver_par_flag, 0);
}

}  // namespace
