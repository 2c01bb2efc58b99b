#include "devconsole/DevelopProfilerPanel.hpp"

#include "devconsole/ProcessMemory.hpp"
#include "framework/Extension/MathExtension.hpp"

namespace Tovik {

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

void DevelopProfilerPanel::Awake() {
  topBtnsArray = {kTabName};
  DevelopPanelBase::Awake();
}

void DevelopProfilerPanel::Init() {
  DevelopPanelBase::Init();
  ResgiterMemorySummary(kTabName);
}

void DevelopProfilerPanel::ResgiterMemorySummary(const std::string& name) {
  tempRecotdList = name;
  const ProcessMemory m = ProcessMemory::Read();
  // The process has no garbage-collected heap: its allocator's heap stands in
  // for the managed figures, in use first, then what it holds.
  ResgisterItem("是否支持", TrueFalse(m.supported));
  ResgisterItem("是否开启", TrueFalse(m.supported));
  ResgisterItem("Max Used Memory", MathExtension::CoverByteToUnit(m.heapInUse));
  ResgisterItem("Mono Used Size", MathExtension::CoverByteToUnit(m.heapSize));
  ResgisterItem("Used Heap Size", MathExtension::CoverByteToUnit(m.residentSize));
  ResgisterItem("Total Allocated Memory", MathExtension::CoverByteToUnit(m.privateResident));
  ResgisterItem("Total Reserved Memory", MathExtension::CoverByteToUnit(m.virtualSize));
  const int64_t unused = m.virtualSize > m.residentSize ? m.virtualSize - m.residentSize : 0;
  ResgisterItem("Total Unused Reserved Memory", MathExtension::CoverByteToUnit(unused));
  // Headless: no graphics driver and no frame scratch allocator.
  ResgisterItem("Allocated Memory For Graphics Driver", MathExtension::CoverByteToUnit(0));
  ResgisterItem("Temp Allocator Size", MathExtension::CoverByteToUnit(0));
}

void DevelopProfilerPanel::FlashItem() {
  if (!topBtnsArray.empty())
    if (std::vector<std::string>* lines = panelBtnDic.Find(topBtnsArray[0])) lines->clear();
  if (m_selectIndex == 0) ResgiterMemorySummary(kTabName);
  ShowTopBtnItem(m_selectIndex);
}

void DevelopProfilerPanel::OnEnable() { StartCoroutine(Refresh()); }

// Stops by itself when the page is hidden (its object goes inactive).
engine::Routine DevelopProfilerPanel::Refresh() {
  for (;;) {
    if (m_selectIndex < 2) FlashItem();
    co_await engine::WaitSeconds(kRefreshSeconds);
  }
}

ENGINE_COMPONENT_DEFINE(DevelopProfilerPanel, DevelopPanelBase, "Tovik")

}  // namespace Tovik
