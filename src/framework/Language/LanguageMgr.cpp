/*
 * Looks up localised text by table and row, fills in its arguments and keeps bound widgets up to
 * date when the language changes. Init loads the tables and has to run before lookups can succeed.
 * SetTranstion stores a binding, either a pair with arguments or a callback, and applies it at
 * once; ChangeLanguage reloads the tables and replays both registries. Bindings hold widget
 * handles rather than pointers, because a lookup or callback may destroy widgets along the way.
 */
#include "framework/Language/LanguageMgr.hpp"

#include <cstdio>
#include <unordered_map>

#include "engine/base/Log.hpp"
#include "engine/base/NumberText.hpp"
#include "engine/scene/World.hpp"
#include "framework/Language/LanguageLoader.hpp"
#include "framework/Language/PhoneLanguageMgr.hpp"

namespace Tovik {

namespace {

struct TextSetter {
  engine::Ref<engine::Text> text;
  int32_t index1 = 0;
  int32_t index2 = 0;
  LanguageArgs pObjects;
};

// Widgets by handle, in the order they were first bound; binding a widget
// again replaces its entry in place. The registry belongs to one engine: a
// handle of an earlier engine may name a reused slot, so a new world starts empty.
template <class Binding>
class Registry {
 public:
  void Put(engine::Handle widget, Binding binding) {
    Sync();
    const uint64_t key = Key(widget);
    // A rebound widget keeps its place, so the replay order in ChangeLanguage stays that of the
    // first binding.
    if (auto it = index_.find(key); it != index_.end()) {
      entries_[it->second].second = std::move(binding);
      return;
    }
    index_[key] = entries_.size();
    entries_.emplace_back(widget, std::move(binding));
  }
  // The live entries, in order; entries of widgets that are gone are dropped.
  std::vector<std::pair<engine::Handle, Binding>> Live() {
    Sync();
    std::vector<std::pair<engine::Handle, Binding>> live;
    for (auto& entry : entries_)
      if (engine::Ref<engine::Text>::FromHandle(entry.first).IsAlive()) live.push_back(entry);
    // Removing entries shifts the positions of those behind them, so the whole index is rebuilt;
    // when nothing was dropped it is still correct.
    if (live.size() != entries_.size()) {
      entries_ = live;
      index_.clear();
      for (size_t i = 0; i < entries_.size(); ++i) index_[Key(entries_[i].first)] = i;
    }
    // The caller gets a copy, so setters may bind widgets while it loops without invalidating its
    // iterators.
    return live;
  }
  size_t Count() { return Live().size(); }

 private:
  // The generation fills the upper 32 bits, so a new widget in a reused slot gets a key of its
  // own.
  static uint64_t Key(engine::Handle h) { return (static_cast<uint64_t>(h.generation) << 32) | h.index; }
  // Must come before any use of the entries. No current world counts as serial 0, so losing the
  // world empties the registry too.
  void Sync() {
    const engine::World* w = engine::World::Current();
    const uint64_t serial = w ? w->serial() : 0;
    if (serial == world_) return;
    world_ = serial;
    entries_.clear();
    index_.clear();
  }
  uint64_t world_ = 0;
  std::vector<std::pair<engine::Handle, Binding>> entries_;
  std::unordered_map<uint64_t, size_t> index_;
};

Registry<TextSetter>& allUiTextDic() {
  static Registry<TextSetter> registry;
  return registry;
}

Registry<std::function<void()>>& allUiTextDic2() {
  static Registry<std::function<void()>> registry;
  return registry;
}

// The plain text of a double, as the platform writes one: 15 significant digits.
std::string DoubleText(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15G", v);
  return buf;
}

// Builds the text anew from the stored pair and arguments, and returns what the widget then holds,
// or an empty string if it is gone.
std::string RunSetter(const TextSetter& setter) {
  engine::Text* text = setter.text.Resolve();
  if (!text) return {};
  std::vector<std::string> args;
  args.reserve(setter.pObjects.size());
  for (const LanguageArg& arg : setter.pObjects) args.push_back(LanguageMgr::ArgText(arg));
  const std::string value = setter.pObjects.empty()
                                ? LanguageMgr::GetTranstion(setter.index1, setter.index2)
                                : LanguageMgr::Format(LanguageMgr::GetTranstion(setter.index1, setter.index2), args);
  // The lookup may have run code that destroyed the widget; look again.
  if (engine::Text* live = setter.text.Resolve()) {
    live->SetText(value);
    return live->text;
  }
  return {};
}

}  // namespace

void LanguageMgr::Init() {
  // The assignment replaces the old tables even when loading fails, after which lookups log an
  // error and give empty text until a later Init succeeds.
  languageData = LanguageLoader(PhoneLanguageMgr::GetLoadLanguageName()).LoadLanguageText();
  if (!languageData) engine::Log::Error("加载多语言失败");
}

std::string LanguageMgr::Format(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  FormatInto(out, text, args);
  return out;
}

// Replaces {n} with args[n] in one pass; inserted text is not scanned again. Anything else is
// copied as it stands, so {7} with two arguments stays {7}, and {{0}} with the argument x becomes
// {x}. The output is cleared first, so it must not share storage with text or args.
void LanguageMgr::FormatInto(std::string& out, std::string_view text, const std::vector<std::string>& args) {
  out.clear();
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      size_t j = i + 1;
      size_t n = 0;
      bool digits = false, tooLong = false;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
        // j - i is the digit's position after the brace, so a seventh digit marks the number as
        // too long and an overflowed n is never used as an index.
        if (j - i > 6) tooLong = true;
        n = n * 10 + static_cast<size_t>(text[j] - '0');
        digits = true;
        ++j;
      }
      if (digits && !tooLong && j < text.size() && text[j] == '}' && n < args.size()) {
        out += args[n];
        i = j + 1;
        continue;
      }
    }
    out += text[i++];
  }
}

