/*
 * Checks three pieces of engine state: the run clock, the table of open files and the saved copy
 * of the model text. The clock and the file table are read directly from the environment record
 * after each call, with -1 or 0 marking a value that is not set. The model text is tested by its
 * effects, by loading other texts and comparing them with the copy.
 */
#include <gtest/gtest.h>

#include <string>

#include "kernel/file_layer.h"
#include "kernel/memory.h"
#include "kernel/run_clock.h"
#include "model/host_model.h"
#include "support/recording_host.h"
#include "support/temp_files.h"

namespace {

TEST(RunClock, StartStopContinue) {
  tvtest::Engine e(10000);
  TVKTYPE& env = e.env();
  tv::RUNCLOCK_RESET(env);
  EXPECT_EQ(env.clock.elapsed, 0.0);
  const double start = tv::RUNCLOCK_START(env);
  // An end of -1 marks a clock that is running; the first stop replaces it, and a further stop
  // finds it set and leaves it.
  EXPECT_EQ(env.clock.end, -1.0);
  const double elapsed = tv::RUNCLOCK_STOP(env);
  const double end = env.clock.end;
  EXPECT_GE(elapsed, 0.0);
  EXPECT_EQ(elapsed, end - start);
  EXPECT_EQ(tv::RUNCLOCK_STOP(env), elapsed) << "a second stop keeps the first end";
  EXPECT_EQ(env.clock.end, end);
  // Continuing discards the elapsed time but keeps the start, so the next stop measures from the
  // first start again.
  tv::RUNCLOCK_CONTINUE(env);
  EXPECT_EQ(env.clock.elapsed, -1.0);
  EXPECT_GE(tv::RUNCLOCK_STOP(env), elapsed) << "the clock runs on from its start";
  EXPECT_EQ(env.clock.start, start);
}

TEST(OpenFileTable, CloseFilesToAMark) {
  tvtest::Engine e(10000);
  tvtest::TempDir dir;
  tv::FileTable& t = e.env().files;
  // Open three include files the way the compiler takes slots: from the free
  // list to the head of the in-use list.
  for (int k = 1; k <= 3; ++k) {
    const std::int32_t s = t.first_free;
    // The link is read before the next line overwrites it, because both lists run through the same
    // field. After three rounds the in-use list is 3, 2, 1, and 0 ends it.
    t.first_free = t.slot[s].next;
    t.slot[s].next = t.most_recent;
    if (t.most_recent > 0) t.slot[t.most_recent].prev = s;
    t.most_recent = s;
    t.slot[s].file = tv::FILE_OPEN(dir.write("f" + std::to_string(k), "x").c_str(), "rt");
    std::int64_t size = 4;
    std::int32_t err = 0;
    tv::SETBLK(tv::BT_CHAR, size, e.ws(), e.env(), t.slot[s].buffer_id, err);
  }
  ASSERT_EQ(t.most_recent, 3);
  // Slot 1 is the mark and stays open. Slot 3 is closed first and then slot 2, each put at the
  // head of the free list, which therefore begins 2, 3.
  tv::CLOSE_FILES_TO(e.env(), 1);
  EXPECT_EQ(t.most_recent, 1);
  EXPECT_EQ(t.slot[2].file, 0);
  EXPECT_EQ(t.slot[3].buffer_id, 0);
  EXPECT_NE(t.slot[1].file, 0);
  EXPECT_EQ(t.first_free, 2) << "closed slots go to the head of the free list";
  EXPECT_EQ(t.slot[2].next, 3);
  // A mark of 0 closes what is left in the table.
  tv::CLOSE_FILES_TO(e.env(), 0);
  EXPECT_EQ(t.most_recent, 0);
  EXPECT_EQ(t.first_free, 1);
  std::int64_t closed = 0;
  EXPECT_EQ(tv::FILE_CLOSE(closed), -1) << "closing a closed unit changes nothing";
}

TEST(ModelTextCopies, SaveAndCompare) {
  tvtest::Engine e(10000);
  std::int32_t id = 0;
  std::int64_t length = -1;
  EXPECT_EQ(tv::SAVE_MODEL_TEXT(e.ws(), e.env(), id, length), 0);
  EXPECT_EQ(length, 0) << "no text";
  // With no text loaded and none saved, the comparison still answers false.
  EXPECT_FALSE(tv::SAME_MODEL_TEXT(e.ws(), e.env(), id, length));
  const std::string text = "MAX = X;\r\nX < 4;";
  tv::LOADMODEL(e.ws(), e.env(), text, static_cast<std::int32_t>(text.size()));
  EXPECT_EQ(tv::SAVE_MODEL_TEXT(e.ws(), e.env(), id, length), 0);
  // The text has 16 characters; the carriage return and line feed are not counted, which leaves 8
  // + 6 = 14.
  EXPECT_EQ(length, 14);
  EXPECT_TRUE(tv::SAME_MODEL_TEXT(e.ws(), e.env(), id, length));
  // This text is as long as the saved one, so a comparison of lengths alone would not tell them
  // apart.
  const std::string changed = "MAX = X;\r\nX < 5;";
  tv::LOADMODEL(e.ws(), e.env(), changed, static_cast<std::int32_t>(changed.size()));
  EXPECT_FALSE(tv::SAME_MODEL_TEXT(e.ws(), e.env(), id, length)) << "one character changed";
  const std::string longer = "MAX = X;\r\nX < 44;";
  tv::LOADMODEL(e.ws(), e.env(), longer, static_cast<std::int32_t>(longer.size()));
  EXPECT_FALSE(tv::SAME_MODEL_TEXT(e.ws(), e.env(), id, length));
}

}  // namespace
