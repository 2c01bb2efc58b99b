#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/Numbers.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/PlayerDataMgrDetail.hpp"
#include "tables/gen/CustomerFlow.hpp"
#include "tables/gen/Task.hpp"

namespace Tovik {

namespace {

// Reviews kept per chapter: the newest ones.
constexpr size_t kMaxReviews = 51;

}  // namespace

// ---------------------------------------------------------------- reviews and customer flow

SaveList<SaveRef<EvaluationSave>> PlayerDataMgr::GetEvaluationSaveList(int chapter) {
  SaveRef<ChapterData> c = RequireChapter(chapter, "GetEvaluationSaveList");
  if (!c) return nullptr;
  if (!c->EvaluationSaveList) c->EvaluationSaveList = detail::NewList<SaveRef<EvaluationSave>>();
  return c->EvaluationSaveList;
}

void PlayerDataMgr::AddEvaluation(const SaveRef<EvaluationSave>& save, int chapter) {
  if (!save) return;
  SaveList<SaveRef<EvaluationSave>> list = GetEvaluationSaveList(chapter);
  if (!list) return;
  // A loaded list may be longer than the game ever keeps; it is cut down too.
  while (list->size() >= kMaxReviews) list->erase(list->begin());
  list->push_back(save);
}

void PlayerDataMgr::AddEvaluation(const EvaluationSave& review, int chapter) {
  SaveList<SaveRef<EvaluationSave>> list = GetEvaluationSaveList(chapter);
  if (!list) return;
  if (list->size() < kMaxReviews || !list->front() || list->front().use_count() != 1) {
    AddEvaluation(std::make_shared<EvaluationSave>(review), chapter);
    return;
  }
  SaveRef<EvaluationSave> reused = std::move(list->front());
  while (list->size() >= kMaxReviews) list->erase(list->begin());
  *reused = review;
  list->push_back(std::move(reused));
}

float PlayerDataMgr::CheckGoodReviewsProp() {
  SaveRef<ChapterData> c = GetChapterData(-1);
  if (!c || !c->EvaluationSaveList) return 0.0f;
  int all = 0;
  int good = 0;
  for (const SaveRef<EvaluationSave>& review : *c->EvaluationSaveList) {
    if (!review) continue;
    ++all;
    if (review->goodReview) ++good;
  }
  // No review yet: no share of good ones (never a division by zero).
  return all == 0 ? 0.0f : static_cast<float>(good) / static_cast<float>(all);
}

int PlayerDataMgr::CalculateStudentsPerMinute(int chapter) {
  SaveRef<CustomerFlowSave> flow = GetCustomerFlowSave(chapter);
  if (!flow) return 0;
  const int p = engine::num::TruncToInt(CheckGoodReviewsProp() * 100.0f);
  int factor = 0;
  if (p >= 80) {
    factor = 125;
  } else if (p >= 60) {
    factor = 90;
  } else if (p >= 40) {
    factor = 75;
  } else if (p >= 20) {
    factor = 65;
  } else if (p >= 0) {
    factor = 50;
  } else {
    return 0;
  }
  const int64_t a = CustomerFlow_DataGetter::GetDataByIndex(flow->lv - 1, -1).Attribute;
  const int64_t product = a * factor;
  int64_t result = product / 100;
  if (product % 100 > 0) ++result;
  return static_cast<int>(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}

SaveRef<CustomerFlowSave> PlayerDataMgr::GetCustomerFlowSave(int chapter) {
  SaveRef<ChapterData> c = RequireChapter(chapter, "GetCustomerFlowSave");
  if (!c) return nullptr;
  if (!c->CustomerFlowLv) c->CustomerFlowLv = std::make_shared<CustomerFlowSave>(kNewRecord);
  return c->CustomerFlowLv;
}

// ---------------------------------------------------------------- tasks

SaveRef<TaskDataSave> PlayerDataMgr::GetTaskData(int chapter) {
  SaveRef<ChapterData> c = RequireChapter(chapter, "GetTaskData");
  if (!c) return nullptr;
  if (!c->taskSave) c->taskSave = std::make_shared<TaskDataSave>(1, chapter == -1 ? data->curChapter : chapter);
  return c->taskSave;
}

void PlayerDataMgr::GoToNextTask(int chapter) {
  SaveRef<TaskDataSave> task = GetTaskData(chapter);
  if (!task) return;
  const int chapterID = chapter == -1 ? data->curChapter : chapter;
  const int next = detail::SaturatingAdd(task->id, 1);
  // The tables close each chain with a row that is never offered: the chain
  // ends when the next id reaches the row count, and the save keeps the last
  // real task.
  if (next >= Task_DataGetter::GetArrayLenth(chapterID)) {
    task->state = 3;
    return;
  }
  task->Init(next, chapterID);
}

}  // namespace Tovik
