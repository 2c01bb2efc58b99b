/*
 * Passes save, load and sign-in requests from CloudSaveMgr to a back end that talks to
 * LocalSavedGames. Init has to run first, because it creates that back end and gives it the name
 * of the saved game; until then requests for sign-in, save or load are answered with failure. A
 * save and a load both go through OpenSavedGame, which opens the named game and then either reads
 * and decodes its bytes or serializes the live PlayerData and commits it. Answers arrive in
 * callbacks, so what a request needs later is copied into its lambdas rather than kept in members.
 */
#include "platform/CloudSave/CloudSaveMgr.hpp"

#include <cstdio>
#include <exception>
#include <utility>

#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/AppInfo.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "platform/Local/LocalSavedGames.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveSchema.hpp"

namespace Tovik {

namespace {

using Local::LocalSavedGames;
using Local::SavedGameRequestStatus;

// Calls a request's own callback once, whichever answer comes.
struct Reply {
  // A save request fills only this member and a load only the one below, so Fail can call
  // whichever is set without knowing the kind of request.
  std::function<void(bool)> save;
  CloudLoadResult load;
  void Fail() const {
    if (save) save(false);
    if (load) load(false, nullptr);
  }
};

}  // namespace

std::string CloudSaveDescription() {
  engine::Engine* running = engine::Engine::Current();
  // Without a running engine a default DateTime stands in, so the description still has its usual
  // shape.
  const engine::DateTime now = running ? running->clock().DeviceNow() : engine::DateTime{};
  char buf[32];
  // Zero padding keeps the width fixed: with a four-digit year the text is 19 characters, 20 with
  // the terminator, well within the 32 bytes.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                now.Minute(), now.Second());
  return std::string("Saved game at ") + buf;
}

// ---------------------------------------------------------------- the facade

void CloudSaveMgr::Init() {
  if (isInit) return;
  // Set before the attempt, so a failed start is not repeated and a second call cannot replace a
  // back end that is in use.
  isInit = true;
  try {
    // The back end must be owned by a shared_ptr: its sign-in callbacks use weak_from_this, which
    // would give an empty pointer otherwise, and the answers would be dropped.
    cloudSaveInterface = std::make_shared<CloudSave_Android>();
    cloudSaveInterface->Init();
    engine::Log::Info("SDK CloudSave 初始化成功");
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("SDK CloudSave 初始化失败：") + e.what());
  }
}

void CloudSaveMgr::Authenticate(std::function<void(bool)> result) {
  // The callback is moved only in the branch that hands it on, so it is still intact when the
  // missing back end has to be answered with false here.
  if (cloudSaveInterface)
    cloudSaveInterface->Authenticate(std::move(result));
  else if (result)
    result(false);
}

bool CloudSaveMgr::IsAuthenticated() { return cloudSaveInterface && cloudSaveInterface->IsAuthenticated(); }

void CloudSaveMgr::ShowSavedGamesUI(CloudOptionStete cloudOption, std::function<void(bool)> result) {
  if (cloudSaveInterface) cloudSaveInterface->ShowSavedGamesUI(cloudOption, std::move(result));
}

void CloudSaveMgr::SaveGameData(std::function<void(bool)> result) {
  if (cloudSaveInterface)
    cloudSaveInterface->SaveGameData(std::move(result));
  else if (result)
    result(false);
}

void CloudSaveMgr::LoadGameData(CloudLoadResult result) {
  if (cloudSaveInterface)
    cloudSaveInterface->LoadGameData(std::move(result));
  else if (result)
    result(false, nullptr);
}

// ---------------------------------------------------------------- the Android back end

void CloudSave_Android::Init() { gameSaveFileName = engine::Application::info().productName; }

bool CloudSave_Android::IsAuthenticated() { return LocalSavedGames::IsSignedIn(); }

void CloudSave_Android::Authenticate(std::function<void(bool)> result) {
  if (LocalSavedGames::IsSignedIn()) {
    engine::Log::Info("Already Authenticated");
    return;
  }
  // Stored before SignIn is called, so that OnSignIn finds it even if the answer comes during that
  // call.
  authenticateResult = std::move(result);
  engine::Log::Info("Authenticating...");
  LocalSavedGames::Activate();
  // A weak pointer, so a pending sign-in does not keep the back end alive; if it is gone by then,
  // the answer is ignored.
  std::weak_ptr<CloudSave_Android> self = weak_from_this();
  LocalSavedGames::SignIn([self](Local::SignInStatus status) {
    if (auto backEnd = self.lock()) backEnd->OnSignIn(static_cast<int>(status));
  });
}

// Receives the answers of both the first and the manual sign-in. If the first fails with
// isTryManually false, the manual one starts and no callback runs yet; if that one fails too, the
// flag is true and the callback gets false.
void CloudSave_Android::OnSignIn(int statusValue) {
  const auto status = static_cast<Local::SignInStatus>(statusValue);
  if (status == Local::SignInStatus::Success) {
    engine::Log::Info("Authentica successful, " + LocalSavedGames::UserName() + " (" + LocalSavedGames::UserId() + ")");
    // Called through a copy, because the callback may reach this object again and replace the
    // member while it is still running.
    const std::function<void(bool)> callback = authenticateResult;
    if (callback) callback(true);
    return;
  }
  engine::Log::Error(std::string("Authenticat Failed with ") + Local::SignInStatusName(status));
  if (isTryManually) {
    const std::function<void(bool)> callback = authenticateResult;
    if (callback) callback(false);
    return;
  }
  // Set before the manual attempt, whose failure comes back through this method and must end the
  // request instead of starting another attempt.
  isTryManually = true;
  std::weak_ptr<CloudSave_Android> self = weak_from_this();
  LocalSavedGames::ManuallySignIn([self](Local::SignInStatus s) {
    if (auto backEnd = self.lock()) backEnd->OnSignIn(static_cast<int>(s));
  });
}

