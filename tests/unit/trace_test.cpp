#include "base/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace vorrel {
namespace {

using Line = TraceRing::Line;

class Collected final : public TraceSink {
 public:
  void Write(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

TEST(TraceRing, KeepsTheNewestLinesInOrderAcrossTheWrap) {
  TraceRing ring(3);
  EXPECT_TRUE(ring.Lines().empty());
  EXPECT_EQ(ring.Add("a"), 1u);
  EXPECT_EQ(ring.Add("b"), 2u);
  EXPECT_EQ(ring.Lines(), (std::vector<Line>{{1, "a"}, {2, "b"}}));
  for (const char* text : {"c", "d", "e", "f", "g"}) ring.Add(text);
  EXPECT_EQ(ring.Lines(), (std::vector<Line>{{5, "e"}, {6, "f"}, {7, "g"}}));
  EXPECT_EQ(ring.Added(), 7u);
}

TEST(TraceRing, CutsALongLineAtACharactersStart) {
  TraceRing ring(2);
  std::string chinese;
  for (int i = 0; i < 100; ++i) chinese += "跟";  // 3 bytes each
  ring.Add(chinese);
  ring.Add("x" + chinese);
  const std::vector<Line> lines = ring.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, chinese.substr(0, 240));
  EXPECT_EQ(lines[1].text, "x" + chinese.substr(0, 237));  // 239 bytes: the 80th character would pass 240
}

TEST(TraceRing, ASinkGetsTheKeptLinesFirstThenEachNewOneOnce) {
  TraceRing ring(2);
  for (const char* text : {"lost", "kept 1", "kept 2"}) ring.Add(text);
  Collected sink;
  ring.Attach(&sink);
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"kept 1", "kept 2"}));
  ring.Add("new");
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"kept 1", "kept 2", "new"}));
  ring.Attach(nullptr);
  ring.Add("after");
  EXPECT_EQ(sink.lines.size(), 3u);
  EXPECT_EQ(ring.Lines(), (std::vector<Line>{{4, "new"}, {5, "after"}}));
}

// Many threads add at once: every line reaches the sink exactly once, in
// the order of the lines' numbers, each thread's lines in its own order,
// and the ring keeps the last lines the sink got.
TEST(TraceRing, ThreadsAddingAtOnceLoseNothingAndMixNoLines) {
  constexpr int kThreads = 8, kEach = 3000;
  TraceRing ring(64);
  Collected sink;
  ring.Attach(&sink);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&ring, t] {
      for (int i = 0; i < kEach; ++i) ring.Add("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(ring.Added(), static_cast<uint64_t>(kThreads * kEach));
  ASSERT_EQ(sink.lines.size(), static_cast<size_t>(kThreads * kEach));
  std::vector<int> next(kThreads, 0);
  for (const std::string& line : sink.lines) {
    int t = -1, i = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &i), 2) << line;
    ASSERT_TRUE(t >= 0 && t < kThreads) << line;
    EXPECT_EQ(i, next[t]++) << line;
    EXPECT_EQ(line, "thread " + std::to_string(t) + " line " + std::to_string(i));
  }
  const std::vector<Line> kept = ring.Lines();
  ASSERT_EQ(kept.size(), 64u);
  for (size_t k = 0; k < kept.size(); ++k) {
    EXPECT_EQ(kept[k].number, kThreads * kEach - 63 + k);
    EXPECT_EQ(kept[k].text, sink.lines[sink.lines.size() - 64 + k]);
  }
}

TEST(TraceRing, TheProcessHasOneRing) {
  TraceRing& ring = ProcessTrace();
  const uint64_t before = ring.Added();
  const uint64_t number = ring.Add("trace test");
  EXPECT_EQ(&ProcessTrace(), &ring);
  EXPECT_EQ(number, before + 1);
  EXPECT_EQ(ring.Lines().back(), (Line{number, "trace test"}));
}

TEST(TraceLines, NameTheSourceFromItsFolderOn) {
  const std::pair<const char*, const char*> cases[] = {
      {"/work/checkout/src/base/file_io_win32.cpp", "src/base/file_io_win32.cpp"},
      {"../../src/ui/window_win32.cpp", "src/ui/window_win32.cpp"},
      {"src/app/app_win32.cpp", "src/app/app_win32.cpp"},
      {"C:\\build\\vorrel\\src\\base\\trace_win32.cpp", "src\\base\\trace_win32.cpp"},
      {"/home/me/src/vorrel/src/engine/run_worker.cpp", "src/engine/run_worker.cpp"},
      {"/home/me/src/vorrel/tests/win/probe_test.cpp", "tests/win/probe_test.cpp"},
      {"/work/mysrc/plain.cpp", "plain.cpp"},
      {"plain.cpp", "plain.cpp"},
  };
  for (const auto& [file, place] : cases) EXPECT_EQ(TraceSourcePlace(file), place) << file;
}

TEST(TraceLines, AFailedCallNamesPlaceCallErrorAndTheSystemsWords) {
  struct Case {
    uint32_t error;
    const char* words;
    const char* line;
  };
  const Case cases[] = {
      {5, "Access is denied.\r\n", "src/base/x_win32.cpp:12 CreateFileW failed: error 5 (Access is denied.)"},
      {2, "系统找不到指定的文件。\r\n", "src/base/x_win32.cpp:12 CreateFileW failed: error 2 (系统找不到指定的文件。)"},
      {0x80070005u, "Access is denied.",
       "src/base/x_win32.cpp:12 CreateFileW failed: error 0x80070005 (Access is denied.)"},
      {1400, "", "src/base/x_win32.cpp:12 CreateFileW failed: error 1400"},
      {87, "The parameter\r\nis incorrect.  \r\n",
       "src/base/x_win32.cpp:12 CreateFileW failed: error 87 (The parameter is incorrect.)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailedCallLine("/a/b/src/base/x_win32.cpp", 12, "CreateFileW", c.error, c.words), c.line);
  }
}

TEST(TraceSwitch, IsTakenFromTheFrontOfTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string path;
    std::vector<std::string> rest;
  };
  const Case cases[] = {
      {{}, true, "", {}},
      {{"run", "a.txt"}, true, "", {"run", "a.txt"}},
      {{"--trace", "t.txt", "run", "a.txt"}, true, "t.txt", {"run", "a.txt"}},
      {{"--trace", "跟踪 文件.txt"}, true, "跟踪 文件.txt", {}},
      // Only in front: later it is a word of the command (a keyword, a title).
      {{"find", "--trace", "t.txt"}, true, "", {"find", "--trace", "t.txt"}},
      {{"--trace"}, false, "", {"--trace"}},
      {{"--trace", ""}, false, "", {"--trace", ""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    std::string path = "stale";
    EXPECT_EQ(TakeTraceSwitch(args, path), c.ok) << c.args.size();
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(args, c.rest);
  }
}

}  // namespace
}  // namespace vorrel
