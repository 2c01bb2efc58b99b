/*
 * Keeps the event table for the typed templates of the header: it finds, checks and erases
 * entries, while the templates handle the typed handler lists. Register calls OnListenerAdding,
 * appends, then calls OnListenerRemoved; UnRegistered starts with OnListenerRemoving and ends with
 * the same cleanup. Fire only looks an entry up. The signature checks here are what make the
 * templates' casts to HandlersOf valid.
 */
#include "framework/Event/EventMgr.hpp"

#include <cxxabi.h>

#include <cstdlib>

namespace Tovik {

std::string ETypeName(EType eventType) {
  switch (eventType) {
    case EType::Test1:
      return "Test1";
  }
  return std::to_string(static_cast<int>(eventType));
}

std::string EventMgr::Demangle(const char* mangled) {
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // The text is copied before the buffer is freed; a name that can't be demangled is used as it
  // stands.
  std::string name = (status == 0 && readable != nullptr) ? readable : mangled;
  // __cxa_demangle allocates its result with malloc, so it is released with free, which accepts
  // null.
  std::free(readable);
  return name;
}

std::map<EType, EventMgr::Entry>& EventMgr::m_EventTable() {
  // Built on first use, so a registration made during static initialization already finds a
  // constructed table.
  static std::map<EType, Entry> table;
  return table;
}

EventMgr::Entry& EventMgr::OnListenerAdding(EType eventType, const std::type_info& type, const std::string& typeName) {
  auto& table = m_EventTable();
  auto found = table.find(eventType);
  if (found == table.end()) {
    // The new entry has a null type and no handlers; Register sees the missing list and sets both.
    Entry& added = table[eventType];
    added.typeName = typeName;
    return added;
  }
  Entry& entry = found->second;
  // Compares the type_info objects by value, not by address, since one type may have several of
  // them across shared libraries.
  if (entry.handlers && entry.handlers->Count() > 0 && *entry.type != type) {
    throw EventException("尝试为事件" + ETypeName(eventType) + "添加不同类型的委托，当前事件所对应的委托是" +
                         entry.typeName + "，要添加的委托类型为" + typeName);
  }
  if (!entry.handlers || entry.handlers->Count() == 0) {
    // An entry without handlers takes the new signature.
    entry.type = nullptr;
    // Dropping the old list makes Register create one for the new signature; a kept list would be
    // cast to the wrong HandlersOf.
    entry.handlers.reset();
    entry.typeName = typeName;
  }
  return entry;
}

EventMgr::Entry& EventMgr::OnListenerRemoving(EType eventType, const std::type_info& type,
                                              const std::string& typeName) {
  auto& table = m_EventTable();
  auto found = table.find(eventType);
  if (found == table.end()) throw EventException("移除监听错误：没有事件码" + ETypeName(eventType));
  Entry& entry = found->second;
  if (!entry.handlers || entry.handlers->Count() == 0) {
    throw EventException("移除监听错误：事件" + ETypeName(eventType) + "没有对应的委托");
  }
  if (*entry.type != type) {
    throw EventException("移除监听错误：尝试为事件" + ETypeName(eventType) + "移除不同类型的委托，当前委托类型为" +
                         entry.typeName + "，要移除的委托类型为" + typeName);
  }
  return entry;
}

void EventMgr::OnListenerRemoved(EType eventType) {
  auto& table = m_EventTable();
  auto found = table.find(eventType);
  // Runs after additions too, where it removes an entry that got only an empty callback. Entry
  // references obtained earlier are invalid once it erases.
  if (found != table.end() && (!found->second.handlers || found->second.handlers->Count() == 0)) table.erase(found);
}

const EventMgr::Entry* EventMgr::FindEntry(EType eventType) {
  auto& table = m_EventTable();
  auto found = table.find(eventType);
  return found == table.end() ? nullptr : &found->second;
}

void EventMgr::ThrowFireMismatch(EType eventType) {
  throw EventException("广播事件错误：事件" + ETypeName(eventType) + "对应委托具有不同的类型");
}

}  // namespace Tovik
