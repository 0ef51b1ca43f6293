#include <gtest/gtest.h>

#include <string>

#include "kernel/user_library.h"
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
  tv::SOLVER_LOG_CB(nullptr, "first ", &e.env());
  tv::SOLVER_LOG_CB(nullptr, "second\n", &e.env());
  EXPECT_EQ(dir.read("log.txt"), "first second\n");
  // With a solver model the file is tested first.
  e.env().run.px_model = 1;
  ASSERT_EQ(tv::SOLVERLOG_FILE(e.env(), dir.path() + "/missing/log.txt"), tv::LOG_NO_FILE);
  EXPECT_EQ(e.env().text.msg_text1.trimmed(), dir.path() + "/missing/log.txt");
  e.env().run.px_model = 0;
}

TEST(SolverFiles, ParameterFileKeepsTheSettingOnFailure) {
  tvtest::Engine e;
  tvtest::TempDir dir;
  const std::string good = dir.path() + "/PELKA.PAR";
  e.run({"SOLVERPAR " + good});
  EXPECT_NE(e.env().run.solver_par_flag, 0);
  EXPECT_EQ(e.env().run.solver_par_path.trimmed(), good);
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
