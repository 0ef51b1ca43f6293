#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "binding/api_params.h"
#include "binding/binding.h"
#include "kernel/internal_stop.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/model_state.h"
#include "support/recording_host.h"

namespace {

TEST(CustomSolverParameters, ListKeeping) {
  tvtest::Engine e;
  TVKTYPE& env = e.env();
  tv::APISET_CLEAR(env);  // an empty list: nothing changes
  EXPECT_EQ(env.params.apiset_changed, 0);

  e.run({"APISET 35 INT 100", "APISET 7 DOUBLE -2.5", "APISET 35 INT 200", "APISET 8 DOUBLE 5000000000.25",
         "APISET 9 DOUBLE 1e400"});
  ASSERT_EQ(env.params.apiset_count, 4);
  EXPECT_EQ(env.params.apiset_changed, -1);
  const tv::ApiParam first = tv::apiset_entry(e.ws(), env, 0);
  EXPECT_EQ(first.id, 35);  // the same id keeps one entry with the later value
  EXPECT_EQ(first.type, 0);
  EXPECT_EQ(first.value, 200);
  EXPECT_EQ(tv::apiset_entry(e.ws(), env, 1).value, -2.5);
  EXPECT_EQ(tv::apiset_entry(e.ws(), env, 2).value, 5000000000.25);
  EXPECT_EQ(tv::apiset_entry(e.ws(), env, 3).value, 1e307);  // beyond infinity: infinity

  // A change of the list forces a new generation until the model's data is reset.
  tv::SAVE_GEN_PARAMS(env);
  EXPECT_TRUE(tv::GEN_PARAMS_CHANGED(env));

  e.run({"APISET DEFAULT"});
  EXPECT_EQ(env.params.apiset_count, 0);
  EXPECT_EQ(env.params.apiset_block_id, 0);

  // A new workspace forgets the list with every other block.
  e.run({"APISET 1 INT 1"});
  tv::INTMEM(e.ws(), env);
  EXPECT_EQ(env.params.apiset_count, 0);
}

// The parameter file is announced once per run, unless output is limited to
// errors; it is read into the current solver model, then the custom list is
// applied, and a parameter the library knows nowhere is reported.
TEST(CustomSolverParameters, ParameterFileAndListReachTheSolverLibrary) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tarvo-apiset-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path cwd = fs::current_path();
  fs::current_path(dir);

  tvtest::Engine e;
  TVKTYPE& env = e.env();
  tv::icell(env, tv::prm::ERRDLG) = 0;
  std::int32_t status = 0;
  char message[1024] = "";
  env.run.px_env = tv::PXCREATEENVPRODCODE_F(status, 0, "", message);
  ASSERT_EQ(status, 0);
  env.run.px_model = tv::PXCREATEMODEL_F(env.run.px_env, status);
  ASSERT_EQ(status, 0);
  tv::READ_API_PARAMS(e.ws(), env);  // no file, no list: nothing to do
  EXPECT_EQ(env.params.api_par_notice_done, 0);

  std::ofstream("PELKA.PAR") << "1030 77\n";
  tv::icell(env, tv::prm::TERSEO) = 2;
  tvtest::host().output.clear();
  tv::READ_API_PARAMS(e.ws(), env);
  EXPECT_EQ(tvtest::host().output, "");
  EXPECT_EQ(env.params.api_par_notice_done, 1);
  std::int32_t value = 0;
  EXPECT_EQ(tv::PXGETMODELINTPARAMETER_F(env.run.px_model, 1030, value), 0);
  EXPECT_EQ(value, 77);

  tv::icell(env, tv::prm::TERSEO) = 0;
  env.params.api_par_notice_done = 0;
  e.run({"APISET 1030 INT 55", "APISET 99999 INT 1"});
  tvtest::host().output.clear();
  tv::READ_API_PARAMS(e.ws(), env);
  tv::READ_API_PARAMS(e.ws(), env);
  const std::string& out = tvtest::host().output;
  EXPECT_EQ(out.find(" Reading API parameters from: PELKA.PAR\n"), 0u);
  EXPECT_EQ(out.find(" Reading API parameters from", 1), std::string::npos) << "once per run";
  EXPECT_EQ(tv::PXGETMODELINTPARAMETER_F(env.run.px_model, 1030, value), 0);
  EXPECT_EQ(value, 55) << "the list is applied after the file";
  EXPECT_NE(out.find("  Unable to set Pelka API parameter:"), std::string::npos);
  EXPECT_NE(out.find("  PELKA API routine: PXset*Parameter"), std::string::npos);

  tv::PXDELETEMODEL_F(env.run.px_model);
  tv::PXDELETEENV_F(env.run.px_env);
  fs::current_path(cwd);
  fs::remove_all(dir);
}

}  // namespace
