#include "ui/hotkeys/hotkey_settings.h"

#include <gtest/gtest.h>

#include <map>

namespace vorrel {
namespace {

// A settings file as a map; values marked unreadable read as nullopt.
class MapStore : public SettingsStore {
 public:
  std::map<std::pair<std::string, std::string>, std::optional<std::string>> values;
  std::vector<std::pair<std::string, std::string>> writes;
  bool failWrites = false;

  std::optional<std::string> Read(const std::string& section, const std::string& key) override {
    auto it = values.find({section, key});
    return it == values.end() ? std::optional<std::string>("") : it->second;
  }
  bool Write(const std::string& section, const std::string& key, const std::string& value) override {
    writes.push_back({key, value});
    if (failWrites) return false;
    values[{section, key}] = value;
    return true;
  }
};

TEST(HotkeySettings, AFreshFileGivesTheFourDefaults) {
  MapStore store;
  const HotkeyTexts texts = LoadHotkeyTexts(store);
  EXPECT_EQ(texts, (HotkeyTexts{"Alt + S", "Alt + D", "Alt + F", "Alt + X"}));
  EXPECT_TRUE(store.writes.empty());  // defaults go to the boxes, not the file
}

TEST(HotkeySettings, EachValueIsTakenOrCountsAsMissing) {
  struct Case {
    std::optional<std::string> stored;
    const char* loaded;
  } cases[] = {
      {"Ctrl + F5", "Ctrl + F5"},
      {"无", "无"},
      {"Ctrl + Num +", "Ctrl + Num +"},
      {"F9", "F9"},
      {"", "Alt + S"},
      {std::nullopt, "Alt + S"},  // cut off or not text
      {"garbage", "Alt + S"},
      {"Ctrl + ", "Alt + S"},
      {"Alt + S" + std::string(200, ' ') + "x", "Alt + S"},
      {std::string(100000, 'A'), "Alt + S"},
      {std::string("Alt + \0S", 8), "Alt + S"},
      {"\xef\xbf\xbd\xef\xbf\xbd", "Alt + S"},
  };
  for (const auto& c : cases) {
    MapStore store;
    store.values[{"参数配置", "开始热键"}] = c.stored;
    store.values[{"参数配置", "退出热键"}] = "无";
    const HotkeyTexts texts = LoadHotkeyTexts(store);
    EXPECT_EQ(texts[0], c.loaded) << c.stored.value_or("(unreadable)").substr(0, 40);
    EXPECT_EQ(texts[1], "Alt + D");
    EXPECT_EQ(texts[3], "无");
  }
}

TEST(HotkeySettings, KeysInAnotherSectionAreNotRead) {
  MapStore store;
  store.values[{"其他", "开始热键"}] = "F9";
  EXPECT_EQ(LoadHotkeyTexts(store)[0], "Alt + S");
}

TEST(HotkeySettings, SaveWritesTheFourKeysInOrderAndReloads) {
  MapStore store;
  SaveHotkeyTexts(store, {"F9", "无", "Ctrl + Num +", "Alt + X"});
  ASSERT_EQ(store.writes.size(), 4u);
  EXPECT_EQ(store.writes[0], (std::pair<std::string, std::string>{"开始热键", "F9"}));
  EXPECT_EQ(store.writes[1], (std::pair<std::string, std::string>{"暂停热键", "无"}));
  EXPECT_EQ(store.writes[2], (std::pair<std::string, std::string>{"恢复热键", "Ctrl + Num +"}));
  EXPECT_EQ(store.writes[3], (std::pair<std::string, std::string>{"退出热键", "Alt + X"}));
  EXPECT_EQ(LoadHotkeyTexts(store), (HotkeyTexts{"F9", "无", "Ctrl + Num +", "Alt + X"}));
}

TEST(HotkeySettings, AFailedWriteStillTriesEveryKey) {
  MapStore store;
  store.failWrites = true;
  SaveHotkeyTexts(store, {"F9", "无", "F7", "F8"});
  EXPECT_EQ(store.writes.size(), 4u);
}

}  // namespace
}  // namespace vorrel