void CloudSave_Android::SaveGameData(std::function<void(bool)> result) {
  // The later steps use the option passed as an argument, not this member, so overlapping save and
  // load requests cannot change each other's course.
  m_optionStete = CloudOptionStete::Save;
  OpenSavedGame(CloudOptionStete::Save, std::move(result), nullptr);
}

void CloudSave_Android::LoadGameData(CloudLoadResult result) {
  m_optionStete = CloudOptionStete::Load;
  OpenSavedGame(CloudOptionStete::Load, nullptr, std::move(result));
}

void CloudSave_Android::OpenSavedGame(CloudOptionStete option, std::function<void(bool)> saveResult,
                                      CloudLoadResult loadResult) {
  const Reply reply{std::move(saveResult), std::move(loadResult)};
  if (!LocalSavedGames::HasClient()) {
    engine::Log::Error("打开存档失败！savedGameClient 为 null");
    reply.Fail();
    return;
  }
  // The lambda holds copies of option and reply and no pointer to this object, so the request can
  // finish even after the back end is destroyed.
  LocalSavedGames::Open(gameSaveFileName, [option, reply](SavedGameRequestStatus status,
                                                          std::optional<Local::SavedGameMetadata> game) {
    if (status != SavedGameRequestStatus::Success) {
      engine::Log::Error("OnSavedGameOpened 报错！");
      reply.Fail();
      return;
    }
    engine::Log::Info("检查存档冲突成功");
    if (option == CloudOptionStete::Load) {
      engine::Log::Info("开始加载存档");
      // The client is checked again because this runs when the open has answered, which may be
      // later than the first check.
      if (!game || !LocalSavedGames::HasClient()) {
        reply.Fail();
        return;
      }
      engine::Log::Info("load gamedata" + game->description);
      LocalSavedGames::ReadBinaryData(*game, [reply](SavedGameRequestStatus readStatus, std::vector<uint8_t> bytes) {
        if (readStatus != SavedGameRequestStatus::Success) {
          engine::Log::Error(std::string("加载云存档失败：") + Local::RequestStatusName(readStatus));
          reply.Fail();
          return;
        }
        // A successful read can still bring no bytes, for example when nothing was saved yet. That
        // counts as failure, so the decoder never sees an empty buffer.
        if (bytes.empty()) {
          engine::Log::Info("加载云存档失败,找不到存档字节数据，可能没有存档！");
          reply.Fail();
          return;
        }
        bool ok = false;
        std::shared_ptr<PlayerData> data = BinarySerializ::BytesDeserializeToObj<PlayerData>(bytes, ok);
        if (!ok || !data) {
          engine::Log::Info("加载云存档失败，数据转换出问题");
          reply.Fail();
          return;
        }
        engine::Log::Info("加载云存档成功");
        // Only a graph the reader accepted reaches the drop-in; the write replaces it atomically.
        BinarySerializ::SerializeObjUseThread(PlayerDataPath::PlayerCloudDataSavePath(), *data);
        // True means the bytes were decoded and passed on for writing. The data in PlayerDataMgr
        // stays as it was.
        if (reply.load) reply.load(true, data);
      });
      return;
    }
    engine::Log::Info("开始保持存档");
    if (!game) {
      engine::Log::Error("保存文档出错，game为空");
      reply.Fail();
      return;
    }
    engine::Log::Info("save gamedata" + game->description);
    PlayerDataMgr* mgr = PlayerDataMgr::Ins();
    if (!mgr || !mgr->data) {
      engine::Log::Error("发生未知错误，PlayerData为空");
      reply.Fail();
      return;
    }
    // The local files first, on disk before anything is sent.
    mgr->SaveData();
    BinarySerializ::Flush();
    // Despite its name, this call turns the live object into bytes.
    std::vector<uint8_t> bytes = BinarySerializ::ObjDeserializeToBytes(*mgr->data);
    // Stopping here keeps the existing cloud save from being overwritten with nothing.
    if (bytes.empty()) {
      engine::Log::Error("序列化失败");
      reply.Fail();
      return;
    }
    // The game's own play time, so the longest-playtime rule can choose between devices.
    const int64_t playedMs = static_cast<int64_t>(mgr->data->playGameTime) * 1000;
    // playedMs is playGameTime times 1000, so 90 becomes 90000. The cast comes before the
    // multiplication because a 32-bit product would overflow from 2147484 upwards.
    LocalSavedGames::CommitUpdate(*game, CloudSaveDescription(), playedMs, std::move(bytes),
                                  [reply](SavedGameRequestStatus commit) {
                                    // Only the commit decides the answer to a save; a successful
                                    // open alone reports nothing.
                                    if (commit == SavedGameRequestStatus::Success) {
                                      engine::Log::Info("保存存档成功");
                                      if (reply.save) reply.save(true);
                                    } else {
                                      reply.Fail();
                                    }
                                  });
  });
}

ENGINE_COMPONENT_DEFINE(CloudSaveMgr, engine::Component, "")
SINGLETON_DEFINE(CloudSaveMgr)

}  // namespace Tovik
