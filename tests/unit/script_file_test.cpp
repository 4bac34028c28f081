#include "script/script_file.h"

#include <gtest/gtest.h>

namespace vorrel {
namespace {

TEST(ScriptFile, DecodesCodePage936UpToTheFirstZeroByte) {
  EXPECT_EQ(DecodeScriptBytes("\xD1\xD3\xCA\xB1,2,\xC3\xEB\xD6\xD3\r\n"), "延时,2,秒钟\r\n");
  EXPECT_EQ(DecodeScriptBytes(std::string("a\r\nb\0c", 6)), "a\r\nb");
  EXPECT_EQ(DecodeScriptBytes(""), "");
}

TEST(ScriptFile, ReadsTheSampleScript) {
  std::string script, error;
  ASSERT_TRUE(ReadScriptFile(VORREL_TEST_DATA "/sample_script.txt", script, error)) << error;
  EXPECT_EQ(script.rfind("鼠标左键单击,120,245\r\n", 0), 0u);
  std::string none;
  EXPECT_FALSE(ReadScriptFile(VORREL_TEST_DATA "/missing.txt", none, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vorrel