std::string LanguageMgr::ArgText(const LanguageArg& arg) {
  struct Visitor {
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(int32_t v) const { return std::to_string(v); }
    std::string operator()(int64_t v) const { return std::to_string(v); }
    std::string operator()(float v) const { return engine::numtext::G7(v); }
    std::string operator()(double v) const { return DoubleText(v); }
    std::string operator()(const engine::BigInteger& v) const { return v.ToString(); }
    // A pair argument is itself a text reference, looked up in the current language each time, so
    // it changes language along with the sentence around it.
    std::string operator()(const std::vector<int32_t>& pair) const { return LanguageMgr::GetTranstion(&pair); }
  };
  return std::visit(Visitor{}, arg);
}

namespace {

// The row of (table, row), rows counted from 1; null, with the error logged, when there is none.
const std::string* FindRow(int32_t index1, int32_t index2) {
  const std::vector<std::string>* rows = nullptr;
  const std::optional<LanguageData>& languageData = LanguageMgr::languageData;
  if (languageData)
    if (auto it = languageData->_languageData.find(index1); it != languageData->_languageData.end()) rows = &it->second;
  if (!rows) {
    engine::Log::Error("找不到第一个多语言下标: " + std::to_string(index1) + " !");
    return nullptr;
  }
  // Widened before the subtraction, so the lowest int32 value cannot overflow. Row 1 becomes
  // element 0, and row 0 becomes -1 and is refused.
  const int64_t r = static_cast<int64_t>(index2) - 1;
  if (r < 0 || r >= static_cast<int64_t>(rows->size())) {
    engine::Log::Error("第二个语言下标越界: " + std::to_string(index1) + "-" + std::to_string(index2) + " !");
    return nullptr;
  }
  // The pointer leads into languageData and is valid only until Init replaces the tables.
  return &(*rows)[static_cast<size_t>(r)];
}

}  // namespace

std::string LanguageMgr::GetTranstion(int32_t index1, int32_t index2, const LanguageArgs& pObjects) {
  const std::string* row = FindRow(index1, index2);
  if (!row) return {};
  if (pObjects.empty()) return *row;
  std::vector<std::string> args;
  args.reserve(pObjects.size());
  for (const LanguageArg& arg : pObjects) args.push_back(ArgText(arg));
  return Format(*row, args);
}

