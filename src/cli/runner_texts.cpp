#include "cli/runner_texts.h"

namespace vorrel {

std::string Quoted(const std::string& text) { return "“" + text + "”"; }

std::string NeedsValueText(const std::string& option) { return option + " 后面缺少值"; }

std::string NeedsFileNameText(const std::string& option) { return option + " 后面缺少文件名"; }

std::string OnlyOnceText(const std::string& option) { return option + " 只能给一次"; }

std::string UnknownOptionText(const std::string& option) { return "未知的选项 " + option; }

std::string UnknownCommandText(const std::string& word) { return "没有这个命令" + Quoted(word); }

std::string HandleNotDecimalText(const std::string& option, const std::string& value) {
  return option + " 要写十进制的窗口句柄，不是" + Quoted(value);
}

std::string EmptyKeywordText() { return "--keyword \"\" 会选中所有有标题的窗口；确实要这样，请加上 --all-windows"; }

std::string NotAWindowText(int64_t window) {
  return "窗口【" + std::to_string(window) + "】不存在：它已经关闭，或者句柄不对";
}

std::string NoTitleContainsText(const std::vector<std::string>& keywords) {
  std::string text = "没有标题含有";
  for (size_t i = 0; i < keywords.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == keywords.size() ? "或" : "、") + Quoted(keywords[i]);
  }
  return text + "的窗口";
}

}  // namespace vorrel