// Gives the same text as GetTranstion but writes into the caller's string, so repeated updates can
// reuse its memory.
void LanguageMgr::WriteTranstion(std::string& out, const std::vector<int32_t>* languageArray,
                                 const LanguageArgs& pObjects) {
  // The same checks and logs as GetTranstion, the argument texts kept too.
  if (!languageArray || languageArray->size() != 2) {
    out = GetTranstion(languageArray, pObjects);
    return;
  }
  const std::string* row = FindRow((*languageArray)[0], (*languageArray)[1]);
  if (!row) {
    out.clear();
    return;
  }
  if (pObjects.empty()) {
    out.assign(*row);
    return;
  }
  // Main thread only, and an argument's own text never comes back here.
  static std::vector<std::string> texts;
  // The list is shared between calls, so it is resized to this call's argument count; otherwise
  // leftover texts could fill placeholders that have no argument now.
  texts.resize(pObjects.size());
  for (size_t i = 0; i < pObjects.size(); ++i) {
    if (const std::string* s = std::get_if<std::string>(&pObjects[i]))
      texts[i].assign(*s);
    else
      texts[i] = ArgText(pObjects[i]);
  }
  FormatInto(out, *row, texts);
}

std::string LanguageMgr::GetTranstion(const std::vector<int32_t>* languageArray, const LanguageArgs& pObjects) {
  if (!languageArray) {
    engine::Log::Error("数组为空");
    return {};
  }
  // A wrong length gives empty text without a log entry, unlike a null array.
  if (languageArray->size() != 2) return {};
  return GetTranstion((*languageArray)[0], (*languageArray)[1], pObjects);
}

std::vector<std::string> LanguageMgr::GetLanguageArr(int32_t index) {
  if (!languageData) return {};
  auto it = languageData->_languageData.find(index);
  return it == languageData->_languageData.end() ? std::vector<std::string>{} : it->second;
}

std::string LanguageMgr::SetTranstion(engine::Text* text, int32_t index1, int32_t index2,
                                      const LanguageArgs& pObjects) {
  if (!text) return {};
  // The arguments are stored by value and reused at each language change, so a number that changes
  // later needs a new SetTranstion call.
  TextSetter setter{engine::Ref<engine::Text>(text), index1, index2, pObjects};
  allUiTextDic().Put(text->handle(), setter);
  return RunSetter(setter);
}

std::string LanguageMgr::SetTranstion(engine::Text* text, const std::vector<int32_t>* languageArray,
                                      const LanguageArgs& pObjects) {
  if (!text) {
    engine::Log::Error("Text为空");
    return kError;
  }
  if (languageArray && languageArray->size() == 2) {
    // Taken before the first run, which may destroy the widget and leave text dangling.
    const engine::Ref<engine::Text> ref(text);
    SetTranstion(text, (*languageArray)[0], (*languageArray)[1], pObjects);
    return RunSetter(TextSetter{ref, (*languageArray)[0], (*languageArray)[1], pObjects});
  }
  engine::Log::Error(languageArray ? "多语言数组长度不对" : "数组为空");
  // Only the shown text changes here. An earlier binding of this widget stays registered and
  // writes its own text again at the next language change.
  text->SetText(kError);
  return kError;
}

std::string LanguageMgr::SetTranstion(engine::Text* text, std::function<void()> action) {
  if (!action) {
    engine::Log::Error("设置多语言错误");
    if (!text) return kError;
    text->SetText(kError);
    return text->text;
  }
  if (!text) return {};  // nothing to bind, as for the pair bindings
  const engine::Ref<engine::Text> ref(text);
  // Bound before it runs, so the callback is already registered if it changes the language itself.
  allUiTextDic2().Put(text->handle(), action);
  const std::function<void()> run = action;
  run();
  engine::Text* live = ref.Resolve();
  return live ? live->text : std::string();
}

// The tables are reloaded first, since the setters read them. Pair bindings run before callbacks,
// so for a widget bound both ways the callback has the last word.
void LanguageMgr::ChangeLanguage() {
  Init();
  for (const auto& [widget, setter] : allUiTextDic().Live()) RunSetter(setter);
  for (const auto& [widget, action] : allUiTextDic2().Live()) {
    // Checked again for each entry, because a callback earlier in this loop may have destroyed the
    // widget.
    if (!engine::Ref<engine::Text>::FromHandle(widget).IsAlive()) continue;
    const std::function<void()> run = action;
    run();
  }
}

// Counting also drops the entries of destroyed widgets, so the number covers live bindings only.
size_t LanguageMgr::BindingCount() { return allUiTextDic().Count(); }
size_t LanguageMgr::ActionBindingCount() { return allUiTextDic2().Count(); }

}  // namespace Tovik
